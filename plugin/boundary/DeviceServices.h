#pragma once
/* Tables laid out by hand: one operation per line, its slot number at the end. */
/* clang-format off */
// The panel's device services, as the host hands them to the library.
//
// A host implementer derives from DeviceServices (and SystemService for the
// service objects it hands out) and passes a DeviceServices pointer to each
// protocol object with ControlCode::DeviceServices (ControlCode.h: the
// pointer held at the start of the block of 32-bit words). The library then
// starts the services with Activate, reads and writes every system variable
// through them and stops them with Deactivate.
//
// Layout contract: the library calls every operation by its position in the
// table of virtual operations. Both tables begin with their first listed
// operation: there is NO destructor slot, and neither side may destroy an
// object through these interfaces (their destructors are protected and not
// virtual). Every UnusedN slot is one slot that the library never calls; an
// implementation must still fill it. Results and arguments are fixed-width:
// bool is one byte, numbers are 32-bit signed, texts are zero-terminated and
// belong to the caller for the duration of the call only. A C host lays the
// object out as a pointer to a table of function pointers in exactly this
// order, each taking the object as its first argument and declared with
// TAVO_SLOT_CALL (CallingConvention.h): thiscall on 32-bit Windows.
//
// Data: `data` points at `count` items in the variable's natural layout, in
// the host's byte order (least significant byte first); booleans are one byte
// each. The buffer may be unaligned: copy, do not cast. A read fills at most
// the items asked for; a write only reads them.
//
// Results: true means done. False means the variable or feature is absent or
// the access failed; the library turns that into its own error texts and
// never retries. Operations whose result is a number report failure with a
// negative value. Sensor reads answer 2147483647 while a value is not yet
// valid.
//
// Ownership and threads: the device-services object and every SystemService
// it returns belong to the host and outlive every protocol object that holds
// them; the library never releases them. The library calls them only from
// inside a call the host made on a protocol object, on that caller's thread.
// Several protocol objects may share one device-services object and may be
// driven from different threads; whether the host serialises such calls is
// its own matter.

#include <cstdint>

#include "boundary/CallingConvention.h"

namespace tavo {

// A system service (cloud, remote desktop, telnet, mobile network).
class SystemService {
public:
    virtual void TAVO_SLOT_CALL Unused1() = 0;  // slot 0, not used by the library

    // Commands: 0 or positive on success, negative on failure.
    virtual std::int32_t TAVO_SLOT_CALL StartService() = 0;  // slot 1
    virtual std::int32_t TAVO_SLOT_CALL StopService() = 0;  // slot 2
    virtual std::int32_t TAVO_SLOT_CALL RestartService() = 0;  // slot 3
    // Writes the state as one 32-bit number to `state`; negative on failure.
    virtual std::int32_t TAVO_SLOT_CALL GetState(void* state) = 0;  // slot 4

