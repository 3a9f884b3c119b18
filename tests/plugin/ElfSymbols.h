#pragma once
// Reads the symbol tables of the built library file itself (not through the
// dynamic loader), so that tests can see what the file exports and how large
// its local objects are.

#include <gtest/gtest.h>
#include <link.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace tavo::testing {

struct ElfSymbol {
    std::string name;
    unsigned binding;  // STB_LOCAL, STB_GLOBAL, STB_WEAK
    bool defined;
    std::uint64_t size;  // bytes
};

inline std::vector<char> ReadWholeFile(const char* path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<char> bytes(in ? static_cast<std::size_t>(in.tellg()) : 0);
    in.seekg(0);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

template <class T>
T ElfAt(const std::vector<char>& file, std::size_t offset) {
    T value{};
    if (offset + sizeof(T) <= file.size()) {
        std::memcpy(&value, file.data() + offset, sizeof(T));
    } else {
        ADD_FAILURE() << "read past the end of the file at " << offset;
    }
    return value;
}

inline bool IsElfFile(const std::vector<char>& file) {
    return file.size() > sizeof(ElfW(Ehdr)) && std::memcmp(file.data(), ELFMAG, SELFMAG) == 0;
}

// Every symbol of the sections of one type: SHT_DYNSYM for the dynamic symbol
// table, SHT_SYMTAB for the full one (absent from a stripped file).
inline std::vector<ElfSymbol> ElfSymbols(const std::vector<char>& file, std::uint32_t sectionType) {
    std::vector<ElfSymbol> symbols;
    const auto header = ElfAt<ElfW(Ehdr)>(file, 0);
    for (unsigned i = 0; i < header.e_shnum; ++i) {
        const auto section = ElfAt<ElfW(Shdr)>(file, header.e_shoff + i * sizeof(ElfW(Shdr)));
        if (section.sh_type != sectionType) {
            continue;
        }
        const auto strings = ElfAt<ElfW(Shdr)>(file, header.e_shoff + section.sh_link * sizeof(ElfW(Shdr)));
        for (std::size_t at = section.sh_offset; at < section.sh_offset + section.sh_size; at += sizeof(ElfW(Sym))) {
            const auto symbol = ElfAt<ElfW(Sym)>(file, at);
            symbols.push_back({std::string(file.data() + strings.sh_offset + symbol.st_name),
                               ELF64_ST_BIND(symbol.st_info), symbol.st_shndx != SHN_UNDEF,
                               static_cast<std::uint64_t>(symbol.st_size)});
        }
    }
    return symbols;
}

}  // namespace tavo::testing
