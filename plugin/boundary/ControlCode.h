/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
#ifndef TAVO_BOUNDARY_CONTROL_CODE_H
#define TAVO_BOUNDARY_CONTROL_CODE_H
/* The codes of a protocol's Control slot (slot 31 of IProtocol), written once
 * for C and C++ hosts: C sees `enum TavoControlCode` with TavoControlQuery,
 * TavoControlSetStatus, ...; C++ sees `tavo::ControlCode` with Query,
 * SetStatus, ... The code crosses as a 32-bit signed number.
 *
 * The data block is the caller's array of 32-bit words; the protocol reads
 * or writes it only during the call and keeps no pointer into it.
 *
 *   Query           word 0: a code. Word 1 := 1 when that code is one of the
 *                   status codes (SetStatus, ClearStatus), else 0. True.
 *   SetStatus       words 0..7: the status words, word 8: the extra word; all
 *                   nine replace the library-wide status block. True.
 *   ClearStatus     sets the nine status words to 0; the block is not read
 *                   and may be null. True.
 *   DeviceServices  the DeviceServices pointer (DeviceServices.h) stored at
 *                   the start of the block: word 0 in a 32-bit build, words 0
 *                   and 1 in a 64-bit one. Not owned; replaces the one held,
 *                   also while started. True.
 *   any other code  nothing changes. False.
 * A null block is refused with false for every code that reads the block. */

#ifdef __cplusplus
#include <cstdint>
namespace tavo {
enum class ControlCode : std::int32_t {
#define TAVO_CONTROL_CODE(name, value) name = value,
#else
enum TavoControlCode {
#define TAVO_CONTROL_CODE(name, value) TavoControl##name = value,
#endif
    TAVO_CONTROL_CODE(Query, 0)
    TAVO_CONTROL_CODE(SetStatus, 4)
    TAVO_CONTROL_CODE(ClearStatus, 5)
    TAVO_CONTROL_CODE(DeviceServices, 6)
#undef TAVO_CONTROL_CODE
};
#ifdef __cplusplus
}  // namespace tavo
#endif

#endif
