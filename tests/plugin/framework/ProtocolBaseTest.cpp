// ProtocolBase and ProtgenProtocol defaults: error state, tag list, instance
// name, refusals, stamped reads and the specification fields.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "FakeTag.h"
#include "framework/ProtgenProtocol.h"
#include "framework/ProtocolBase.h"
#include "hostlink/BoundaryHandle.h"
#include "hostlink/DestroyObject.h"
#include "tags/TimeStamp.h"

namespace tavo {
namespace {

using testing::FakeTag;

// Keeps every ProtocolBase default; NewTag rejects the specification "bad".
// Reads succeed unless `readsFail` is set.
class BaseProtocol final : public ProtocolBase {
public:
    // The counter is handed to every FakeTag that NewTag makes, so tests can count how many tags
    // were destroyed. Null means nobody counts.
    explicit BaseProtocol(int* tagsDestroyed = nullptr) : tagsDestroyed_(tagsDestroyed) {}
    ~BaseProtocol() = default;

    void* Destroy(unsigned flags) override { return DestroyObject(this, flags); }
    const char* GetName() override { return "BaseProtocol"; }
    std::int32_t GetVersion() override { return 100; }
    bool Configure(const char*) override { return true; }
    bool CanShareRequest(ITag*, ITag*, bool) override { return false; }
    bool WriteTag(ITag*, const void*) override { return false; }
    bool ReadRawBytes(ITag*, void*, std::int32_t) override { return !readsFail; }
    const char* GetProtocolName() override { return "BASE"; }
    std::int32_t GetProtocolVersion() override { return 1; }
    std::int32_t GetProtocolSubtype() override { return 0; }
    const char* GetDescription() override { return "base"; }
    std::int32_t GetTagGroup(ITag*) override { return -1; }
    std::int32_t GetMaxTime(std::int32_t) override { return 0; }

    // "bad" records a tag-URI error and returns null. Every other specification gets a fresh heap
    // FakeTag, which only becomes protocol-owned when it arrives through CreateTag.
    ITag* NewTag(const char* specification) override {
        if (std::string(specification) == "bad") {
            SetTagUriError(specification, "rejected");
            return nullptr;
        }
        return new FakeTag(specification, tagsDestroyed_);
    }
    // All four read entry points follow readsFail, so the stamped-read tests can make the
    // underlying read fail or succeed.
    bool ReadTag(ITag*, void*) override { return !readsFail; }
    bool ReadTags(ITag**, std::int32_t, void*) override { return !readsFail; }
    bool ReadBits(ITag*, void*, std::int32_t) override { return !readsFail; }

