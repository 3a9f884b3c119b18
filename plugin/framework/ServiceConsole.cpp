/*
 * Answers the service console's text commands for a protocol. RunServiceConsole splits the line
 * into words and looks up the first word in kCommands. It bundles the protocol, the words and the
 * output buffer into a ConsoleCall and hands that to the matching handler. Read and write create a
 * temporary tag from the URI word through ConsoleTag, which deletes the tag again on every return
 * path. Byte values travel as hex text both ways, and failures are answered with the protocol's
 * last error text.
 */
#include "framework/ServiceConsole.h"

#include <algorithm>
#include <cstdio>
#include <string_view>

#include "framework/ConsoleText.h"
#include "framework/ProtocolBase.h"
#include "support/SplitTrimmed.h"

namespace tavo {

namespace {

constexpr std::string_view kHelpText =
    "help - displays this message\n"
    "info - displays information about the protocol version\n"
    "xml  - displays the protocol xml description\n"
    "read uri - reads data pointed by uri string\n"
    "write uri hexData - writes data pointed by uri string\n"
    "lasterror - displays the last protocol error\n"
    "getmaxtm - displays the max time for executing a single read/write access\n";

constexpr std::string_view kReadMissingParameter = "error: missing parameter (URI string)\n";
constexpr std::string_view kWriteMissingParameters = "error: missing parameters (URI string + data)\n";
constexpr std::string_view kIncorrectDataLength = "error: incorrect length of data to write\n";
constexpr std::string_view kIncorrectHexData = "error: incorrect hex data\n";
constexpr std::string_view kWrittenOk = "written ok\n";
constexpr const char* kMaxTimeFormat = "maxtm = %d ms\n";

// Word counts include the command word, so "read uri" is 2 words and "write uri hexData" is 3.
constexpr std::size_t kReadWords = 2;
constexpr std::size_t kWriteWords = 3;
// A read writes another byte only while this much room is left, so that
// the line feed and the terminating zero always fit.
constexpr std::int32_t kRoomForReadByte = 5;

// Indexed by a nibble value 0 to 15, so read results always come out in lowercase hex.
constexpr char kHexDigits[] = "0123456789abcdef";

// Built anew for each command. Only references to the caller's words and buffer are held, so it
// must not outlive RunServiceConsole.
struct ConsoleCall {
    ProtocolBase& protocol;
    const std::vector<std::string>& words;
    char* output;
    std::int32_t size;  // 0 when there is no buffer

    void Answer(std::string_view text) const { WriteConsoleText(output, size, text); }
    // A null error text is answered as an empty text, so the buffer still gets its terminating
    // zero.
    void AnswerLastError() const {
        const char* text = protocol.GetLastErrorText();
        Answer(text != nullptr ? text : "");
    }
};

// A tag made from a console URI, deleted again whatever happens.
class ConsoleTag {
public:
    // CreateTag may give null. The destructor passes tag_ to DeleteTag whether or not it is null.
    ConsoleTag(ProtocolBase& protocol, const std::string& uri)
        : protocol_(protocol), tag_(protocol.CreateTag(uri.c_str())) {}
    ~ConsoleTag() { protocol_.DeleteTag(tag_); }
    ConsoleTag(const ConsoleTag&) = delete;
    ConsoleTag& operator=(const ConsoleTag&) = delete;

