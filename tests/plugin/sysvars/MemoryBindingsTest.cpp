#include <gtest/gtest.h>

#include <string>

#include "sysvars/Catalogue.h"
#include "sysvars/ElementHandler.h"

namespace tavo {
namespace {

// A memory type without a binding row would read as untouched data and
// accept every write without a word.
TEST(MemoryBindings, EveryMemoryTypeOfTheCatalogueHasItsRow) {
    for (const ModelFamily& family : SharedCatalogue().Families()) {
        for (const MemoryType& row : family.memoryTypes) {
            EXPECT_TRUE(IsBound(row.name)) << family.name << " " << row.name;
        }
    }
    EXPECT_FALSE(IsBound("W69"));
    EXPECT_TRUE(IsBound("NFC_ANY"));  // a family by its prefix
}

TEST(MemoryBindings, PlainMemoriesFillTheirReads) {
    const struct {
        const char* family;
        const char* name;
        bool plain;
    } cases[] = {
        {"Gostel", "RET_MEM", true}, {"Harnok", "NFC", true},     {"Tobric", "NFC_TEXT", true},
        {"Olvar", "T1", false},      {"Emvar", "JQ14#1O", false}, {"Lumbo", "MX", false},
    };
    for (const auto& c : cases) {
        const MemoryType* row = SharedCatalogue().FindModelMemoryType(c.family, c.name);
        ASSERT_NE(row, nullptr) << c.name;
        EXPECT_EQ(row->readFillsRequest, c.plain) << c.name;
    }
}

// A row of the shared catalogue finds the record resolved for it once; the
// same memory type elsewhere (a copy) is resolved on the spot, to the same rules.
TEST(MemoryBindings, SharedRowsFindTheirRecordsAndCopiesResolveAlike) {
    for (const ModelFamily& family : SharedCatalogue().Families()) {
        for (const MemoryType* row : {&family.memoryTypes.front(), &family.memoryTypes.back()}) {
            ElementHandler scratch;
            const ElementHandler& shared = ElementHandlerFor(*row, scratch);
            EXPECT_NE(&shared, &scratch) << row->name;
            const ElementHandler resolved = ResolveElementHandler(row->name.c_str());
            EXPECT_EQ(shared.read, resolved.read) << row->name;
            EXPECT_EQ(shared.write, resolved.write) << row->name;
            EXPECT_EQ(shared.number, resolved.number) << row->name;

            const MemoryType copy = *row;
            const ElementHandler& onTheSpot = ElementHandlerFor(copy, scratch);
            EXPECT_EQ(&onTheSpot, &scratch) << row->name;
            EXPECT_EQ(onTheSpot.read, resolved.read) << row->name;
            EXPECT_EQ(onTheSpot.write, resolved.write) << row->name;
        }
    }
}

}  // namespace
}  // namespace tavo