    // Mobile-network properties, one per mobile memory type; negative on failure.
    virtual std::int32_t TAVO_SLOT_CALL ReadMT(void* data) = 0;  // slot 5
    virtual std::int32_t TAVO_SLOT_CALL ReadMO(void* data, std::int32_t count) = 0;  // slot 6
    virtual std::int32_t TAVO_SLOT_CALL ReadMX(void* data, std::int32_t index, std::int32_t count) = 0;  // slot 7
    virtual std::int32_t TAVO_SLOT_CALL ReadMP(void* data) = 0;  // slot 8
    virtual std::int32_t TAVO_SLOT_CALL ReadMN(void* data) = 0;  // slot 9
    virtual std::int32_t TAVO_SLOT_CALL ReadMM(void* data) = 0;  // slot 10
    virtual std::int32_t TAVO_SLOT_CALL ReadML(void* data) = 0;  // slot 11
    virtual std::int32_t TAVO_SLOT_CALL ReadMA(void* data, std::int32_t count) = 0;  // slot 12
    virtual std::int32_t TAVO_SLOT_CALL ReadMZ(void* data) = 0;  // slot 13
    virtual std::int32_t TAVO_SLOT_CALL ReadMH(void* data, std::int32_t count) = 0;  // slot 14
    virtual std::int32_t TAVO_SLOT_CALL ReadMC(void* data) = 0;  // slot 15
    virtual std::int32_t TAVO_SLOT_CALL ReadMF(void* data, std::int32_t count) = 0;  // slot 16
    virtual std::int32_t TAVO_SLOT_CALL ReadMG(void* data, std::int32_t count) = 0;  // slot 17
    virtual std::int32_t TAVO_SLOT_CALL ReadMB(void* data) = 0;  // slot 18
    virtual std::int32_t TAVO_SLOT_CALL ReadMU(void* data) = 0;  // slot 19
    virtual std::int32_t TAVO_SLOT_CALL ReadMI(void* data, std::int32_t count) = 0;  // slot 20
    virtual std::int32_t TAVO_SLOT_CALL ReadMY(void* data) = 0;  // slot 21
    virtual std::int32_t TAVO_SLOT_CALL ReadMJ(void* data) = 0;  // slot 22
    // Sets the property of a mobile memory type by its full name.
    virtual std::int32_t TAVO_SLOT_CALL SetProperty(const char* name, const void* data, std::int32_t count) = 0;  // slot 23

protected:
    ~SystemService() = default;
};

class DeviceServices {
public:
    // Per-variable reads: (destination, element count) -> done.
    virtual bool TAVO_SLOT_CALL ReadT1(void* data, std::int32_t count) = 0;  // slot 0
    virtual bool TAVO_SLOT_CALL ReadT2(void* data, std::int32_t count) = 0;  // slot 1
    virtual bool TAVO_SLOT_CALL ReadT3(void* data, std::int32_t count) = 0;  // slot 2
    virtual bool TAVO_SLOT_CALL ReadT4(void* data, std::int32_t count) = 0;  // slot 3
    virtual bool TAVO_SLOT_CALL ReadT7(void* data, std::int32_t count) = 0;  // slot 4
    virtual bool TAVO_SLOT_CALL ReadT5(void* data, std::int32_t count) = 0;  // slot 5
    virtual bool TAVO_SLOT_CALL ReadT6(void* data, std::int32_t count) = 0;  // slot 6
    virtual bool TAVO_SLOT_CALL ReadT8(void* data, std::int32_t count) = 0;  // slot 7
    virtual bool TAVO_SLOT_CALL ReadD1(void* data, std::int32_t count) = 0;  // slot 8
    virtual bool TAVO_SLOT_CALL ReadD2(void* data, std::int32_t count) = 0;  // slot 9
    virtual bool TAVO_SLOT_CALL ReadD3(void* data, std::int32_t count) = 0;  // slot 10
    virtual bool TAVO_SLOT_CALL ReadD4(void* data, std::int32_t count) = 0;  // slot 11
    virtual bool TAVO_SLOT_CALL ReadD5(void* data, std::int32_t count) = 0;  // slot 12
    virtual bool TAVO_SLOT_CALL ReadD6(void* data, std::int32_t count) = 0;  // slot 13
    virtual bool TAVO_SLOT_CALL ReadD7(void* data, std::int32_t count) = 0;  // slot 14
    virtual bool TAVO_SLOT_CALL ReadD8(void* data, std::int32_t count) = 0;  // slot 15
    virtual bool TAVO_SLOT_CALL ReadD9(void* data, std::int32_t count) = 0;  // slot 16
    virtual bool TAVO_SLOT_CALL ReadDA(void* data, std::int32_t count) = 0;  // slot 17
    virtual bool TAVO_SLOT_CALL ReadDB(void* data, std::int32_t count) = 0;  // slot 18
    virtual bool TAVO_SLOT_CALL ReadDC(void* data, std::int32_t count) = 0;  // slot 19
    virtual bool TAVO_SLOT_CALL ReadN1(void* data, std::int32_t count) = 0;  // slot 20
    virtual bool TAVO_SLOT_CALL ReadN2(void* data, std::int32_t count) = 0;  // slot 21
    virtual bool TAVO_SLOT_CALL ReadN3(void* data, std::int32_t count) = 0;  // slot 22
    virtual bool TAVO_SLOT_CALL ReadN4(void* data, std::int32_t count) = 0;  // slot 23
    virtual bool TAVO_SLOT_CALL ReadN5(void* data, std::int32_t count) = 0;  // slot 24
    virtual bool TAVO_SLOT_CALL ReadN6(void* data, std::int32_t count) = 0;  // slot 25
    virtual bool TAVO_SLOT_CALL ReadE1(void* data, std::int32_t count) = 0;  // slot 26
    virtual bool TAVO_SLOT_CALL ReadE2(void* data, std::int32_t count) = 0;  // slot 27
    virtual bool TAVO_SLOT_CALL ReadE3(void* data, std::int32_t count) = 0;  // slot 28
    virtual bool TAVO_SLOT_CALL ReadED(void* data, std::int32_t count) = 0;  // slot 29
    virtual void TAVO_SLOT_CALL Unused1() = 0;  // slot 30, not used by the library
    virtual bool TAVO_SLOT_CALL ReadE4(void* data, std::int32_t count) = 0;  // slot 31
    virtual bool TAVO_SLOT_CALL ReadE5(void* data, std::int32_t count) = 0;  // slot 32
    virtual bool TAVO_SLOT_CALL ReadE6(void* data, std::int32_t count) = 0;  // slot 33
    virtual bool TAVO_SLOT_CALL ReadE7(void* data, std::int32_t count) = 0;  // slot 34
    virtual bool TAVO_SLOT_CALL ReadE8(void* data, std::int32_t count) = 0;  // slot 35
    virtual bool TAVO_SLOT_CALL ReadE9(void* data, std::int32_t count) = 0;  // slot 36
    virtual bool TAVO_SLOT_CALL ReadEA(void* data, std::int32_t count) = 0;  // slot 37
    virtual bool TAVO_SLOT_CALL ReadEB(void* data, std::int32_t count) = 0;  // slot 38
    virtual bool TAVO_SLOT_CALL ReadEC(void* data, std::int32_t count) = 0;  // slot 39
    virtual bool TAVO_SLOT_CALL ReadEG(void* data, std::int32_t count) = 0;  // slot 40
    virtual bool TAVO_SLOT_CALL ReadEH(void* data, std::int32_t count) = 0;  // slot 41
    virtual bool TAVO_SLOT_CALL ReadU1(void* data, std::int32_t count) = 0;  // slot 42
    virtual bool TAVO_SLOT_CALL ReadU2(void* data, std::int32_t count) = 0;  // slot 43
    virtual bool TAVO_SLOT_CALL ReadU3(void* data, std::int32_t count) = 0;  // slot 44
    virtual bool TAVO_SLOT_CALL ReadU4(void* data, std::int32_t count) = 0;  // slot 45
    virtual bool TAVO_SLOT_CALL ReadS1(void* data, std::int32_t count) = 0;  // slot 46
    virtual bool TAVO_SLOT_CALL ReadS2(void* data, std::int32_t count) = 0;  // slot 47
    virtual bool TAVO_SLOT_CALL ReadS3(void* data, std::int32_t count) = 0;  // slot 48
    virtual bool TAVO_SLOT_CALL ReadS4(void* data, std::int32_t count) = 0;  // slot 49
    virtual bool TAVO_SLOT_CALL ReadI1(void* data, std::int32_t count) = 0;  // slot 50
    virtual bool TAVO_SLOT_CALL ReadI2(void* data, std::int32_t count) = 0;  // slot 51
    virtual bool TAVO_SLOT_CALL ReadI3(void* data, std::int32_t count) = 0;  // slot 52
    virtual bool TAVO_SLOT_CALL ReadI4(void* data, std::int32_t count) = 0;  // slot 53
    virtual bool TAVO_SLOT_CALL ReadI5(void* data, std::int32_t count) = 0;  // slot 54
    virtual bool TAVO_SLOT_CALL ReadC1(void* data, std::int32_t count) = 0;  // slot 55
    virtual bool TAVO_SLOT_CALL ReadC2(void* data, std::int32_t count) = 0;  // slot 56
    virtual bool TAVO_SLOT_CALL ReadC3(void* data, std::int32_t count) = 0;  // slot 57
    virtual bool TAVO_SLOT_CALL ReadV1(void* data, std::int32_t count) = 0;  // slot 58
    virtual bool TAVO_SLOT_CALL ReadV2(void* data, std::int32_t count) = 0;  // slot 59
    virtual bool TAVO_SLOT_CALL ReadV3(void* data, std::int32_t count) = 0;  // slot 60
    virtual bool TAVO_SLOT_CALL ReadV4(void* data, std::int32_t count) = 0;  // slot 61
    virtual bool TAVO_SLOT_CALL ReadV5(void* data, std::int32_t count) = 0;  // slot 62
    virtual bool TAVO_SLOT_CALL ReadV6(void* data, std::int32_t count) = 0;  // slot 63
    virtual bool TAVO_SLOT_CALL ReadV7(void* data, std::int32_t count) = 0;  // slot 64
    virtual bool TAVO_SLOT_CALL ReadV8(void* data, std::int32_t count) = 0;  // slot 65
    virtual bool TAVO_SLOT_CALL ReadV9(void* data, std::int32_t count) = 0;  // slot 66
    virtual bool TAVO_SLOT_CALL ReadVA(void* data, std::int32_t count) = 0;  // slot 67