    ITag* Get() const { return tag_; }
    // A negative Size is clamped to 0. Callers check Get() for null before calling this, because
    // it dereferences tag_.
    std::size_t ValueSize() const { return static_cast<std::size_t>(std::max(tag_->Size(), 0)); }

private:
    ProtocolBase& protocol_;
    ITag* tag_;
};

// Gives 0 to 15 for a hex digit of either case and -1 for any other character.
int HexDigitValue(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

// The bytes of a hex text of even length; false on a character that is no
// hex digit.
bool ParseHexBytes(std::string_view text, std::vector<unsigned char>& bytes) {
    bytes.clear();
    // Only whole pairs are read, so an odd last character is ignored. Write checks the length
    // first, so in practice the text is always even.
    for (std::size_t i = 0; i + 1 < text.size(); i += 2) {
        const int high = HexDigitValue(text[i]);
        const int low = HexDigitValue(text[i + 1]);
        if (high < 0 || low < 0) {
            return false;
        }
        // For example, the pair "a3" gives 10 << 4 | 3 = 0xa3.
        bytes.push_back(static_cast<unsigned char>(high << 4 | low));
    }
    return true;
}

// For example, with size 8 and 3 bytes, two bytes take positions 0 to 3. The third is dropped
// because only 4 positions are left, which is less than 5. A line feed then goes at 4 and the zero
// at 5.
void WriteHexLine(const ConsoleCall& call, const std::vector<unsigned char>& value) {
    if (call.size <= 0) {
        return;
    }
    std::int32_t position = 0;
    for (unsigned char byte : value) {
        if (call.size - position < kRoomForReadByte) {
            break;
        }
        call.output[position++] = kHexDigits[byte >> 4];
        call.output[position++] = kHexDigits[byte & 0x0f];
    }
    // The line feed is written only when it and the zero both fit. Otherwise the zero alone ends
    // the text, and position is always below size here.
    if (call.size - position >= 2) {
        call.output[position++] = '\n';
    }
    call.output[position] = '\0';
}

void Help(const ConsoleCall& call) { call.Answer(kHelpText); }

// GetInfoText writes straight into the buffer and adds no zero; a text that
// fills the buffer loses its last character to the zero.
void Info(const ConsoleCall& call) {
    if (call.size <= 0) {
        return;
    }
    const std::int32_t length = call.protocol.GetInfoText(call.output, call.size);
    // A negative length puts the zero at 0. A length of size or more puts it at size - 1.
    call.output[std::clamp(length, 0, call.size - 1)] = '\0';
}

void Xml(const ConsoleCall& call) {
    const char* description = call.protocol.GetXmlDescription();
    call.Answer(description != nullptr ? description : "");
}

void LastError(const ConsoleCall& call) { call.AnswerLastError(); }

void Read(const ConsoleCall& call) {
    // The count must be exact. Extra words also get the missing-parameter answer.
    if (call.words.size() != kReadWords) {
        call.Answer(kReadMissingParameter);
        return;
    }
    ConsoleTag tag(call.protocol, call.words[1]);
    if (tag.Get() == nullptr) {
        call.AnswerLastError();
        return;
    }
    // One spare byte keeps the buffer valid for a tag of size 0.
    std::vector<unsigned char> value(tag.ValueSize() + 1);
    if (!call.protocol.ReadTag(tag.Get(), value.data())) {
        call.AnswerLastError();
        return;
    }
    // The spare byte is dropped, so exactly ValueSize bytes are printed.
    value.pop_back();
    WriteHexLine(call, value);
}

void Write(const ConsoleCall& call) {
    if (call.words.size() != kWriteWords) {
        call.Answer(kWriteMissingParameters);
        return;
    }
    ConsoleTag tag(call.protocol, call.words[1]);
    if (tag.Get() == nullptr) {
        call.AnswerLastError();
        return;
    }
    const std::string& data = call.words[2];
    // The hex text must hold exactly two digits per byte of the tag; a 4-byte tag needs 8 digits.
    if (data.size() != 2 * tag.ValueSize()) {
        call.Answer(kIncorrectDataLength);
        return;
    }
    std::vector<unsigned char> value;
    if (!ParseHexBytes(data, value)) {
        call.Answer(kIncorrectHexData);
        return;
    }
    value.push_back(0);  // spare byte, as for reads
    if (!call.protocol.WriteTag(tag.Get(), value.data())) {
        call.AnswerLastError();
        return;
    }
    call.Answer(kWrittenOk);
}

void GetMaxTm(const ConsoleCall& call) {
    char text[48];
    // snprintf cuts at the 48 bytes of text, which is more than the format needs for any int.
    std::snprintf(text, sizeof text, kMaxTimeFormat, static_cast<int>(call.protocol.GetMaxTime(0)));
    call.Answer(text);
}

// Nothing is written to the output, so the buffer keeps whatever it held.
void DeleteTags(const ConsoleCall& call) { call.protocol.DeleteAllTags(); }

struct CommandRow {
    std::string_view name;
    void (*run)(const ConsoleCall&);
};

// Compared exactly, in this order.
constexpr CommandRow kCommands[] = {
    {"help", Help}, {"info", Info},   {"xml", Xml},           {"lasterror", LastError},
    {"read", Read}, {"write", Write}, {"getmaxtm", GetMaxTm}, {"deletetags", DeleteTags},
};

}  // namespace

// Returns true so that the caller treats the command as handled, like any other answered error.
bool AnswerAllocationFailure(ProtocolBase& protocol, char* output, std::int32_t size) noexcept {
    protocol.Refuse(kAllocationFailed);
    WriteConsoleText(output, size, kAllocationFailed.text);
    return true;
}

// SplitTrimmed always gives at least one piece, so the result is never empty.
std::vector<std::string> ConsoleWords(const char* line) { return SplitTrimmed(line != nullptr ? line : "", ' '); }

bool RunServiceConsole(ProtocolBase& protocol, const char* line, char* output, std::int32_t size) {
    const std::vector<std::string> words = ConsoleWords(line);
    // front() needs no empty check, because ConsoleWords always gives a word. The match is exact
    // and case-sensitive: "Help" is not found, and false comes back.
    const auto command = std::find_if(std::begin(kCommands), std::end(kCommands),
                                      [&words](const CommandRow& row) { return row.name == words.front(); });
    if (command == std::end(kCommands)) {
        return false;
    }
    // A null buffer or a negative size becomes size 0, which every handler treats as "write
    // nothing".
    command->run(ConsoleCall{protocol, words, output, output != nullptr ? std::max(size, 0) : 0});
    return true;
}

}  // namespace tavo