    bool readsFail = false;

private:
    int* tagsDestroyed_;
};

// Keeps every ProtgenProtocol default.
class GenericProtocol final : public ProtgenProtocol {
public:
    ~GenericProtocol() = default;
    void* Destroy(unsigned flags) override { return DestroyObject(this, flags); }
    const char* GetName() override { return "GenericProtocol"; }
    std::int32_t GetVersion() override { return 100; }
    bool Configure(const char*) override { return true; }
    const char* GetProtocolName() override { return "GENERIC"; }
    std::int32_t GetProtocolVersion() override { return 1; }
    std::int32_t GetProtocolSubtype() override { return 0; }
    const char* GetDescription() override { return "generic"; }
    ITag* NewTag(const char*) override { return nullptr; }
    std::int32_t GetMaxTime(std::int32_t) override { return 0; }
    bool WriteElements(ITag*, std::int32_t, const void*, std::int32_t) override { return false; }
    bool ReadElements(ITag*, std::int32_t, void*, std::int32_t) override { return false; }
};

// A new object reports code 1 with empty text; the later tests compare against this starting
// point.
TEST(ProtocolBase, FreshObjectHasNothingRecorded) {
    BaseProtocol protocol;
    EXPECT_EQ(protocol.GetLastErrorCode(), 1);
    EXPECT_STREQ(protocol.GetLastErrorText(), "");
    EXPECT_TRUE(protocol.Tags().empty());
}

struct RefusalCase {
    const char* slot;
    // Each lambda turns its call's result into "was refused", whether the slot returns bool or a
    // pointer.
    std::function<bool(GenericProtocol&)> call;  // true when the result was false/null
    std::int32_t code;
    const char* text;
};

TEST(ProtocolBase, RefusalsRecordTheirCodeAndText) {
    const std::vector<RefusalCase> cases = {
        {"ReadObject", [](GenericProtocol& p) { return !p.ReadObject(nullptr, nullptr); }, -1,
         "read object not supported"},
        {"WriteObject", [](GenericProtocol& p) { return !p.WriteObject(nullptr, nullptr); }, -1,
         "write object not supported"},
        {"EventChannel56", [](GenericProtocol& p) { return p.EventChannel56(nullptr) == nullptr; }, -1,
         "protocol does not support event channel"},
        {"EventChannel57", [](GenericProtocol& p) { return p.EventChannel57(nullptr) == nullptr; }, -1,
         "protocol does not support event channel"},
        {"EventChannel59", [](GenericProtocol& p) { return !p.EventChannel59(nullptr, nullptr); }, -1,
         "protocol does not support event channel"},
        {"EventChannel60", [](GenericProtocol& p) { return !p.EventChannel60(nullptr, nullptr); }, -1,
         "protocol does not support event channel"},
        {"Alarms63", [](GenericProtocol& p) { return p.Alarms63(nullptr) == nullptr; }, -1,
         "protocol does not support alarms"},
        {"Trends67", [](GenericProtocol& p) { return p.Trends67(nullptr) == nullptr; }, -1,
         "protocol does not support trends"},
        {"WriteBitsRaw", [](GenericProtocol& p) { return !p.WriteBitsRaw(nullptr, 0, nullptr, 1); }, -1,
         "Writing bits not supported"},
        {"ReadBitsRaw", [](GenericProtocol& p) { return !p.ReadBitsRaw(nullptr, 0, nullptr, 1); }, -1,
         "Reading bits not supported"},
        {"ReadDatagram", [](GenericProtocol& p) { return !p.ReadDatagram(nullptr, 0, nullptr, nullptr); }, -1,
         "Reading datagram not supported"},
    };
    // Each case gets a fresh protocol that already holds error 7 "earlier". This proves the
    // refusal overwrites both the code and the text instead of leaving the earlier ones.
    for (const RefusalCase& c : cases) {
        GenericProtocol protocol;
        protocol.SetError(7, "earlier");
        EXPECT_TRUE(c.call(protocol)) << c.slot;
        EXPECT_EQ(protocol.GetLastErrorCode(), c.code) << c.slot;
        EXPECT_STREQ(protocol.GetLastErrorText(), c.text) << c.slot;
    }
}

// WriteBlock records -3. A following successful ReadTag does not clear it, so success never resets
// the error state.
TEST(ProtocolBase, WriteBlockRefusalOutlivesALaterSuccess) {
    BaseProtocol protocol;
    FakeTag tag("t", nullptr);
    std::uint8_t data[4] = {};
    EXPECT_FALSE(protocol.WriteBlock(&tag, data, 4));
    EXPECT_TRUE(protocol.ReadTag(&tag, data));
    EXPECT_EQ(protocol.GetLastErrorCode(), -3);
    EXPECT_STREQ(protocol.GetLastErrorText(), "Optimized writing not supported");
}

// The error is preset to -6. Every call below returns a default value, and the final checks show
// none of them touched the recorded code or text.
TEST(ProtocolBase, PlainAnswersLeaveTheErrorStateAlone) {
    BaseProtocol protocol;
    FakeTag a("a", nullptr);
    FakeTag b("b", nullptr);
    protocol.SetError(-6, "kept");
    EXPECT_FALSE(protocol.CanGroupTogether(&a, &b));
    EXPECT_FALSE(protocol.Extension34());
    EXPECT_EQ(protocol.Extension35(nullptr), 0);
    EXPECT_FALSE(protocol.Extension48(nullptr, nullptr, nullptr, nullptr));
    EXPECT_EQ(protocol.Extension53(), 0);
    protocol.Extension58(nullptr);
    EXPECT_EQ(protocol.Extension69(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    EXPECT_FALSE(protocol.Control(ControlCode::DeviceServices, nullptr));
    EXPECT_EQ(protocol.GetMaxGroupTags(&a), 0);
    EXPECT_EQ(protocol.GetMaxPreReadElements(&a), 16777215);
    EXPECT_EQ(protocol.GetXmlDescription(), nullptr);
    EXPECT_EQ(protocol.GetLastErrorCode(), -6);
    EXPECT_STREQ(protocol.GetLastErrorText(), "kept");
}

// SetTagUriError builds "Tag URI error: <specification> - <text>" with code -1, and CreateTag does
// not list the null result.
TEST(ProtocolBase, SetTagUriErrorJoinsSpecificationAndTagError) {
    BaseProtocol protocol;
    EXPECT_EQ(protocol.CreateTag("bad"), nullptr);
    EXPECT_EQ(protocol.GetLastErrorCode(), -1);
    EXPECT_STREQ(protocol.GetLastErrorText(), "Tag URI error: bad - rejected");
    EXPECT_TRUE(protocol.Tags().empty());
}

// CreateTag appends each new tag to the list in creation order, and a rejected specification
// leaves the list unchanged.
TEST(ProtocolBase, TagListOwnsCreatedTags) {
    int destroyed = 0;
    BaseProtocol protocol(&destroyed);
    ITag* first = protocol.CreateTag("first");
    ITag* second = protocol.CreateTag("second");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(protocol.Tags(), (std::list<ITag*>{first, second}));

    EXPECT_EQ(protocol.CreateTag("bad"), nullptr);
    EXPECT_EQ(protocol.Tags().size(), 2u);

    // A tag the protocol does not list is still destroyed; the list stays.
    protocol.DeleteTag(protocol.NewTag("unlisted"));
    // DeleteTag destroys a tag even when it is not listed, leaving the two listed tags alone.
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(protocol.Tags().size(), 2u);

    protocol.DeleteTag(first);
    EXPECT_EQ(destroyed, 2);
    EXPECT_EQ(protocol.Tags(), (std::list<ITag*>{second}));
    // A null tag is accepted and destroys nothing. The count later rises from 2 to 4 only through
    // second and third.
    protocol.DeleteTag(nullptr);

    protocol.CreateTag("third");
    // DeleteAllTags destroys "second" and "third" and empties the list: 2 + 2 = 4.
    protocol.DeleteAllTags();
    EXPECT_EQ(destroyed, 4);
    EXPECT_TRUE(protocol.Tags().empty());

    protocol.DeleteTag(protocol.CreateTag("fourth"));
    EXPECT_EQ(destroyed, 5);
}

// Deleting d and then b leaves a, c, e. f is appended after e; deleting e leaves a, c, f. Three
// tags were destroyed: d, b and e.
TEST(ProtocolBase, DeletingTagsKeepsTheOthersInCreationOrder) {
    int destroyed = 0;
    BaseProtocol protocol(&destroyed);
    std::vector<ITag*> tags;
    for (const char* name : {"a", "b", "c", "d", "e"}) {
        tags.push_back(protocol.CreateTag(name));
    }
    protocol.DeleteTag(tags[3]);
    protocol.DeleteTag(tags[1]);
    EXPECT_EQ(protocol.Tags(), (std::list<ITag*>{tags[0], tags[2], tags[4]}));
    ITag* again = protocol.CreateTag("f");
    protocol.DeleteTag(tags[4]);
    EXPECT_EQ(protocol.Tags(), (std::list<ITag*>{tags[0], tags[2], again}));
    EXPECT_EQ(destroyed, 3);
}

// When the handle leaves scope it destroys the protocol, which destroys its three listed tags. The
// tag made by NewTag survives until the caller frees it, which raises the count to 4.
TEST(ProtocolBase, DestroyingTheProtocolDestroysListedTagsOnly) {
    int destroyed = 0;
    ITag* kept = nullptr;
    {
        BoundaryHandle<BaseProtocol> protocol(new BaseProtocol(&destroyed));
        protocol->CreateTag("one");
        protocol->CreateTag("two");
        protocol->CreateTag("three");
        kept = protocol->NewTag("owned by the caller");
    }
    EXPECT_EQ(destroyed, 3);
    kept->Destroy(kDestroyFree);
    EXPECT_EQ(destroyed, 4);
}

// An empty instance name falls back to the protocol name, and the alias is the protocol name here
// as well.
TEST(ProtocolBase, InstanceNameFallsBackToTheProtocolName) {
    BaseProtocol protocol;
    EXPECT_STREQ(protocol.GetInstanceName(), "BASE");
    protocol.SetInstanceName("Panel A");
    EXPECT_STREQ(protocol.GetInstanceName(), "Panel A");
    protocol.SetInstanceName("");
    EXPECT_STREQ(protocol.GetInstanceName(), "BASE");
    EXPECT_STREQ(protocol.GetProtocolAlias(), "BASE");
}

// Matching is exact and case-sensitive: "iprotocol", "IProtocol8", the empty name and the concrete
// class name all give null. Only GenericProtocol answers "ProtgenProtocol".
TEST(ProtocolBase, QueryInterfaceLists) {
    BaseProtocol base;
    GenericProtocol generic;
    for (const char* name : {"ProtocolBase", "IProtocol7", "IProtocol6", "IProtocol5", "IProtocol4", "IProtocol3",
                             "IProtocol2", "IProtocol"}) {
        EXPECT_EQ(base.QueryInterface(name), &base) << name;
        EXPECT_EQ(generic.QueryInterface(name), &generic) << name;
    }
    EXPECT_EQ(base.QueryInterface("ProtgenProtocol"), nullptr);
    EXPECT_EQ(generic.QueryInterface("ProtgenProtocol"), &generic);
    for (const char* name : {"IInterface", "iprotocol", "IProtocol8", "", "BaseProtocol"}) {
        EXPECT_EQ(base.QueryInterface(name), nullptr) << name;
        EXPECT_EQ(generic.QueryInterface(name), nullptr) << name;
    }
}

// Failed reads leave the time at 0x1234. Successful reads store a time that lies between the clock
// readings taken before and after the call.
TEST(ProtocolBase, StampedReadsStampOnlyOnSuccess) {
    BaseProtocol protocol;
    FakeTag tag("t", nullptr);
    std::uint8_t value[8] = {};
    constexpr TimeStampMs kUntouched = 0x1234;

    protocol.readsFail = true;
    TimeStampMs time = kUntouched;
    EXPECT_FALSE(protocol.ReadTagStamped(&tag, value, &time));
    EXPECT_FALSE(protocol.ReadRawBytesStamped(&tag, value, 1, &time));
    EXPECT_FALSE(protocol.ReadBitsStamped(&tag, value, 1, &time));
    EXPECT_EQ(time, kUntouched);

    protocol.readsFail = false;
    const TimeStampMs before = CurrentTimeMs();
    EXPECT_TRUE(protocol.ReadTagStamped(&tag, value, &time));
    EXPECT_GE(time, before);
    EXPECT_LE(time, CurrentTimeMs());
    time = kUntouched;
    EXPECT_TRUE(protocol.ReadRawBytesStamped(&tag, value, 1, &time));
    EXPECT_GE(time, before);
    time = kUntouched;
    EXPECT_TRUE(protocol.ReadBitsStamped(&tag, value, 1, &time));
    EXPECT_GE(time, before);
}

// times[3] holds 99 past the tag count, so its survival shows only three slots are written; all
// three get the same time.
TEST(ProtocolBase, ReadTagsStampedStoresOneTimeForAllTags) {
    BaseProtocol protocol;
    FakeTag a("a", nullptr), b("b", nullptr), c("c", nullptr);
    ITag* tags[] = {&a, &b, &c};
    std::uint8_t values[3] = {};
    std::int32_t results[3] = {0, 0, 0};
    TimeStampMs times[4] = {0, 0, 0, 99};

    EXPECT_TRUE(protocol.ReadTagsStamped(tags, 3, values, results, times));
    EXPECT_EQ(results[0], 1);
    EXPECT_EQ(results[2], 1);
    EXPECT_NE(times[0], 0u);
    EXPECT_EQ(times[1], times[0]);
    EXPECT_EQ(times[2], times[0]);
    EXPECT_EQ(times[3], 99u);

    protocol.readsFail = true;
    TimeStampMs untouched[3] = {5, 5, 5};
    EXPECT_FALSE(protocol.ReadTagsStamped(tags, 3, values, results, untouched));
    EXPECT_EQ(untouched[0], 5u);
}

// By default no fields are declared: index 0 has no name and a lookup by name gives -1.
TEST(ProtocolBase, EmptySpecFieldList) {
    BaseProtocol protocol;
    EXPECT_EQ(protocol.GetSpecFieldCount(), 0);
    EXPECT_EQ(protocol.GetSpecFieldName(0), nullptr);
    EXPECT_EQ(protocol.FindSpecField("datatype"), -1);
}

// Fields are separated by '?'. Field 1 of "a?bc?d" starts at "bc?d" with length 2, the distance to
// the next '?'. An out-of-range or negative field returns null and leaves the length at -7.
TEST(ProtocolBase, SpecFieldTextWalksTheQuestionMarks) {
    BaseProtocol protocol;
    FakeTag tag("a?bc?d", nullptr);
    struct Case {
        std::int32_t field;
        const char* start;  // null: no such field
        std::int32_t length;
    };
    for (const Case& c :
         {Case{0, "a?bc?d", 1}, Case{1, "bc?d", 2}, Case{2, "d", 1}, Case{3, nullptr, 0}, Case{-1, nullptr, 0}}) {
        std::int32_t length = -7;
        const char* text = protocol.GetSpecFieldText(&tag, c.field, &length);
        if (c.start == nullptr) {
            EXPECT_EQ(text, nullptr) << c.field;
            EXPECT_EQ(length, -7) << c.field;
        } else {
            ASSERT_NE(text, nullptr) << c.field;
            EXPECT_STREQ(text, c.start);
            EXPECT_EQ(length, c.length) << c.field;
        }
    }
    // An empty specification still has one empty field 0 of length 0, but it has no field 1.
    FakeTag empty("", nullptr);
    std::int32_t length = -7;
    EXPECT_STREQ(protocol.GetSpecFieldText(&empty, 0, &length), "");
    EXPECT_EQ(length, 0);
    EXPECT_EQ(protocol.GetSpecFieldText(&empty, 1, &length), nullptr);
}

}  // namespace
}  // namespace tavo