    // Temperature of a sensor number into *value; false: no such sensor.
    virtual bool TAVO_SLOT_CALL GetTemperature(std::int32_t sensor, std::int32_t* value) = 0;  // slot 68

    virtual bool TAVO_SLOT_CALL ReadVB(void* data, std::int32_t count) = 0;  // slot 69
    virtual bool TAVO_SLOT_CALL ReadVC(void* data, std::int32_t count) = 0;  // slot 70
    virtual bool TAVO_SLOT_CALL ReadVD(void* data, std::int32_t count) = 0;  // slot 71
    virtual bool TAVO_SLOT_CALL ReadVE(void* data, std::int32_t count) = 0;  // slot 72
    virtual bool TAVO_SLOT_CALL ReadVF(void* data, std::int32_t count) = 0;  // slot 73
    virtual bool TAVO_SLOT_CALL ReadVG(void* data, std::int32_t count) = 0;  // slot 74
    virtual bool TAVO_SLOT_CALL ReadVH(void* data, std::int32_t count) = 0;  // slot 75
    virtual bool TAVO_SLOT_CALL ReadVI(void* data, std::int32_t count) = 0;  // slot 76
    virtual bool TAVO_SLOT_CALL ReadL1(void* data, std::int32_t count) = 0;  // slot 77
    virtual bool TAVO_SLOT_CALL ReadL2(void* data, std::int32_t count) = 0;  // slot 78
    virtual bool TAVO_SLOT_CALL ReadB1(void* data, std::int32_t count) = 0;  // slot 79
    virtual bool TAVO_SLOT_CALL ReadB2(void* data, std::int32_t count) = 0;  // slot 80
    virtual bool TAVO_SLOT_CALL ReadB3(void* data, std::int32_t count) = 0;  // slot 81
    virtual bool TAVO_SLOT_CALL ReadB4(void* data, std::int32_t count) = 0;  // slot 82
    virtual bool TAVO_SLOT_CALL ReadR1(void* data, std::int32_t count) = 0;  // slot 83
    virtual bool TAVO_SLOT_CALL ReadR2(void* data, std::int32_t count) = 0;  // slot 84
    virtual bool TAVO_SLOT_CALL ReadK1(void* data, std::int32_t count) = 0;  // slot 85
    virtual bool TAVO_SLOT_CALL ReadK2(void* data, std::int32_t count) = 0;  // slot 86
    virtual bool TAVO_SLOT_CALL ReadK3(void* data, std::int32_t count) = 0;  // slot 87
    virtual bool TAVO_SLOT_CALL ReadK4(void* data, std::int32_t count) = 0;  // slot 88
    virtual bool TAVO_SLOT_CALL ReadK5(void* data, std::int32_t count) = 0;  // slot 89
    virtual bool TAVO_SLOT_CALL ReadJ1(void* data, std::int32_t count) = 0;  // slot 90

