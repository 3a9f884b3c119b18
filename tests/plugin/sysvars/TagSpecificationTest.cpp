// Tag_TAVO reading its specification against a catalogue: the error texts
// in the order the fields are checked, and the fields it keeps.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "StandInCatalogue.h"
#include "tags/DataTypes.h"

namespace tavo::test {
namespace {

using Pieces = std::vector<std::string>;

struct SpecCase {
    const char* model;
    const char* specification;
    // The first character alone decides the expected outcome: an empty text means parsing must
    // succeed and ErrorText must then also be empty.
    const char* error;  // empty: accepted
};

// Grouped in the order the parser checks. "D1?7?integer" is bad in two ways and reports only the
// data type, so the data type is checked before the index. Numbers past 32 bits must be refused
// rather than truncated: 4294967296 is 2^32 and would wrap to 0, 0x100000005 would wrap to 5.
// Model "1" and "olvar" match no family by exact name, and the family used in their place has no
// D1, so they fail on the memory type rather than on the model.
const SpecCase kSpecCases[] = {
    // Field count and empty fields.
    {"Olvar", "D1?0", "there must be 3 tag specification fields"},
    {"Olvar", "D1?0?int?x", "there must be 3 tag specification fields"},
    {"Olvar", "", "there must be 3 tag specification fields"},
    {"Olvar", "?0?int", "memType field missing"},
    {"Olvar", "  ?0?int", "memType field missing"},
    {"Olvar", "??", "memType field missing"},
    {"Olvar", "D1??int", "subIndex field missing"},
    {"Olvar", "D1?0?", "not allowed icom type"},  // read as unsignedByte
    // Memory types: exact names in the configured family only.
    {"Olvar", "d1?0?int", "Can't access memory type"},
    {"Olvar", "XX?0?int", "Can't access memory type"},
    {"Olvar", "RET_MEM?0?int", "Can't access memory type"},
    {"1", "D1?0?int", "Can't access memory type"},  // unconfigured: the fallback family has no name match
    {"olvar", "D1?0?int", "Can't access memory type"},
    // Data types.
    {"Olvar", "D1?0?integer", "integer: data type unknown"},
    {"Olvar", "D1?0?int(swap2", "int(swap2: data type unknown"},
    {"Olvar", "D1?0? int(swap2 ", "int(swap2: data type unknown"},
    {"Gostel", "RET_MEM?0?string-", "string-: data type unknown"},
    {"Gostel", "RET_MEM?0?string-x", "string-x: data type unknown"},
    {"Gostel", "RET_MEM?0?byte--3", "byte--3: data type unknown"},
    {"Gostel", "RET_MEM?0?int-536870912", "int-536870912: data type unknown"},
    // The data type is checked before the address.
    {"Olvar", "D1?7?integer", "integer: data type unknown"},
    // Index range.
    {"Olvar", "D1?1?int", "Index out of range"},
    {"Olvar", "D1?-1?int", "Index out of range"},
    {"Gostel", "RET_MEM?16384?byte", "Index out of range"},
    {"Gostel", "RET_MEM?16383?byte", ""},
    {"Gostel", "RET_MEM?4294967296?byte", "Index out of range"},   // would wrap to 0
    {"Gostel", "RET_MEM?0x100000005?byte", "Index out of range"},  // would wrap to 5
    {"Gostel", "RET_MEM?-4294967295?byte", "Index out of range"},  // would wrap to 1
    // Subindex.
    {"Olvar", "T1?0.1?int", ""},
    {"Olvar", "T1?0.2?int", "Subindex invalid"},
    {"Olvar", "T1?0.-1?int", "Subindex invalid"},
    {"Olvar", "T1?0.0?uint64", ""},
    {"Olvar", "T1?0.1?uint64", "Subindex invalid"},
    {"Gostel", "RET_MEM?10.7?boolean", ""},
    {"Gostel", "RET_MEM?10.8?boolean", "Subindex invalid"},
    {"Gostel", "RET_MEM?0.1?byte", "Subindex invalid"},
    {"Gostel", "RET_MEM?0.4294967296?byte", "Subindex invalid"},      // would wrap to 0
    {"Gostel", "RET_MEM?10.4294967299?boolean", "Subindex invalid"},  // would wrap to 3
    {"Test", "OBJ?0.1?object", "Subindex invalid"},                   // element size 0: no elements to select
    {"Test", "OBJ?0.0?object", ""},
    {"Gostel", "RET_MEM?0.1?object", "Subindex invalid"},
    {"Gostel", "RET_MEM?0?object", "not allowed icom type"},
    // Allowed types and natural type.
    {"Olvar", "D1?0?unsignedInt", "not allowed icom type"},
    {"Ilvet", "LED1?0?unsignedInt", "not allowed icom type"},
    {"Test", "NOSIZE?0?string-4", "invalid natural data type for this memory type"},
    // Accepted texts.
    {"Olvar", "D1?0?int", ""},
    {"Olvar", " \tD1 ? 0 \t? int ", ""},
    {"Gostel", "RET_MEM?5?int(foo)", ""},
    {"Gostel", "RET_MEM?5?int()x", ""},
    {"Ilvet", "LED1?2?unsignedInt-4", ""},
    {"Jorm", "WIFI_PW?0?string-64", ""},
    {"Jorm", "GI_in1?0?boolean", ""},
};

// Each case checks the returned flag and the exact error text. Accepted cases therefore also prove
// that no error text is left over from a check that passed.
TEST(TagsSpecification, ErrorTextsInTheOrderTheyAreChecked) {
    for (const SpecCase& c : kSpecCases) {
        SCOPED_TRACE(std::string(c.model) + " | " + c.specification);
        ParsedTag parsed = Parse(c.model, c.specification);
        // This keeps the flag and the text consistent: a parse that returns true with an error
        // text fails here.
        EXPECT_EQ(parsed.parsed, c.error[0] == '\0');
        EXPECT_EQ(parsed.tag->ErrorText(), c.error);
    }
}

// With every family removed, not even a fallback family exists. The parser then stops with "Can't
// access model", although the specification "D1?0?int" is valid for Olvar.
TEST(TagsSpecification, EmptyCatalogueHasNoModel) {
    StandInCatalogue empty;
    empty.families_.clear();
    Tag_TAVO tag("D1?0?int");
    EXPECT_FALSE(tag.ParseSpecification(empty, "Olvar"));
    EXPECT_EQ(tag.ErrorText(), "Can't access model");
}

// Values kept after a successful parse. The index is read like C integer literals: "0x10" gives
// 16, "010" gives 8 as octal, and "12abc" gives 12 with the rest ignored. "abc" gives 0. Modifiers
// are split on commas and trimmed, so "(swap2, neg)" gives two entries, and "()x" gives one empty
// modifier. An empty data type gives unsignedByte.
TEST(TagsSpecification, ParsedFields) {
    struct Case {
        const char* model;
        const char* specification;
        std::int32_t index;
        std::int32_t subindex;
        std::int32_t dataType;
        Pieces modifiers;
    };
    const Case kCases[] = {
        {"Olvar", "D1?0?int", 0, 0, kTypeInt, {}},
        {"Gostel", "RET_MEM?10.3?boolean", 10, 3, kTypeBoolean, {}},
        {"Gostel", "RET_MEM? 0x10 ?unsignedShort(swap2, neg)", 16, 0, kTypeUnsignedShort, {"swap2", "neg"}},
        {"Gostel", "RET_MEM?0x10?byte", 16, 0, kTypeByte, {}},
        {"Gostel", "RET_MEM?010?byte", 8, 0, kTypeByte, {}},
        {"Gostel", "RET_MEM?12abc?byte", 12, 0, kTypeByte, {}},
        {"Gostel", "RET_MEM?abc?byte", 0, 0, kTypeByte, {}},
        {"Gostel", "RET_MEM?1.0x7?boolean", 1, 7, kTypeBoolean, {}},
        {"Gostel", "RET_MEM?5?int()x", 5, 0, kTypeInt, {""}},
        {"Gostel", "RET_MEM?5?", 5, 0, kTypeUnsignedByte, {}},
        {"Olvar", "T1?0.1?int", 0, 1, kTypeInt, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.specification);
        ParsedTag parsed = Parse(c.model, c.specification);
        // Being inside the test body, a failed ASSERT ends the whole test, so later cases are not
        // run; the message shows the parser's reason.
        ASSERT_TRUE(parsed.parsed) << parsed.tag->ErrorText();
        EXPECT_EQ(parsed.tag->Index(), c.index);
        EXPECT_EQ(parsed.tag->Subindex(), c.subindex);
        EXPECT_EQ(parsed.tag->DataType(), c.dataType);
        EXPECT_EQ(parsed.tag->Modifiers(), c.modifiers);
        // The text is kept exactly as given, including the spaces around " 0x10 ".
        EXPECT_STREQ(parsed.tag->Specification(), c.specification);
        // The tag must point at the same family object that the catalogue's own lookup returns for
        // the model name.
        EXPECT_EQ(parsed.tag->GetModelFamily(), TestCatalogue().FindFamily(c.model));
        ASSERT_NE(parsed.tag->GetMemoryType(), nullptr);
        // No case here sets a group, and every parsed tag reports -1.
        EXPECT_EQ(parsed.tag->Group(), -1);
    }
}

}  // namespace
}  // namespace tavo::test
