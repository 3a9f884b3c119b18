/*
 * Copies the whole file into memory in the constructor, checks its signatures and records the
 * machine, the format and the export and import directory addresses. It also stores the section
 * table, which every later query needs. Each query turns a relative address into a file offset
 * through Offset, which scans the stored sections, and reads the value through At. At returns 0
 * and adds a gtest failure rather than reading past the end, so a damaged file shows up as test
 * failures instead of a crash. On an invalid file both directory addresses stay 0, so the export
 * and import queries return empty results.
 */
#pragma once
// Reads the export and import directories of a PE file (a Windows DLL) from
// the file itself, not through the loader, so that tests can see what the
// file offers and what it needs.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tavo::testing {

class PeImage {
public:
    explicit PeImage(const char* path) {
        std::ifstream in(path, std::ios::binary);
        file_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Files under 0x40 bytes or without the MZ mark stay invalid; 0x40 bytes are enough for
        // the 4-byte read at 0x3c below.
        if (file_.size() < 0x40 || file_[0] != 'M' || file_[1] != 'Z') {
            return;
        }
        // The 32-bit value at 0x3c is used as the file offset of the signature checked on the next
        // line.
        const std::uint32_t pe = At<std::uint32_t>(0x3c);
        if (At<std::uint32_t>(pe) != 0x00004550) {  // "PE\0\0"
            return;
        }
        machine_ = At<std::uint16_t>(pe + 4);
        const std::uint16_t sectionCount = At<std::uint16_t>(pe + 6);
        // The optional header starts after the 4-byte signature and the 20-byte header that
        // follows it; that header's 16-bit field at pe + 20 locates the section table below.
        const std::uint32_t optional = pe + 24;
        magic_ = At<std::uint16_t>(optional);
        // The directory table sits 16 bytes further in a PE32+ file, which is why magic_ must be
        // read first. Entries are 8 bytes each: export first, import second.
        const std::uint32_t directories = optional + (magic_ == kPe32Plus ? 112 : 96);
        exportDirectory_ = At<std::uint32_t>(directories);
        importDirectory_ = At<std::uint32_t>(directories + 8);
        const std::uint32_t sectionTable = optional + At<std::uint16_t>(pe + 20);
        for (std::uint32_t i = 0; i < sectionCount; ++i) {
            const std::uint32_t header = sectionTable + i * 40;
            // Each 40-byte section header gives its address (at 12), virtual size (8), raw size
            // (16) and file offset (20), in the order of Section's fields.
            sections_.push_back({At<std::uint32_t>(header + 12), At<std::uint32_t>(header + 8),
                                 At<std::uint32_t>(header + 16), At<std::uint32_t>(header + 20)});
        }
        valid_ = true;
    }

    static constexpr std::uint16_t kPe32 = 0x10b;
    static constexpr std::uint16_t kPe32Plus = 0x20b;
    static constexpr std::uint16_t kI386 = 0x14c;
    static constexpr std::uint16_t kAmd64 = 0x8664;

    bool Valid() const { return valid_; }
    std::uint16_t Machine() const { return machine_; }
    std::uint16_t Magic() const { return magic_; }

    // The number of exported functions, by name or by ordinal alone.
    std::uint32_t ExportedFunctionCount() const {
        // Field 20 of the export directory counts every exported function, named or not, so it can
        // exceed the name count read by ExportedNames.
        return exportDirectory_ == 0 ? 0 : At<std::uint32_t>(Offset(exportDirectory_) + 20);
    }

    std::vector<std::string> ExportedNames() const {
        std::vector<std::string> names;
        if (exportDirectory_ == 0) {
            return names;
        }
        const std::uint32_t directory = Offset(exportDirectory_);
        // Field 24 holds the number of names and field 32 the address of a table of 4-byte name
        // addresses, each resolved through Offset and Text.
        const std::uint32_t count = At<std::uint32_t>(directory + 24);
        const std::uint32_t table = Offset(At<std::uint32_t>(directory + 32));
        for (std::uint32_t i = 0; i < count; ++i) {
            names.push_back(Text(At<std::uint32_t>(table + i * 4)));
        }
        return names;
    }

    std::vector<std::string> ImportedLibraries() const {
        std::vector<std::string> names;
        if (importDirectory_ == 0) {
            return names;
        }
        // Descriptors of 20 bytes, the library's name at 12, up to an empty one.
        for (std::uint32_t at = Offset(importDirectory_); At<std::uint32_t>(at + 12) != 0; at += 20) {
            names.push_back(Text(At<std::uint32_t>(at + 12)));
        }
        return names;
    }

private:
    struct Section {
        std::uint32_t address;
        std::uint32_t virtualSize;
        std::uint32_t rawSize;
        std::uint32_t fileOffset;
    };

    template <class T>
    T At(std::size_t offset) const {
        T value{};
        // An out-of-range read leaves the value zero-initialized and records a non-fatal failure,
        // so callers carry on with 0.
        if (offset + sizeof(T) <= file_.size()) {
            std::memcpy(&value, file_.data() + offset, sizeof(T));
        } else {
            ADD_FAILURE() << "read past the end of the file at " << offset;
        }
        return value;
    }

    // File offset of an address relative to the image base.
    std::uint32_t Offset(std::uint32_t rva) const {
        for (const Section& section : sections_) {
            // Takes the larger of the two sizes so an address in either extent maps. For example,
            // address 0x2010 in a section at 0x2000 with file offset 0x600 maps to 0x610.
            const std::uint32_t size = std::max(section.virtualSize, section.rawSize);
            if (rva >= section.address && rva < section.address + size) {
                return rva - section.address + section.fileOffset;
            }
        }
        ADD_FAILURE() << "address 0x" << std::hex << rva << " lies in no section";
        // Returning the file size means a later At fails and a later Text returns an empty string,
        // rather than reading an unrelated part of the file.
        return static_cast<std::uint32_t>(file_.size());
    }

    std::string Text(std::uint32_t rva) const {
        const std::uint32_t offset = Offset(rva);
        std::string text;
        // Stops at the first zero byte or at the end of the file, so an unterminated name is cut
        // short at the end.
        for (std::size_t at = offset; at < file_.size() && file_[at] != '\0'; ++at) {
            text.push_back(file_[at]);
        }
        return text;
    }

    std::vector<char> file_;
    bool valid_ = false;
    std::uint16_t machine_ = 0;
    std::uint16_t magic_ = 0;
    std::uint32_t exportDirectory_ = 0;
    std::uint32_t importDirectory_ = 0;
    std::vector<Section> sections_;
};

}  // namespace tavo::testing
