// Formats arbitrary messages: the input's pieces between zero bytes are the
// format and up to four operands, whose first byte picks the operand's kind.
// Every quoted text must read back to the original bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "Format.hpp"
#include "FuzzSupport.h"

namespace {

using certkeep::FmtArg;

// The first byte, modulo 6, picks the operand kind and the rest is the payload. An empty piece
// becomes an empty text operand. In the number case, up to eight payload bytes are copied into a
// zeroed int64, so a two-byte payload leaves the other six bytes zero. In the boolean case the
// value is true when the payload length is odd, for example "\x01abc" gives true.
FmtArg MakeOperand(const std::string& piece) {
    if (piece.empty()) return FmtArg(piece);
    const std::string rest = piece.substr(1);
    switch (piece[0] % 6) {
    case 0: return FmtArg(rest);
    case 1: return FmtArg(rest.size() % 2 == 1);
    case 2: {
        std::int64_t number = 0;
        std::memcpy(&number, rest.data(), std::min(rest.size(), sizeof number));
        return FmtArg(number);
    }
    case 3: return FmtArg(certkeep::Error(rest));
    case 4: return FmtArg(certkeep::ByteList{rest});
    default: return FmtArg(certkeep::Braced{{rest, rest}});
    }
}

// Only lower-case hex digits are accepted, so a quoting that emits "\xAB" makes Unquote abort.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Encodes one to three UTF-8 bytes. It is only called with four-hex-digit values, so the input
// never exceeds 0xFFFF. For example, 0xE9 gives C3 A9.
void AppendUtf8(std::string& out, unsigned codePoint) {
    if (codePoint < 0x80) {
        out += static_cast<char>(codePoint);
    } else if (codePoint < 0x800) {
        out += static_cast<char>(0xC0 | (codePoint >> 6));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (codePoint >> 12));
        out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (codePoint & 0x3F));
    }
}

// Reads a quoted text back; aborts on anything the quoting must not produce.
std::string Unquote(std::string_view quoted) {
    fuzz::Check(quoted.size() >= 2 && quoted.front() == '"' && quoted.back() == '"');
    quoted = quoted.substr(1, quoted.size() - 2);
    // The two strings are index-aligned: the escape letter at position k stands for kMeaning[k],
    // so 'n' at position 3 gives a line feed.
    constexpr std::string_view kShort = "abfnrtv\\\"";
    constexpr std::string_view kMeaning = "\a\b\f\n\r\t\v\\\"";
    std::string out;
    for (std::size_t i = 0; i < quoted.size(); ++i) {
        const auto c = static_cast<unsigned char>(quoted[i]);
        // Raw control bytes, DEL or an unescaped quote inside the text fail the check. Bytes from
        // 0x80 up may appear unescaped.
        fuzz::Check(c >= 0x20 && c != 0x7F && c != '"');
        if (c != '\\') {
            out += static_cast<char>(c);
            continue;
        }
        fuzz::Check(i + 1 < quoted.size());
        const char kind = quoted[++i];
        if (const auto at = kShort.find(kind); at != std::string_view::npos) {
            out += kMeaning[at];
            continue;
        }
        const std::size_t digits = kind == 'x' ? 2 : kind == 'u' ? 4 : 0;
        fuzz::Check(digits != 0 && i + digits < quoted.size());
        unsigned value = 0;
        for (std::size_t d = 1; d <= digits; ++d) {
            const int digit = HexDigit(quoted[i + d]);
            fuzz::Check(digit >= 0);
            value = value * 16 + static_cast<unsigned>(digit);
        }
        i += digits;
        if (kind == 'x') {
            out += static_cast<char>(value);
        } else {
            AppendUtf8(out, value);
        }
    }
    return out;
}

// Calls call with the operands as the initializer list the formatter takes.
template <class Call>
auto WithOperands(const std::vector<FmtArg>& a, Call call) {
    // An initializer_list can only come from a braced list written at the call, hence one case per
    // count. The caller caps operands at four, so default always has four.
    switch (a.size()) {
    case 0: return call({});
    case 1: return call({a[0]});
    case 2: return call({a[0], a[1]});
    case 3: return call({a[0], a[1], a[2]});
    default: return call({a[0], a[1], a[2], a[3]});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::vector<std::string> pieces = fuzz::SplitAtZero(fuzz::AsText(data, size));
    const std::string& format = pieces.front();
    std::vector<FmtArg> operands;
    // Pieces after the fourth operand are not formatted, but they are still quoted below.
    for (std::size_t i = 1; i < pieces.size() && operands.size() < 4; ++i) operands.push_back(MakeOperand(pieces[i]));

    using Operands = std::initializer_list<FmtArg>;
    const std::string text =
        WithOperands(operands, [&](Operands list) { return certkeep::formatMessage(format, list); });
    // A format without '%' must come out unchanged.
    if (format.find('%') == std::string::npos) fuzz::Check(text == format);
    const certkeep::Error error =
        WithOperands(operands, [&](Operands list) { return certkeep::makeError(format, list); });
    // makeError must produce the same message as formatMessage, and only a %w verb may attach a
    // cause.
    fuzz::Check(error.message() == text);
    if (format.find("%w") == std::string::npos) fuzz::Check(error.cause() == nullptr);

    // Every piece, including the format, must survive quoting and unquoting byte for byte.
    for (const std::string& piece : pieces) fuzz::Check(Unquote(certkeep::quoteText(piece)) == piece);
    return 0;
}
