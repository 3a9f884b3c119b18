// Tags made by Protocol_TAVO from specification texts, against the real
// catalogue and configuration parser.
#include <gtest/gtest.h>

#include <string>

#include "hostlink/BoundaryHandle.h"
#include "sysvars/Protocol_TAVO.h"
#include "sysvars/Tag_TAVO.h"
#include "tags/DataTypes.h"
#include "tags/TagHelpers.h"

namespace tavo {
namespace {

// Makes a protocol configured with "CfgVer=1 model=<model>". A refused configuration is only a
// non-fatal expectation, so the handle is still returned and the case goes on.
BoundaryHandle<Protocol_TAVO> Configured(const char* model) {
    BoundaryHandle<Protocol_TAVO> protocol(new Protocol_TAVO());
    const std::string configuration = std::string("CfgVer=1 model=") + model;
    EXPECT_TRUE(protocol->Configure(configuration.c_str())) << protocol->GetLastErrorText();
    return protocol;
}

struct NewTagCase {
    // Null makes a protocol that is never given any configuration.
    const char* model;  // null: never configured
    const char* specification;
    // The full last error text, "Tag URI error: <specification> - <parser error>"; on failure the
    // code must be -1.
    const char* lastError;  // empty: a tag is made
};

// The size cases bound RET_MEM at 16384 bytes. An int at 16380 ends at 16384 and fits, at 16381 it
// does not; string-16384 fits only at index 0; boolean-131072 is 131072 bits, 16384 bytes, so
// subindex 1 pushes it past the end. A data type larger than 16384 bytes is refused as unknown
// before any address check: string-16385, boolean-131073, and int-4097, which is 16388 bytes. An
// unknown model and an unconfigured protocol fail the same way as a memory type missing from the
// family.
const NewTagCase kNewTagCases[] = {
    {"Olvar", "D1?0?int", ""},
    {"Olvar", " D1 ? 0 ? int ", ""},
    {"Olvar", "T1?0.1?int", ""},
    {"Olvar", "D1?1?int", "Tag URI error: D1?1?int - Index out of range"},
    {"Olvar", "D1?0", "Tag URI error: D1?0 - there must be 3 tag specification fields"},
    {"Olvar", "?0?int", "Tag URI error: ?0?int - memType field missing"},
    {"Olvar", "D1??int", "Tag URI error: D1??int - subIndex field missing"},
    {"Olvar", "D1?0?", "Tag URI error: D1?0? - not allowed icom type"},
    {"Olvar", "d1?0?int", "Tag URI error: d1?0?int - Can't access memory type"},
    {"Olvar", "D1?0?integer", "Tag URI error: D1?0?integer - integer: data type unknown"},
    {"Olvar", "D1?0?int(swap2", "Tag URI error: D1?0?int(swap2 - int(swap2: data type unknown"},
    {"Olvar", "T1?0.2?int", "Tag URI error: T1?0.2?int - Subindex invalid"},
    {"Olvar", "RET_MEM?0?int", "Tag URI error: RET_MEM?0?int - Can't access memory type"},
    {"Gostel", "RET_MEM?10.7?boolean", ""},
    {"Gostel", "RET_MEM?10.8?boolean", "Tag URI error: RET_MEM?10.8?boolean - Subindex invalid"},
    {"Gostel", "RET_MEM?16384?byte", "Tag URI error: RET_MEM?16384?byte - Index out of range"},
    {"Gostel", "RET_MEM?4294967296?byte", "Tag URI error: RET_MEM?4294967296?byte - Index out of range"},
    {"Gostel", "RET_MEM?0?string-", "Tag URI error: RET_MEM?0?string- - string-: data type unknown"},
    {"Gostel", "RET_MEM?0.1?object", "Tag URI error: RET_MEM?0.1?object - Subindex invalid"},
    {"Gostel", "RET_MEM?5?int(foo)", ""},
    // Device data that cannot exist: past the last index of a ranged memory
    // type, or more than the largest memory of any panel holds.
    {"Gostel", "RET_MEM?16380?int", ""},
    {"Gostel", "RET_MEM?16381?int", "Tag URI error: RET_MEM?16381?int - Index out of range"},
    {"Gostel", "RET_MEM?0?string-16384", ""},
    {"Gostel", "RET_MEM?1?string-16384", "Tag URI error: RET_MEM?1?string-16384 - Index out of range"},
    {"Gostel", "RET_MEM?0?boolean-131072", ""},
    {"Gostel", "RET_MEM?0.1?boolean-131072", "Tag URI error: RET_MEM?0.1?boolean-131072 - Index out of range"},
    {"Gostel", "RET_MEM?16383.7?boolean", ""},
    {"Gostel", "RET_MEM?0?boolean-131073",
     "Tag URI error: RET_MEM?0?boolean-131073 - boolean-131073: data type unknown"},
    {"Gostel", "RET_MEM?0?string-16385", "Tag URI error: RET_MEM?0?string-16385 - string-16385: data type unknown"},
    {"Gostel", "RET_MEM?0?string-2147483647",
     "Tag URI error: RET_MEM?0?string-2147483647 - string-2147483647: data type unknown"},
    {"Gostel", "RET_MEM?0?int-4097", "Tag URI error: RET_MEM?0?int-4097 - int-4097: data type unknown"},
    {"Olvar", "N1?0?string-16384", ""},
    {"Olvar", "N1?0?string-16385", "Tag URI error: N1?0?string-16385 - string-16385: data type unknown"},
    {"Jorm", "WIFI_PW?0?string-65", "Tag URI error: WIFI_PW?0?string-65 - Index out of range"},
    {"Ilvet", "LED1?2?unsignedInt-4", ""},
    {"Jorm", "WIFI_PW?0?string-64", ""},
    {"Jorm", "GI_in1?0?boolean", ""},
    {"Jorm", "D1?0?int", "Tag URI error: D1?0?int - Can't access memory type"},
    {"Unknown", "D1?0?int", "Tag URI error: D1?0?int - Can't access memory type"},
    {nullptr, "D1?0?int", "Tag URI error: D1?0?int - Can't access memory type"},
};

// Each case gets a fresh protocol, so no error text or listed tag carries over from the case
// before.
TEST(TagsProtocolNewTag, MakesTagsOrRecordsTheTagUriError) {
    for (const NewTagCase& c : kNewTagCases) {
        SCOPED_TRACE(std::string(c.model != nullptr ? c.model : "(none)") + " | " + c.specification);
        BoundaryHandle<Protocol_TAVO> protocol =
            c.model != nullptr ? Configured(c.model) : BoundaryHandle<Protocol_TAVO>(new Protocol_TAVO());
        BoundaryHandle<ITag> tag(protocol->NewTag(c.specification));
        if (c.lastError[0] == '\0') {
            // A failed ASSERT here ends the whole test; the message shows why the tag was refused.
            ASSERT_NE(tag, nullptr) << protocol->GetLastErrorText();
            EXPECT_STREQ(tag->Specification(), c.specification);
            EXPECT_TRUE(protocol->Tags().empty());  // NewTag does not list it
        } else {
            EXPECT_EQ(tag, nullptr);
            EXPECT_EQ(protocol->GetLastErrorCode(), -1);
            EXPECT_STREQ(protocol->GetLastErrorText(), c.lastError);
        }
    }
}

// The tag keeps pointers to the configured family and its memory type. It also reports the layout
// it works out from the specification: for index 2 and unsignedInt-4, a byte offset of 8, a size
// of 16 and four elements.
TEST(TagsProtocolNewTag, TagsReferToTheConfiguredFamily) {
    BoundaryHandle<Protocol_TAVO> protocol = Configured("Ilvet");
    BoundaryHandle<ITag> tag(protocol->NewTag("LED1?2?unsignedInt-4"));
    ASSERT_NE(tag, nullptr);
    auto& led = static_cast<Tag_TAVO&>(*tag);
    ASSERT_NE(led.GetModelFamily(), nullptr);
    EXPECT_EQ(led.GetModelFamily()->name, "Ilvet");
    ASSERT_NE(led.GetMemoryType(), nullptr);
    EXPECT_EQ(led.GetMemoryType()->name, "LED1");
    EXPECT_EQ(led.ByteOffset(), 8);
    EXPECT_EQ(led.Size(), 16);
    EXPECT_EQ(ElementCount(led), 4);
    // LED1 is writable, so the tag is not read-only.
    EXPECT_TRUE(led.IsReadOnly() == false);
}

// Only the top-level model is used for tags. The node entry naming Olvar has no effect, so the
// Olvar memory type D1 is refused while Gostel's RET_MEM is accepted.
TEST(TagsProtocolNewTag, NodeModelsPlayNoPart) {
    BoundaryHandle<Protocol_TAVO> protocol(new Protocol_TAVO());
    ASSERT_TRUE(protocol->Configure("CfgVer=1 model=Gostel Node2::model=Olvar"));
    EXPECT_EQ(BoundaryHandle<ITag>(protocol->NewTag("D1?0?int")), nullptr);
    EXPECT_NE(BoundaryHandle<ITag>(protocol->NewTag("RET_MEM?0?int")), nullptr);
}

// Unlike NewTag, CreateTag adds the tag it makes to Tags(). A refused specification returns null
// and leaves the list unchanged.
TEST(TagsProtocolNewTag, CreateTagListsTheTag) {
    BoundaryHandle<Protocol_TAVO> protocol = Configured("Olvar");
    ITag* tag = protocol->CreateTag("D1?0?int");
    ASSERT_NE(tag, nullptr);
    ASSERT_EQ(protocol->Tags().size(), 1u);
    EXPECT_EQ(protocol->Tags().front(), tag);
    EXPECT_EQ(protocol->CreateTag("D1?1?int"), nullptr);
    EXPECT_EQ(protocol->Tags().size(), 1u);
}

}  // namespace
}  // namespace tavo
