/*
 * Checks the catalogue that BuildCatalogue makes and SharedCatalogue hands out. It covers the
 * order and size of every family, the attributes of sampled memory types, flags that stay false in
 * every entry, and the lookup rules: FindFamily falls back to the first family, while
 * FindModelMemoryType has no fallback. It also checks that AddMemoryType refuses a duplicate name.
 * Expected values are written as literals, so any change to the table shows up here.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sysvars/Catalogue.h"

namespace tavo {
namespace {

// One expected family: its name and how many memory types it holds once the catalogue is built.
struct FamilySize {
    const char* name;
    std::size_t size;
};

// Catalogue order and the number of memory types each family ends up with.
constexpr FamilySize kFamilySizes[] = {
    {"Olvar", 85},  {"Brenit", 79}, {"Casmo", 95},  {"Dulf", 150},  {"Emvar", 16},  {"Fendra", 87},
    {"Gostel", 1},  {"Harnok", 20}, {"Ilvet", 22},  {"Jorm", 33},   {"Kaltis", 48}, {"Lumbo", 16},
    {"Mirtel", 8},  {"Nosk", 4},    {"Orvane", 22}, {"Pellox", 16}, {"Quarn", 22},  {"Rostin", 22},
    {"Sarnel", 15}, {"Tobric", 7},  {"Umbral", 2},  {"Vastel", 22}, {"Wendol", 16}, {"Xarvin", 22},
    {"Yoss", 2},    {"Zelk", 20},   {"Abrin", 51},  {"Becko", 14},  {"Cadrel", 51}, {"Dormic", 51},
    {"Elvon", 26},  {"Farnel", 33}, {"Gurnit", 8},  {"Hesket", 15}, {"Istra", 2},   {"Jaskel", 4},
};

// Families are compared position by position, so a reordering fails even when every name and size
// is still present. Every family must also have maxGroupTags and maxGroupBytes at zero.
TEST(Catalogue, FamiliesInOrderWithTheirSizes) {
    const Catalogue& catalogue = SharedCatalogue();
    // ASSERT stops the test before the loop can index past either array when the counts differ.
    ASSERT_EQ(catalogue.Families().size(), std::size(kFamilySizes));
    for (std::size_t i = 0; i < std::size(kFamilySizes); ++i) {
        const ModelFamily& family = catalogue.Families()[i];
        EXPECT_EQ(family.name, kFamilySizes[i].name);
        EXPECT_EQ(family.memoryTypes.size(), kFamilySizes[i].size) << family.name;
        EXPECT_EQ(family.maxGroupTags, 0);
        EXPECT_EQ(family.maxGroupBytes, 0);
    }
}

// A single literal used in the limit columns of kRows, and as the maxIndex of NFC_WUID, so those
// rows line up without naming a catalogue constant.
constexpr std::int32_t kNone = 16777215;

// One memory type expected field by field. The family is part of the key because one name can sit
// in several families with different attributes: MX has maxIndex 7 in Lumbo and Wendol but 1 in
// Pellox, Abrin, Cadrel and Dormic.
struct RowCase {
    const char* family;
    const char* name;
    std::int32_t naturalType;
    std::uint32_t allowedTypes;
    bool readOnly;
    bool writeOnly;
    std::int32_t minIndex;
    std::int32_t maxIndex;
    std::int32_t maxRead;
    std::int32_t maxWrite;
};

// Type codes and masks written as plain numbers, independent of the table.
constexpr RowCase kRows[] = {
    // family    name        natural allowed    ro     wo     min max     read    write
    {"Brenit", "P", 5, 0x10, true, false, 1, 2, kNone, kNone},
    {"Dulf", "WL", 4, 0x8, false, false, 0, 0, 0, 0},
    {"Olvar", "A9", 4, 0x8, true, false, 0, 0, kNone, kNone},
    {"Olvar", "T1", 23, 0x400048, false, false, 0, 0, kNone, kNone},
    {"Fendra", "T8", 4, 0x8, false, false, 0, 0, kNone, kNone},
    {"Casmo", "DC", 4, 0x8, false, false, 0, 0, kNone, kNone},
    {"Olvar", "N5", 2, 0x200, false, false, 0, 16383, kNone, kNone},
    {"Brenit", "EH", 3, 0x4, true, false, 0, 0, kNone, kNone},
    {"Sarnel", "B4", 4, 0x8, false, false, 0, 0, kNone, kNone},
    {"Dulf", "EF", 1, 0x1, false, true, 0, 0, kNone, kNone},
    {"Dulf", "W1", 2, 0x10, true, false, 0, 0, kNone, kNone},
    {"Dulf", "W56", 2, 0x2, true, false, 0, 0, kNone, kNone},
    {"Dulf", "W61", 2, 0x2200, true, false, 0, 0, kNone, kNone},
    {"Harnok", "W8", 2, 0x2, true, false, 0, 0, kNone, kNone},
    {"Casmo", "VD", 3, 0x4, false, true, 0, 0, kNone, kNone},
    {"Fendra", "VB", 8, 0x80, true, false, 0, 0, kNone, kNone},
    {"Fendra", "AC", 3, 0x24, true, false, 0, 2, kNone, kNone},
    {"Olvar", "DB_MS", 2, 0x200, true, false, 1, 10, kNone, kNone},
    {"Olvar", "VCS_P", 6, 0x20, false, false, 0, 0, 0, 0},
    {"Emvar", "JQ14#2D", 5, 0x1010, true, false, 0, 0, 1, 1},
    {"Emvar", "JQ15#3O", 5, 0x1010, false, false, 0, 0, 1, 1},
    {"Gostel", "RET_MEM", 5, 0x3ffffff, false, false, 0, 16383, 16384, 16384},
    {"Harnok", "NFC", 5, 0x1671e71, false, false, 0, 16383, 4096, 4096},
    {"Harnok", "Uuid", 2, 0x200, true, false, 0, 16, kNone, kNone},
    {"Istra", "TMP", 4, 0x8, true, false, 0, 0, kNone, kNone},
    {"Jaskel", "ACD", 8, 0x80080, true, false, 0, 2, kNone, kNone},
    {"Kaltis", "GI_in24", 1, 0x1, true, false, 0, 0, kNone, kNone},
    {"Kaltis", "GO_out1", 1, 0x1, false, false, 0, 0, kNone, kNone},
    {"Mirtel", "XVS", 4, 0x8, true, false, 0, 0, 0, 0},
    {"Mirtel", "XVR", 1, 0x1, false, true, 0, 0, 0, 0},
    {"Abrin", "MI", 2, 0x200, true, false, 0, 15, 16, 16},
    {"Cadrel", "MY", 4, 0x8, false, false, 0, 0, kNone, kNone},
    {"Dormic", "GNSS_SP", 9, 0x100, true, false, 0, 0, 0, 0},
    {"Lumbo", "MO", 2, 0x2200, true, false, 0, 79, 80, 80},
    {"Lumbo", "MX", 7, 0x40040, true, false, 0, 7, 8, 8},
    {"Wendol", "MX", 7, 0x40040, true, false, 0, 7, 8, 8},
    {"Pellox", "MX", 7, 0x40040, true, false, 0, 1, 8, 8},
    {"Abrin", "MX", 7, 0x40040, true, false, 0, 1, 8, 8},
    {"Cadrel", "MX", 7, 0x40040, true, false, 0, 1, 8, 8},
    {"Dormic", "MX", 7, 0x40040, true, false, 0, 1, 8, 8},
    {"Nosk", "NoskL4", 5, 0x10, false, false, 0, 0, kNone, kNone},
    {"Becko", "WIFI_MO", 2, 0x1, false, false, 0, 0, kNone, kNone},
    {"Farnel", "WIFI_PW", 2, 0x200, false, true, 0, 63, kNone, kNone},
    {"Elvon", "WIFI_LT", 2, 0x200, true, false, 0, 16383, kNone, kNone},
    {"Sarnel", "DI3", 2, 0x200, true, false, 0, 3, kNone, kNone},
    {"Yoss", "LED1", 7, 0x40000, false, false, 0, 7, 8, 8},
    {"Tobric", "NFC_PRES", 2, 0x1, true, false, 0, 0, 0, 0},
    {"Tobric", "NFC_UID", 2, 0x200, true, false, 0, 0, kNone, 0},
    {"Tobric", "NFC_WUID", 2, 0x200, false, false, 0, 16777215, kNone, kNone},
    {"Hesket", "K7_PO", 6, 0x20, true, false, 1, 2, kNone, kNone},
    {"Hesket", "K7_TVR", 2, 0x200, true, false, 0, 0, 6, kNone},
    {"Elvon", "K7_UID", 2, 0x200, true, false, 0, 0, 20, kNone},
    {"Elvon", "K7_DOP", 2, 0x1000, false, false, 0, 3, kNone, kNone},
    {"Elvon", "K7_SIN", 2, 0x1, true, false, 0, 0, kNone, kNone},
    {"Hesket", "K7_SCU", 2, 0x1, true, false, 0, 0, kNone, kNone},
    {"Gurnit", "LS", 4, 0x8, true, false, 0, 0, 0, 0},
    {"Farnel", "SYS_COUNTRY", 2, 0x200, true, false, 0, 8, kNone, kNone},
};

// Each row must be found in its own family and then match on every listed attribute. SCOPED_TRACE
// names the family and entry in any failure. ASSERT_NE ends the whole test at the first missing
// entry rather than just skipping that row.
TEST(Catalogue, RowsCarryTheirAttributes) {
    const Catalogue& catalogue = SharedCatalogue();
    for (const RowCase& c : kRows) {
        SCOPED_TRACE(std::string(c.family) + " " + c.name);
        const MemoryType* entry = catalogue.FindModelMemoryType(c.family, c.name);
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->name, c.name);
        EXPECT_EQ(entry->naturalType, c.naturalType);
        EXPECT_EQ(entry->allowedTypes, c.allowedTypes);
        EXPECT_EQ(entry->readOnly, c.readOnly);
        EXPECT_EQ(entry->writeOnly, c.writeOnly);
        EXPECT_EQ(entry->minIndex, c.minIndex);
        EXPECT_EQ(entry->maxIndex, c.maxIndex);
        EXPECT_EQ(entry->maxReadElements, c.maxRead);
        EXPECT_EQ(entry->maxWriteElements, c.maxWrite);
    }
}

// Holds for every entry of every family. The swap, bit-access, groupable and customTransform flags
// are never set, no entry is both read-only and write-only, and minIndex never exceeds maxIndex,
// so every index range holds at least one index.
TEST(Catalogue, FlagsOutsideTheRowsStayFalseEverywhere) {
    for (const ModelFamily& family : SharedCatalogue().Families()) {
        for (const MemoryType& entry : family.memoryTypes) {
            SCOPED_TRACE(family.name + " " + entry.name);
            EXPECT_FALSE(entry.deviceSwap2 || entry.deviceSwap4 || entry.deviceSwap8);
            EXPECT_FALSE(entry.bitWrites || entry.bitReads);
            EXPECT_FALSE(entry.groupable || entry.customTransform);
            EXPECT_FALSE(entry.readOnly && entry.writeOnly);
            EXPECT_LE(entry.minIndex, entry.maxIndex);
        }
    }
}

// These entries have natural type 2 but allow only mask 0x1. Other natural-type-2 rows, such as N5
// or Uuid, allow 0x200, so this test pins the exceptions.
TEST(Catalogue, NaturalByteWithBooleanAllowedOnly) {
    const char* const cases[][2] = {
        {"Zelk", "WIFI_MO"}, {"Abrin", "ML"},      {"Tobric", "NFC_PRES"}, {"Cadrel", "GNSS_EN"}, {"Dormic", "GNSS_ST"},
        {"Elvon", "K7_SEM"}, {"Farnel", "K7_SEN"}, {"Hesket", "K7_SCU"},   {"Elvon", "K7_SIN"},
    };
    for (const auto& c : cases) {
        const MemoryType* entry = SharedCatalogue().FindModelMemoryType(c[0], c[1]);
        ASSERT_NE(entry, nullptr) << c[1];
        EXPECT_EQ(entry->naturalType, 2) << c[1];
        EXPECT_EQ(entry->allowedTypes, 0x1U) << c[1];
    }
}

// FindFamily matches the name whole and case-sensitively. Every miss, whether a case variant, a
// trailing blank, an empty string or a digit, returns the first family, Olvar, rather than null.
TEST(Catalogue, FindFamilyFallsBackToTheFirstFamily) {
    const Catalogue& catalogue = SharedCatalogue();
    EXPECT_EQ(catalogue.FindFamily("Kaltis")->name, "Kaltis");
    EXPECT_EQ(catalogue.FindFamily("Jaskel")->name, "Jaskel");
    for (const char* unknown : {"olvar", "OLVAR", "Kaltis ", "", "1"}) {
        const ModelFamily* family = catalogue.FindFamily(unknown);
        ASSERT_NE(family, nullptr) << unknown;
        EXPECT_EQ(family->name, "Olvar") << unknown;
    }
    // A default-constructed Catalogue has no families, so there is no first family to fall back on
    // and the lookup yields nullptr.
    EXPECT_EQ(Catalogue().FindFamily("Olvar"), nullptr);
}

// Unlike FindFamily, an unknown or wrongly cased family name gives nullptr here, and the entry
// name must match whole and by case.
TEST(Catalogue, FindModelMemoryTypeHasNoFallback) {
    const Catalogue& catalogue = SharedCatalogue();
    EXPECT_NE(catalogue.FindModelMemoryType("Olvar", "T1"), nullptr);
    EXPECT_EQ(catalogue.FindModelMemoryType("olvar", "T1"), nullptr);
    EXPECT_EQ(catalogue.FindModelMemoryType("", "T1"), nullptr);
    // P belongs to Brenit and Dulf only.
    EXPECT_NE(catalogue.FindModelMemoryType("Dulf", "P"), nullptr);
    // The family decides the lookup: a name present in other families is still missing from Olvar.
    EXPECT_EQ(catalogue.FindModelMemoryType("Olvar", "P"), nullptr);
    // Names are case-sensitive and whole.
    EXPECT_EQ(catalogue.FindModelMemoryType("Olvar", "t1"), nullptr);
    // A prefix of an existing name ("GI_in") and a number past the last one ("GI_in25", "W69") are
    // both misses.
    EXPECT_EQ(catalogue.FindModelMemoryType("Kaltis", "GI_in"), nullptr);
    EXPECT_EQ(catalogue.FindModelMemoryType("Kaltis", "GI_in25"), nullptr);
    EXPECT_EQ(catalogue.FindModelMemoryType("Dulf", "W69"), nullptr);
}

// A second entry with the same name is refused with false, and the first one stays as it was: the
// family keeps one entry and its maxIndex is still 3, not 9.
TEST(Catalogue, AddMemoryTypeRefusesADuplicateName) {
    ModelFamily family;
    MemoryType first;
    first.name = "X";
    first.maxIndex = 3;
    MemoryType second = first;
    second.maxIndex = 9;
    EXPECT_TRUE(family.AddMemoryType(first));
    EXPECT_FALSE(family.AddMemoryType(second));
    ASSERT_EQ(family.memoryTypes.size(), 1U);
    EXPECT_EQ(family.FindMemoryType("X")->maxIndex, 3);
}

// SharedCatalogue returns the same object on each call, as the address comparison shows. A fresh
// BuildCatalogue must agree with it in family count and in the size of each family.
TEST(Catalogue, SharedInstanceMatchesAFreshBuild) {
    const Catalogue& shared = SharedCatalogue();
    EXPECT_EQ(&shared, &SharedCatalogue());
    const Catalogue fresh = BuildCatalogue();
    ASSERT_EQ(fresh.Families().size(), shared.Families().size());
    for (std::size_t i = 0; i < fresh.Families().size(); ++i) {
        EXPECT_EQ(fresh.Families()[i].memoryTypes.size(), shared.Families()[i].memoryTypes.size());
    }
}

}  // namespace
}  // namespace tavo
