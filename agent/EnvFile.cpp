#include "EnvFile.hpp"

#include <map>

#include "CallLimits.hpp"
#include "Format.hpp"
#include "platform/Environment.hpp"
#include "platform/RegularFile.hpp"

namespace certkeep {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }

constexpr std::string_view kExportPrefix = "export";
constexpr std::string_view kMalformed = "malformed environment file at line %d: %s";
constexpr std::string_view kTooLargeExpanded = "the values expand to more than 1048576 bytes";
static_assert(kMaxEnvExpandedSize == 1048576, "the message names the limit");

class EnvParser {
public:
    EnvParser(std::string_view text, const EnvLookup& lookup) : text_(text), lookup_(lookup) {}

    Expected<std::vector<EnvEntry>> parse() {
        while (skipSpaceAndComments()) {
            if (auto failure = parseEntry()) return *failure;
        }
        return entries_;
    }

private:
    bool atEnd() const { return pos_ >= text_.size(); }
    char peek() const { return atEnd() ? '\0' : text_[pos_]; }

    Error malformed(std::string_view why) const { return makeError(kMalformed, {line_, why}); }
    // Named at the line where the entry starts, also when its value spans lines.
    Error expandsTooFar() const { return makeError(kMalformed, {entryLine_, kTooLargeExpanded}); }

    void skipLineRest() {
        while (!atEnd() && peek() != '\n') ++pos_;
    }

    // Moves to the start of the next entry; false at the end of the text.
    bool skipSpaceAndComments() {
        while (!atEnd()) {
            if (peek() == '\n') {
                ++line_;
                ++pos_;
            } else if (isBlank(peek())) {
                ++pos_;
            } else if (peek() == '#') {
                skipLineRest();
            } else {
                return true;
            }
        }
        return false;
    }

    void skipBlanks() {
        while (!atEnd() && isBlank(peek())) ++pos_;
    }

    void skipExportPrefix() {
        if (text_.substr(pos_, kExportPrefix.size()) != kExportPrefix) return;
        const std::size_t after = pos_ + kExportPrefix.size();
        if (after < text_.size() && isBlank(text_[after])) {
            pos_ = after;
            skipBlanks();
        }
    }

    std::optional<Error> parseEntry() {
        entryLine_ = line_;
        skipExportPrefix();
        std::string name;
        while (!atEnd() && isNameChar(peek())) name += text_[pos_++];
        skipBlanks();
        if (name.empty() || !isNameStart(name[0])) return malformed("invalid variable name");
        if (peek() != '=') return malformed("expected '=' after the variable name");
        ++pos_;
        skipBlanks();
        Expected<std::string> value = parseValue();
        if (!value) return value.error();
        if (value->size() > kMaxEnvExpandedSize - expandedSize_) return expandsTooFar();
        expandedSize_ += value->size();
        defined_[name] = *value;
        entries_.push_back({std::move(name), std::move(*value)});
        return std::nullopt;
    }

    Expected<std::string> parseValue() {
        if (peek() == '\'') return parseQuoted('\'');
        if (peek() == '"') return parseQuoted('"');
        std::string raw;
        while (!atEnd() && peek() != '\n') {
            if (peek() == '#' && (raw.empty() || isBlank(raw.back()))) {
                skipLineRest();
                break;
            }
            raw += text_[pos_++];
        }
        while (!raw.empty() && isBlank(raw.back())) raw.pop_back();
        std::string value;
        if (!expandInto(value, raw)) return expandsTooFar();
        return value;
    }

