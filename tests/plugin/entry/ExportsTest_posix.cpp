// The built library exports exactly one symbol, GetInterfaceFactory, with C
// linkage: read from the dynamic symbol table of the file itself.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ElfSymbols.h"

namespace tavo {
namespace {

using testing::ElfSymbol;

TEST(Exports, OnlyGetInterfaceFactoryIsExported) {
    const std::vector<char> file = testing::ReadWholeFile(TAVO_LIBRARY_PATH);
    ASSERT_TRUE(testing::IsElfFile(file));
    std::set<std::string> exported;
    for (const ElfSymbol& symbol : testing::ElfSymbols(file, SHT_DYNSYM)) {
        if (symbol.defined && (symbol.binding == STB_GLOBAL || symbol.binding == STB_WEAK)) {
            exported.insert(symbol.name);
        }
    }
    EXPECT_EQ(exported, std::set<std::string>{"GetInterfaceFactory"});
}

}  // namespace
}  // namespace tavo
