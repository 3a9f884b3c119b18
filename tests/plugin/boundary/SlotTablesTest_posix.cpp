// The tables of virtual operations of the library's concrete classes hold
// exactly their slots and nothing after them: no destructor pair or other
// hidden entry. Measured as the size of each class's table in the built
// library file (two leading words, offset and type information, then one
// word per slot).
#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>

#include "ElfSymbols.h"

namespace tavo {
namespace {

using testing::ElfSymbol;

std::string TableSymbol(const std::string& className) {
    return "_ZTVN4tavo" + std::to_string(className.size()) + className + "E";
}

TEST(SlotTables, ConcreteClassesHaveExactlyTheirSlots) {
    const std::vector<char> file = testing::ReadWholeFile(TAVO_LIBRARY_PATH);
    ASSERT_TRUE(testing::IsElfFile(file));
    std::map<std::string, std::uint64_t> sizes;
    for (const ElfSymbol& symbol : testing::ElfSymbols(file, SHT_SYMTAB)) {
        if (symbol.defined) {
            sizes[symbol.name] = symbol.size;
        }
    }
    if (sizes.empty()) {
        GTEST_SKIP() << "the library file carries no symbol table";
    }

    const std::map<std::string, std::uint64_t> slots = {
        {"InterfaceFactory", 2}, {"ProtocolFactory", 6}, {"ProtModule", 7}, {"Protocol_TAVO", 92}, {"Tag_TAVO", 16},
    };
    for (const auto& [className, slotCount] : slots) {
        const auto found = sizes.find(TableSymbol(className));
        ASSERT_NE(found, sizes.end()) << className;
        EXPECT_EQ(found->second, (2 + slotCount) * sizeof(void*)) << className;
    }

    // The tables of the abstract classes along the protocol chain, where the
    // compiler kept them: each class ends with the last slot it adds.
    const std::map<std::string, std::uint64_t> chain = {
        {"IInterface", 4},  {"IProtocol", 32},  {"IProtocol2", 38}, {"IProtocol3", 51},   {"IProtocol4", 56},
        {"IProtocol5", 74}, {"IProtocol6", 78}, {"IProtocol7", 81}, {"ProtocolBase", 84}, {"ProtgenProtocol", 92},
    };
    for (const auto& [className, slotCount] : chain) {
        const auto found = sizes.find(TableSymbol(className));
        if (found != sizes.end()) {
            EXPECT_EQ(found->second, (2 + slotCount) * sizeof(void*)) << className;
        }
    }
}

}  // namespace
}  // namespace tavo