    // Per-variable writes: (source, element count) -> done.
    virtual bool TAVO_SLOT_CALL WriteT1(const void* data, std::int32_t count) = 0;  // slot 91
    virtual bool TAVO_SLOT_CALL WriteT2(const void* data, std::int32_t count) = 0;  // slot 92
    virtual bool TAVO_SLOT_CALL WriteT3(const void* data, std::int32_t count) = 0;  // slot 93
    virtual bool TAVO_SLOT_CALL WriteT4(const void* data, std::int32_t count) = 0;  // slot 94
    virtual bool TAVO_SLOT_CALL WriteT7(const void* data, std::int32_t count) = 0;  // slot 95
    virtual bool TAVO_SLOT_CALL WriteT5(const void* data, std::int32_t count) = 0;  // slot 96
    virtual bool TAVO_SLOT_CALL WriteT6(const void* data, std::int32_t count) = 0;  // slot 97
    virtual bool TAVO_SLOT_CALL WriteT8(const void* data, std::int32_t count) = 0;  // slot 98
    virtual bool TAVO_SLOT_CALL WriteD1(const void* data, std::int32_t count) = 0;  // slot 99
    virtual bool TAVO_SLOT_CALL WriteD2(const void* data, std::int32_t count) = 0;  // slot 100
    virtual bool TAVO_SLOT_CALL WriteD3(const void* data, std::int32_t count) = 0;  // slot 101
    virtual bool TAVO_SLOT_CALL WriteD4(const void* data, std::int32_t count) = 0;  // slot 102
    virtual bool TAVO_SLOT_CALL WriteD5(const void* data, std::int32_t count) = 0;  // slot 103
    virtual bool TAVO_SLOT_CALL WriteD6(const void* data, std::int32_t count) = 0;  // slot 104
    virtual bool TAVO_SLOT_CALL WriteD7(const void* data, std::int32_t count) = 0;  // slot 105
    virtual bool TAVO_SLOT_CALL WriteD8(const void* data, std::int32_t count) = 0;  // slot 106
    virtual bool TAVO_SLOT_CALL WriteD9(const void* data, std::int32_t count) = 0;  // slot 107
    virtual bool TAVO_SLOT_CALL WriteDA(const void* data, std::int32_t count) = 0;  // slot 108
    virtual bool TAVO_SLOT_CALL WriteDB(const void* data, std::int32_t count) = 0;  // slot 109
    virtual bool TAVO_SLOT_CALL WriteDC(const void* data, std::int32_t count) = 0;  // slot 110
    virtual void TAVO_SLOT_CALL Unused2() = 0;  // slot 111, not used by the library
    virtual void TAVO_SLOT_CALL Unused3() = 0;  // slot 112, not used by the library
    virtual void TAVO_SLOT_CALL Unused4() = 0;  // slot 113, not used by the library
    virtual void TAVO_SLOT_CALL Unused5() = 0;  // slot 114, not used by the library
    virtual bool TAVO_SLOT_CALL WriteN5(const void* data, std::int32_t count) = 0;  // slot 115
    virtual bool TAVO_SLOT_CALL WriteE1(const void* data, std::int32_t count) = 0;  // slot 116
    virtual bool TAVO_SLOT_CALL WriteE3(const void* data, std::int32_t count) = 0;  // slot 117
    virtual bool TAVO_SLOT_CALL WriteE4(const void* data, std::int32_t count) = 0;  // slot 118
    virtual bool TAVO_SLOT_CALL WriteE5(const void* data, std::int32_t count) = 0;  // slot 119
    virtual void TAVO_SLOT_CALL Unused6() = 0;  // slot 120, not used by the library
    virtual bool TAVO_SLOT_CALL WriteV2(const void* data, std::int32_t count) = 0;  // slot 121
    virtual bool TAVO_SLOT_CALL WriteV3(const void* data, std::int32_t count) = 0;  // slot 122
    virtual bool TAVO_SLOT_CALL WriteV4(const void* data, std::int32_t count) = 0;  // slot 123
    virtual bool TAVO_SLOT_CALL WriteV5(const void* data, std::int32_t count) = 0;  // slot 124
    virtual bool TAVO_SLOT_CALL WriteV6(const void* data, std::int32_t count) = 0;  // slot 125
    virtual bool TAVO_SLOT_CALL WriteV7(const void* data, std::int32_t count) = 0;  // slot 126
    virtual bool TAVO_SLOT_CALL WriteV8(const void* data, std::int32_t count) = 0;  // slot 127
    virtual bool TAVO_SLOT_CALL WriteV9(const void* data, std::int32_t count) = 0;  // slot 128
    virtual bool TAVO_SLOT_CALL WriteVA(const void* data, std::int32_t count) = 0;  // slot 129
    virtual bool TAVO_SLOT_CALL WriteVB(const void* data, std::int32_t count) = 0;  // slot 130
    virtual bool TAVO_SLOT_CALL WriteVC(const void* data, std::int32_t count) = 0;  // slot 131
    virtual bool TAVO_SLOT_CALL WriteVD(const void* data, std::int32_t count) = 0;  // slot 132
    virtual bool TAVO_SLOT_CALL WriteVE(const void* data, std::int32_t count) = 0;  // slot 133
    virtual bool TAVO_SLOT_CALL WriteVF(const void* data, std::int32_t count) = 0;  // slot 134
    virtual bool TAVO_SLOT_CALL WriteVG(const void* data, std::int32_t count) = 0;  // slot 135
    virtual bool TAVO_SLOT_CALL WriteVH(const void* data, std::int32_t count) = 0;  // slot 136
    virtual bool TAVO_SLOT_CALL WriteVI(const void* data, std::int32_t count) = 0;  // slot 137
    virtual bool TAVO_SLOT_CALL WriteL1(const void* data, std::int32_t count) = 0;  // slot 138
    virtual bool TAVO_SLOT_CALL WriteB1(const void* data, std::int32_t count) = 0;  // slot 139
    virtual bool TAVO_SLOT_CALL WriteB2(const void* data, std::int32_t count) = 0;  // slot 140
    virtual bool TAVO_SLOT_CALL WriteB3(const void* data, std::int32_t count) = 0;  // slot 141
    virtual bool TAVO_SLOT_CALL WriteB4(const void* data, std::int32_t count) = 0;  // slot 142

