/*
 * Lines are cut from 64 KiB chunks read into one buffer: Next scans from at_ for a line end and
 * calls Fill when it runs out. Fill first drops the consumed bytes, so the buffer holds only
 * unread input plus the new chunk.
 */
#include "TagListLines.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

namespace tavo::host {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr std::size_t kChunk = 64 * 1024;
constexpr const char* kNulByte = "it holds NUL bytes, so it is no text";

}  // namespace

TagListLines::~TagListLines() {
    if (ownsFile_ && file_ != nullptr) {
        std::fclose(file_);
    }
}

bool TagListLines::Open(const std::string& path, std::string& error) {
    if (path == "-") {
        file_ = stdin;
        return true;
    }
    errno = 0;
    file_ = std::fopen(path.c_str(), "rb");
    if (file_ == nullptr) {
        error = errno != 0 ? std::strerror(errno) : "cannot be opened";
        return false;
    }
    ownsFile_ = true;
    return true;
}

// Reads the next chunk behind what is left; false at the end or on failure.
bool TagListLines::Fill() {
    if (ended_) {
        return false;
    }
    // Compacting before growing keeps the buffer near one chunk plus a partial line; once ended_
    // is set, every later call returns false without reading again.
    buffer_.erase(0, at_);
    at_ = 0;
    const std::size_t held = buffer_.size();
    buffer_.resize(held + kChunk);
    errno = 0;
    const std::size_t got = std::fread(buffer_.data() + held, 1, kChunk, file_);
    buffer_.resize(held + got);
    if (got == 0) {
        ended_ = true;
        if (std::ferror(file_) != 0) {
            failure_ = errno != 0 ? std::strerror(errno) : "read error";
        }
        return false;
    }
    if (std::memchr(buffer_.data() + held, '\0', got) != nullptr) {
        ended_ = true;
        failure_ = kNulByte;
        return false;
    }
    return true;
}

bool TagListLines::Next(ListLine& line) {
    if (!started_) {
        started_ = true;
        // A pipe may deliver the mark in pieces.
        while (buffer_.size() < kByteOrderMark.size() && kByteOrderMark.starts_with(buffer_) && Fill()) {
        }
        // The mark is skipped only when the first bytes are exactly it; the loop above stops once
        // the buffer is as long as the mark, differs from it, or the input ends.
        if (std::string_view(buffer_).starts_with(kByteOrderMark)) {
            at_ = kByteOrderMark.size();
        }
    }
    line.text.clear();
    line.tooLong = false;
    bool any = false;
    for (;;) {
        const std::size_t end = buffer_.find('\n', at_);
        const std::size_t stop = end == std::string::npos ? buffer_.size() : end;
        if (stop > at_) {
            any = true;
            // Once the text holds kLongestListLine bytes, room is 0: the rest of the line is still
            // consumed up to its line end but discarded, and tooLong records the cut.
            const std::size_t room = kLongestListLine - std::min(line.text.size(), kLongestListLine);
            const std::size_t take = std::min(stop - at_, room);
            line.text.append(buffer_, at_, take);
            line.tooLong = line.tooLong || take < stop - at_;
        }
        if (end != std::string::npos) {
            at_ = end + 1;
            break;
        }
        at_ = buffer_.size();
        if (!Fill()) {
            // At the end with no bytes gathered there is no line, so input ending in a line end
            // yields no extra empty line; a failure drops the partial line too.
            if (!any || !failure_.empty()) {
                return false;
            }
            break;
        }
    }
    line.number = ++number_;
    // A cut line's last kept byte is not its end, so its CR stays.
    if (!line.tooLong && !line.text.empty() && line.text.back() == '\r') {
        line.text.pop_back();
    }
    return true;
}

}  // namespace tavo::host
