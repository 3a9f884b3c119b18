#pragma once
// How panel state files are read and written on each system: a file is read
// only when the opened file is a regular one (opened without waiting, so a
// FIFO put in its place cannot stall the program), and a save goes to a new
// file beside the target that is then renamed over it, so that a failed
// write (a full disk) leaves the previous file whole and a link at the
// target is replaced, not written through.

#include <cstddef>
#include <string>
#include <string_view>

namespace tavo::sim {

// At most `mostBytes` bytes; a larger file is refused. False with the reason
// in `error` ("not a regular file", the system's text, "larger than N bytes").
bool ReadRegularFile(const std::string& path, std::size_t mostBytes, std::string& text, std::string& error);

// False with the system's reason in `error`; the target is then unchanged.
bool ReplaceFileWith(const std::string& path, std::string_view text, std::string& error);

}  // namespace tavo::sim