    // Reads of the W variables; W8 comes last.
    virtual bool TAVO_SLOT_CALL ReadW1(void* data, std::int32_t count) = 0;  // slot 143
    virtual bool TAVO_SLOT_CALL ReadW2(void* data, std::int32_t count) = 0;  // slot 144
    virtual bool TAVO_SLOT_CALL ReadW3(void* data, std::int32_t count) = 0;  // slot 145
    virtual bool TAVO_SLOT_CALL ReadW4(void* data, std::int32_t count) = 0;  // slot 146
    virtual bool TAVO_SLOT_CALL ReadW5(void* data, std::int32_t count) = 0;  // slot 147
    virtual bool TAVO_SLOT_CALL ReadW6(void* data, std::int32_t count) = 0;  // slot 148
    virtual bool TAVO_SLOT_CALL ReadW7(void* data, std::int32_t count) = 0;  // slot 149
    virtual bool TAVO_SLOT_CALL ReadW9(void* data, std::int32_t count) = 0;  // slot 150
    virtual bool TAVO_SLOT_CALL ReadW10(void* data, std::int32_t count) = 0;  // slot 151
    virtual bool TAVO_SLOT_CALL ReadW11(void* data, std::int32_t count) = 0;  // slot 152
    virtual bool TAVO_SLOT_CALL ReadW12(void* data, std::int32_t count) = 0;  // slot 153
    virtual bool TAVO_SLOT_CALL ReadW13(void* data, std::int32_t count) = 0;  // slot 154
    virtual bool TAVO_SLOT_CALL ReadW14(void* data, std::int32_t count) = 0;  // slot 155
    virtual bool TAVO_SLOT_CALL ReadW15(void* data, std::int32_t count) = 0;  // slot 156
    virtual bool TAVO_SLOT_CALL ReadW16(void* data, std::int32_t count) = 0;  // slot 157
    virtual bool TAVO_SLOT_CALL ReadW17(void* data, std::int32_t count) = 0;  // slot 158
    virtual bool TAVO_SLOT_CALL ReadW18(void* data, std::int32_t count) = 0;  // slot 159
    virtual bool TAVO_SLOT_CALL ReadW19(void* data, std::int32_t count) = 0;  // slot 160
    virtual bool TAVO_SLOT_CALL ReadW20(void* data, std::int32_t count) = 0;  // slot 161
    virtual bool TAVO_SLOT_CALL ReadW21(void* data, std::int32_t count) = 0;  // slot 162
    virtual bool TAVO_SLOT_CALL ReadW22(void* data, std::int32_t count) = 0;  // slot 163
    virtual bool TAVO_SLOT_CALL ReadW23(void* data, std::int32_t count) = 0;  // slot 164
    virtual bool TAVO_SLOT_CALL ReadW24(void* data, std::int32_t count) = 0;  // slot 165
    virtual bool TAVO_SLOT_CALL ReadW25(void* data, std::int32_t count) = 0;  // slot 166
    virtual bool TAVO_SLOT_CALL ReadW26(void* data, std::int32_t count) = 0;  // slot 167
    virtual bool TAVO_SLOT_CALL ReadW27(void* data, std::int32_t count) = 0;  // slot 168
    virtual bool TAVO_SLOT_CALL ReadW28(void* data, std::int32_t count) = 0;  // slot 169
    virtual bool TAVO_SLOT_CALL ReadW29(void* data, std::int32_t count) = 0;  // slot 170
    virtual bool TAVO_SLOT_CALL ReadW30(void* data, std::int32_t count) = 0;  // slot 171
    virtual bool TAVO_SLOT_CALL ReadW31(void* data, std::int32_t count) = 0;  // slot 172
    virtual bool TAVO_SLOT_CALL ReadW32(void* data, std::int32_t count) = 0;  // slot 173
    virtual bool TAVO_SLOT_CALL ReadW33(void* data, std::int32_t count) = 0;  // slot 174
    virtual bool TAVO_SLOT_CALL ReadW34(void* data, std::int32_t count) = 0;  // slot 175
    virtual bool TAVO_SLOT_CALL ReadW35(void* data, std::int32_t count) = 0;  // slot 176
    virtual bool TAVO_SLOT_CALL ReadW36(void* data, std::int32_t count) = 0;  // slot 177
    virtual bool TAVO_SLOT_CALL ReadW37(void* data, std::int32_t count) = 0;  // slot 178
    virtual bool TAVO_SLOT_CALL ReadW38(void* data, std::int32_t count) = 0;  // slot 179
    virtual bool TAVO_SLOT_CALL ReadW39(void* data, std::int32_t count) = 0;  // slot 180
    virtual bool TAVO_SLOT_CALL ReadW40(void* data, std::int32_t count) = 0;  // slot 181
    virtual bool TAVO_SLOT_CALL ReadW41(void* data, std::int32_t count) = 0;  // slot 182
    virtual bool TAVO_SLOT_CALL ReadW42(void* data, std::int32_t count) = 0;  // slot 183
    virtual bool TAVO_SLOT_CALL ReadW43(void* data, std::int32_t count) = 0;  // slot 184
    virtual bool TAVO_SLOT_CALL ReadW44(void* data, std::int32_t count) = 0;  // slot 185
    virtual bool TAVO_SLOT_CALL ReadW45(void* data, std::int32_t count) = 0;  // slot 186
    virtual bool TAVO_SLOT_CALL ReadW46(void* data, std::int32_t count) = 0;  // slot 187
    virtual bool TAVO_SLOT_CALL ReadW47(void* data, std::int32_t count) = 0;  // slot 188
    virtual bool TAVO_SLOT_CALL ReadW48(void* data, std::int32_t count) = 0;  // slot 189
    virtual bool TAVO_SLOT_CALL ReadW49(void* data, std::int32_t count) = 0;  // slot 190
    virtual bool TAVO_SLOT_CALL ReadW50(void* data, std::int32_t count) = 0;  // slot 191
    virtual bool TAVO_SLOT_CALL ReadW51(void* data, std::int32_t count) = 0;  // slot 192
    virtual bool TAVO_SLOT_CALL ReadW52(void* data, std::int32_t count) = 0;  // slot 193
    virtual bool TAVO_SLOT_CALL ReadW53(void* data, std::int32_t count) = 0;  // slot 194
    virtual bool TAVO_SLOT_CALL ReadW54(void* data, std::int32_t count) = 0;  // slot 195
    virtual bool TAVO_SLOT_CALL ReadW55(void* data, std::int32_t count) = 0;  // slot 196
    virtual bool TAVO_SLOT_CALL ReadW56(void* data, std::int32_t count) = 0;  // slot 197
    virtual bool TAVO_SLOT_CALL ReadW57(void* data, std::int32_t count) = 0;  // slot 198
    virtual bool TAVO_SLOT_CALL ReadW58(void* data, std::int32_t count) = 0;  // slot 199
    virtual bool TAVO_SLOT_CALL ReadW59(void* data, std::int32_t count) = 0;  // slot 200
    virtual bool TAVO_SLOT_CALL ReadW60(void* data, std::int32_t count) = 0;  // slot 201
    virtual bool TAVO_SLOT_CALL ReadW61(void* data, std::int32_t count) = 0;  // slot 202
    virtual bool TAVO_SLOT_CALL ReadW62(void* data, std::int32_t count) = 0;  // slot 203
    virtual bool TAVO_SLOT_CALL ReadW63(void* data, std::int32_t count) = 0;  // slot 204
    virtual bool TAVO_SLOT_CALL ReadW64(void* data, std::int32_t count) = 0;  // slot 205
    virtual bool TAVO_SLOT_CALL ReadW65(void* data, std::int32_t count) = 0;  // slot 206
    virtual bool TAVO_SLOT_CALL ReadW66(void* data, std::int32_t count) = 0;  // slot 207
    virtual bool TAVO_SLOT_CALL ReadW67(void* data, std::int32_t count) = 0;  // slot 208
    virtual bool TAVO_SLOT_CALL ReadW68(void* data, std::int32_t count) = 0;  // slot 209
    virtual bool TAVO_SLOT_CALL ReadW8(void* data, std::int32_t count) = 0;  // slot 210