    // A quoted value may span lines; only blanks or a comment may follow it.
    Expected<std::string> parseQuoted(char quote) {
        const int startLine = line_;
        ++pos_;
        std::string value;
        std::string pending;  // text before expansion, for double quotes
        while (true) {
            if (atEnd()) return makeError(kMalformed, {startLine, "unterminated quote"});
            const char c = text_[pos_++];
            if (c == '\n') ++line_;
            if (c == quote) break;
            if (quote == '\'') {
                value += c;
                continue;
            }
            if (c == '$') {
                pending += c;
                continue;
            }
            if (c != '\\' || atEnd()) {
                pending += c;
                continue;
            }
            const char escaped = text_[pos_++];
            if (!expandInto(value, pending)) return expandsTooFar();
            pending.clear();
            value += unescape(escaped);
        }
        if (!expandInto(value, pending)) return expandsTooFar();
        skipBlanks();
        if (peek() == '#') skipLineRest();
        if (!atEnd() && peek() != '\n') return malformed("unexpected text after the closing quote");
        return value;
    }

    static std::string unescape(char escaped) {
        switch (escaped) {
        case 'n': return "\n";
        case 'r': return "\r";
        case 't': return "\t";
        case '\\': return "\\";
        case '"': return "\"";
        case '$': return "$";
        default: return std::string("\\") + escaped;
        }
    }

    // The value a reference stands for. Each outside variable is asked for
    // once, so a file that names a large one many times copies it only once.
    const std::string& resolve(const std::string& name) {
        auto outside = outside_.find(name);
        if (outside == outside_.end()) outside = outside_.emplace(name, lookup_(name)).first;
        if (outside->second) return *outside->second;
        const auto found = defined_.find(name);
        return found == defined_.end() ? kNothing : found->second;
    }

    // Appends raw to out with $NAME and ${NAME} replaced (any other dollar
    // stays as written); false, with out left part-way, once a reference would
    // take out beyond what is left of kMaxEnvExpandedSize. The size is checked
    // before a value is copied, so the work stays in proportion to the bound;
    // text written out in the file is bounded by the file's own size.
    bool expandInto(std::string& out, std::string_view raw) {
        const std::size_t room = kMaxEnvExpandedSize - expandedSize_;
        for (std::size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] != '$' || i + 1 == raw.size()) {
                out += raw[i];
                continue;
            }
            const bool braced = raw[i + 1] == '{';
            std::size_t start = i + (braced ? 2 : 1);
            std::size_t end = start;
            while (end < raw.size() && isNameChar(raw[end])) ++end;
            const bool closed = !braced || (end < raw.size() && raw[end] == '}');
            if (end == start || !isNameStart(raw[start]) || !closed) {
                out += raw[i];
                continue;
            }
            const std::string& value = resolve(std::string(raw.substr(start, end - start)));
            if (out.size() > room || value.size() > room - out.size()) return false;
            out += value;
            i = braced ? end : end - 1;
        }
        return true;
    }

    std::string_view text_;
    const EnvLookup& lookup_;
    std::size_t pos_ = 0;
    int line_ = 1;
    std::vector<EnvEntry> entries_;
    std::map<std::string, std::string> defined_;
    std::map<std::string, std::optional<std::string>> outside_;
    std::size_t expandedSize_ = 0;  // of the values taken so far
    int entryLine_ = 1;
    static inline const std::string kNothing;
};

}  // namespace

Expected<std::vector<EnvEntry>> parseEnvText(std::string_view text, const EnvLookup& lookup) {
    return EnvParser(text, lookup).parse();
}

void loadEnvFile(const std::filesystem::path& path) {
    const Expected<std::string> text = platform::readRegularFile(path, kMaxEnvFileSize);
    if (!text) return;
    auto entries = parseEnvText(*text, platform::lookupEnv);
    if (!entries) return;
    std::vector<std::pair<std::string, std::string>> settings;
    settings.reserve(entries->size());
    for (auto& entry : *entries) {
        // A test rig's file copied onto a device must not change its limits.
        if (entry.name.starts_with(kTestVariablePrefix)) continue;
        settings.emplace_back(std::move(entry.name), std::move(entry.value));
    }
    platform::setEnvAllUnlessSet(settings);
}

}  // namespace certkeep
