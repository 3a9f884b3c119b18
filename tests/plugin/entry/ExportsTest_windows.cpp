// The built DLL exports exactly one function, GetInterfaceFactory, under
// that undecorated name, and needs only libraries that every Windows has:
// read from the export and import directories of the file itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "PeImage.h"

namespace tavo {
namespace {

using testing::PeImage;

TEST(Exports, OnlyGetInterfaceFactoryIsExported) {
    const PeImage dll(TAVO_LIBRARY_PATH);
    ASSERT_TRUE(dll.Valid());
    EXPECT_EQ(dll.ExportedNames(), std::vector<std::string>{"GetInterfaceFactory"});
    EXPECT_EQ(dll.ExportedFunctionCount(), 1u);  // nothing exported by ordinal alone
}

TEST(Exports, FormatMatchesTheProgramsThatLoadIt) {
    const PeImage dll(TAVO_LIBRARY_PATH);
    ASSERT_TRUE(dll.Valid());
    if (sizeof(void*) == 4) {
        EXPECT_EQ(dll.Magic(), PeImage::kPe32);
        EXPECT_EQ(dll.Machine(), PeImage::kI386);
    } else {
        EXPECT_EQ(dll.Magic(), PeImage::kPe32Plus);
        EXPECT_EQ(dll.Machine(), PeImage::kAmd64);
    }
}

TEST(Imports, OnlySystemLibraries) {
    const PeImage dll(TAVO_LIBRARY_PATH);
    ASSERT_TRUE(dll.Valid());
    const std::set<std::string> system = {"kernel32.dll", "msvcrt.dll"};
    std::vector<std::string> imported = dll.ImportedLibraries();
    EXPECT_FALSE(imported.empty());
    for (std::string name : imported) {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        EXPECT_TRUE(system.count(name) == 1) << name << " is not a system library";
    }
}

}  // namespace
}  // namespace tavo