    // Plug-in module points of slot 0..3.
    virtual bool TAVO_SLOT_CALL ReadJQ14I(std::int32_t slot, void* data) = 0;  // slot 211
    virtual bool TAVO_SLOT_CALL ReadJQ14D(std::int32_t slot, void* data) = 0;  // slot 212
    virtual bool TAVO_SLOT_CALL ReadJQ14O(std::int32_t slot, void* data) = 0;  // slot 213
    virtual bool TAVO_SLOT_CALL WriteJQ14O(std::int32_t slot, const void* data) = 0;  // slot 214
    virtual bool TAVO_SLOT_CALL ReadJQ15O(std::int32_t slot, void* data) = 0;  // slot 215
    virtual bool TAVO_SLOT_CALL WriteJQ15O(std::int32_t slot, const void* data) = 0;  // slot 216

    // Retentive memory, addressed by byte index.
    virtual bool TAVO_SLOT_CALL ReadRetentive(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 217
    virtual bool TAVO_SLOT_CALL WriteRetentive(std::int32_t index, std::int32_t count, const void* data) = 0;  // slot 218

    // Start and stop the services (protocol Start and Stop).
    virtual bool TAVO_SLOT_CALL Activate() = 0;  // slot 219
    virtual bool TAVO_SLOT_CALL Deactivate() = 0;  // slot 220

    // Debug-buffer reads at a byte offset.
    virtual bool TAVO_SLOT_CALL ReadDB_ST(void* data, std::int32_t byteOffset) = 0;  // slot 221
    virtual bool TAVO_SLOT_CALL ReadDB_MS(void* data, std::int32_t count, std::int32_t byteOffset) = 0;  // slot 222
    virtual bool TAVO_SLOT_CALL ReadDB_EC(void* data, std::int32_t byteOffset) = 0;  // slot 223

    virtual bool TAVO_SLOT_CALL ReadVCS_DIS(void* data, std::int32_t count) = 0;  // slot 224
    virtual bool TAVO_SLOT_CALL ReadVCS_ST(void* data, std::int32_t count) = 0;  // slot 225
    virtual bool TAVO_SLOT_CALL ReadVCS_P(void* data, std::int32_t count) = 0;  // slot 226
    virtual bool TAVO_SLOT_CALL WriteVCS_DIS(const void* data, std::int32_t count) = 0;  // slot 227
    virtual bool TAVO_SLOT_CALL WriteVCS_P(const void* data, std::int32_t count) = 0;  // slot 228

    // NFC tag memory, addressed by byte index.
    virtual bool TAVO_SLOT_CALL ReadNfc(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 229
    virtual bool TAVO_SLOT_CALL WriteNfc(std::int32_t index, std::int32_t count, const void* data) = 0;  // slot 230

    virtual bool TAVO_SLOT_CALL ReadI6(void* data, std::int32_t count) = 0;  // slot 231
    virtual bool TAVO_SLOT_CALL ReadWL(void* data, std::int32_t count) = 0;  // slot 232
    virtual bool TAVO_SLOT_CALL WriteWL(const void* data, std::int32_t count) = 0;  // slot 233
    // Acceleration axes 0..2.
    virtual bool TAVO_SLOT_CALL ReadACX(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 234
    virtual bool TAVO_SLOT_CALL ReadACD(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 235

    // Sensors. False: the sensor is absent.
    virtual bool TAVO_SLOT_CALL GetCurrent(std::int32_t count, void* data) = 0;  // slot 236
    virtual bool TAVO_SLOT_CALL GetVoltage(std::int32_t count, void* data) = 0;  // slot 237
    virtual bool TAVO_SLOT_CALL GetPressure(std::int32_t count, std::int32_t* value) = 0;  // slot 238
    virtual bool TAVO_SLOT_CALL GetSensorHU(std::int32_t sensor, void* data) = 0;  // slot 239
    virtual bool TAVO_SLOT_CALL GetLight(std::int32_t count, std::int32_t* value) = 0;  // slot 240
    virtual bool TAVO_SLOT_CALL GetProximity(std::int32_t count, std::int32_t* value) = 0;  // slot 241

    virtual void TAVO_SLOT_CALL Unused7() = 0;  // slot 242, not used by the library
    virtual void TAVO_SLOT_CALL Unused8() = 0;  // slot 243, not used by the library

    // "cloud", "x11vnc", "telnet" or "mobile"; null when the panel has none.
    virtual SystemService* TAVO_SLOT_CALL GetService(const char* name) = 0;  // slot 244

    // Point `letter` number 0..9 of the Nosk I/O.
    virtual bool TAVO_SLOT_CALL ReadNoskPoint(char letter, std::int32_t number, void* data) = 0;  // slot 245
    virtual bool TAVO_SLOT_CALL WriteNoskPoint(char letter, std::int32_t number, const void* data) = 0;  // slot 246

    // Keyed by the full memory-type name (WIFI_...).
    virtual bool TAVO_SLOT_CALL ReadWifi(const char* name, void* data, std::int32_t count) = 0;  // slot 247
    virtual bool TAVO_SLOT_CALL WriteWifi(const char* name, const void* data, std::int32_t count) = 0;  // slot 248
    // Keyed by a configuration key.
    virtual bool TAVO_SLOT_CALL ReadConfigValue(const char* key, void* data, std::int32_t count) = 0;  // slot 249
    virtual bool TAVO_SLOT_CALL WriteConfigValue(const char* key, const void* data, std::int32_t count) = 0;  // slot 250
    // Keyed by a system key.
    virtual bool TAVO_SLOT_CALL ReadSystemValue(const char* key, void* data, std::int32_t count) = 0;  // slot 251
    virtual bool TAVO_SLOT_CALL WriteSystemValue(const char* key, const void* data, std::int32_t count) = 0;  // slot 252

    virtual bool TAVO_SLOT_CALL SetCanSleepMode(const char* interfaceName, std::int32_t id, std::int32_t idMask,  // slot 253
                                 std::int32_t extended, bool enable) = 0;

    // LED state and colour (0xRRGGBB); the library ignores both results.
    virtual bool TAVO_SLOT_CALL GetLed(std::int32_t led, std::int32_t* state, std::int32_t* colour,  // slot 254
                        std::int32_t* fourth, std::int32_t* fifth) = 0;
    virtual bool TAVO_SLOT_CALL SetLed(std::int32_t led, std::int32_t state, std::int32_t colour,  // slot 255
                        std::int32_t fourth, std::int32_t fifth) = 0;

    // K7 values by name suffix (the text after "K7_"); selector 0 or 1.
    virtual bool TAVO_SLOT_CALL ReadK7Value(std::int32_t selector, const char* suffix, std::int32_t index,  // slot 256
                             void* data, std::int32_t count) = 0;
    virtual bool TAVO_SLOT_CALL WriteK7Value(std::int32_t selector, const char* suffix, std::int32_t index,  // slot 257
                              const void* data, std::int32_t count) = 0;

    virtual void TAVO_SLOT_CALL Unused9() = 0;  // slot 258, not used by the library
    virtual void TAVO_SLOT_CALL Unused10() = 0;  // slot 259, not used by the library
    // Keyed by the full memory-type name (GNSS_...).
    virtual bool TAVO_SLOT_CALL ReadGnss(const char* name, void* data, std::int32_t count) = 0;  // slot 260
    virtual bool TAVO_SLOT_CALL WriteGnss(const char* name, const void* data, std::int32_t count) = 0;  // slot 261

    virtual void TAVO_SLOT_CALL Unused11() = 0;  // slot 262, not used by the library
    // Keyed by the name suffix (the text after "HAP_").
    virtual bool TAVO_SLOT_CALL ReadHap(const char* suffix, void* data, std::int32_t count) = 0;  // slot 263
    virtual bool TAVO_SLOT_CALL WriteHap(const char* suffix, const void* data, std::int32_t count) = 0;  // slot 264
    virtual bool TAVO_SLOT_CALL ReadSYS_COUNTRY(void* data, std::int32_t count) = 0;  // slot 265

protected:
    ~DeviceServices() = default;
};

}  // namespace tavo
