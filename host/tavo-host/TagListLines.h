#pragma once
// The lines of a tag list as a text editor or a spreadsheet saved them:
// a UTF-8 byte-order mark at the start is skipped, CR LF line ends are
// taken like LF, and no line is held beyond kLongestListLine bytes, so that
// a file without line ends (a device, a binary) cannot exhaust memory.

#include <cstddef>
#include <cstdio>
#include <string>

namespace tavo::host {

inline constexpr std::size_t kLongestListLine = 1024 * 1024;

struct ListLine {
    std::size_t number = 0;  // from 1
    std::string text;        // without its line end
    bool tooLong = false;    // cut: the line had more than kLongestListLine bytes
};

class TagListLines {
public:
    TagListLines() = default;
    ~TagListLines();
    TagListLines(const TagListLines&) = delete;
    TagListLines& operator=(const TagListLines&) = delete;

    // `path` "-" reads standard input. False with the reason in `error`.
    bool Open(const std::string& path, std::string& error);
    // The next line; false at the end of the input or when reading failed
    // (Failure() then says why).
    bool Next(ListLine& line);
    // Empty unless reading failed: the system's reason, or that the input
    // holds a NUL byte and is no text.
    const std::string& Failure() const { return failure_; }
    std::size_t LinesRead() const { return number_; }

private:
    bool Fill();

    std::FILE* file_ = nullptr;
    bool ownsFile_ = false;
    std::string buffer_;
    std::size_t at_ = 0;
    bool ended_ = false;
    bool started_ = false;
    std::size_t number_ = 0;
    std::string failure_;
};

}  // namespace tavo::host
