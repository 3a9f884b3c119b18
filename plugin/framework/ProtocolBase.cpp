/*
 * Shared base behaviour for every protocol: it answers interface queries from a fixed list of
 * names, owns the tags made through NewTag, and keeps one error state (code, text and a running
 * count) that all refusals write into. Tags enter the list in CreateTag and leave it in DeleteTag
 * or DeleteAllTags, and the destructor clears whatever is left. Most slots return a plain default
 * that a derived protocol overrides. The stamped reads wrap the plain reads and add a time only on
 * success. Specification fields are read by splitting the tag's specification at each '?'.
 */
#include "framework/ProtocolBase.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "framework/InfoText.h"
#include "framework/ServiceConsole.h"
#include "hostlink/BoundaryHandle.h"
#include "hostlink/NameMatch.h"
#include "support/BoundedText.h"
#include "tags/TagHelpers.h"
#include "tags/TimeStamp.h"

namespace tavo {

namespace {

// Tested in this order.
constexpr const char* kFrameworkInterfaceNames[] = {
    "ProtocolBase", "IProtocol7", "IProtocol6", "IProtocol5", "IProtocol4", "IProtocol3", "IProtocol2", "IProtocol",
};

// Default returned by GetMaxPreReadElements for every tag; a protocol that needs another bound
// overrides that slot.
constexpr std::int32_t kMaxPreReadElements = 16777215;

// Holds only the terminating null, so the default field list is empty and GetSpecFieldCount
// returns 0.
constexpr const char* kNoSpecFields[] = {nullptr};

// Room for any fixed error text and most tag specifications.
constexpr std::size_t kErrorTextRoom = 256;

}  // namespace

// Reserving capacity here is what lets SetError keep a cut text when a later allocation fails.
ProtocolBase::ProtocolBase() { lastErrorText_.reserve(kErrorTextRoom); }

// Tags still listed at this point are destroyed here, so the host does not have to delete each one
// first.
ProtocolBase::~ProtocolBase() { DeleteAllTags(); }

IInterface* ProtocolBase::QueryFrameworkInterfaces(const char* name) {
    // Returns this object for any listed name, because every listed interface is served by the
    // same object; an unknown name gives nullptr.
    const bool known = std::any_of(std::begin(kFrameworkInterfaceNames), std::end(kFrameworkInterfaceNames),
                                   [name](const char* candidate) { return NameEquals(name, candidate); });
    return known ? this : nullptr;
}

// Derived classes override this to test their own names before falling back to
// QueryFrameworkInterfaces.
IInterface* ProtocolBase::QueryInterface(const char* name) { return QueryFrameworkInterfaces(name); }

// --- Error state --------------------------------------------------------------

void ProtocolBase::SetError(std::int32_t code, const char* text) noexcept {
    // The counter rises on every record, even one that repeats the last code and text, so
    // Explained can tell that the work recorded something.
    ++errorsRecorded_;
    lastErrorCode_ = code;
    // A null text is stored as an empty one, so GetLastErrorText never returns null.
    AssignText(lastErrorText_, {text != nullptr ? text : ""});
}

bool ProtocolBase::Refuse(const Refusal& refusal) noexcept {
    SetError(refusal.code, refusal.text);
    return false;
}

// Example: specification "x?y" with tag text "bad type" stores code -1 and "Tag URI error: x?y -
// bad type".
void ProtocolBase::SetTagUriError(const char* specification, const char* tagErrorText) noexcept {
    ++errorsRecorded_;
    lastErrorCode_ = kErrorFailed;
    AssignText(lastErrorText_, {kTagUriErrorPrefix, specification != nullptr ? specification : "",
                                kTagUriErrorSeparator, tagErrorText != nullptr ? tagErrorText : ""});
}

std::int32_t ProtocolBase::GetLastErrorCode() { return lastErrorCode_; }

const char* ProtocolBase::GetLastErrorText() { return lastErrorText_.c_str(); }

// --- Tags -----------------------------------------------------------------------

ITag* ProtocolBase::CreateTag(const char* specification) {
    // An allocation failure anywhere inside gives nullptr and code 0 through Shielded.
    return Shielded<ITag*>(nullptr, [&]() -> ITag* {
        BoundaryHandle<ITag> tag(NewTag(specification));
        // A null from NewTag means the specification was refused; nothing is listed, and the null
        // goes back to the caller.
        if (tag != nullptr) {
            tagList_.Add(tag.get());
        }
        // Ownership leaves the handle only after Add has returned, so the caller gets a tag that
        // is already listed.
        return tag.release();
    });
}

// A tag the list does not hold is destroyed all the same.
void ProtocolBase::DeleteTag(ITag* tag) {
    // Deleting null does nothing and records no error.
    if (tag == nullptr) {
        return;
    }
    // Removing the tag before destroying it keeps the list free of a pointer to a freed tag.
    tagList_.Remove(tag);
    tag->Destroy(kDestroyFree);
}

// Also called from the destructor.
void ProtocolBase::DeleteAllTags() { tagList_.DestroyAll(); }

// --- Names, lifecycle, plain answers --------------------------------------------

bool ProtocolBase::Start() { return true; }
bool ProtocolBase::Stop() { return true; }

// Protocols without an alias answer with their protocol name.
const char* ProtocolBase::GetProtocolAlias() { return GetProtocolName(); }

const char* ProtocolBase::GetXmlDescription() { return nullptr; }
bool ProtocolBase::OmitServiceInfo() { return false; }

const char* ProtocolBase::GetInstanceName() {
    // An empty instance name counts as unset, so the protocol name is shown in its place.
    return instanceName_.empty() ? GetProtocolName() : instanceName_.c_str();
}

// When memory runs out the earlier name stays.
void ProtocolBase::SetInstanceName(const char* name) {
    Shielded(false, [&] {
        // A null name clears the instance name, and GetInstanceName then falls back to the
        // protocol name.
        instanceName_ = name != nullptr ? name : "";
        return true;
    });
}

// Every control code is declined without touching the error state.
bool ProtocolBase::Control(ControlCode /*code*/, void* /*data*/) { return false; }

bool ProtocolBase::WriteBlock(ITag* /*tag*/, const void* /*data*/, std::int32_t /*byteCount*/) {
    // Recorded with kErrorState (-3), not with kErrorFailed.
    return Refuse(kOptimizedWritingNotSupported);
}

// With both limits at 0, CanJoinGroup rejects every candidate unless a protocol overrides them.
std::int32_t ProtocolBase::GetMaxGroupTags(ITag* /*tag*/) { return 0; }
std::int32_t ProtocolBase::GetMaxGroupBytes(ITag* /*tag*/) { return 0; }
bool ProtocolBase::CanGroupTogether(ITag* /*a*/, ITag* /*b*/) { return false; }
// Fails without recording an error, so by default ReadTagsWithResults fails as well.
bool ProtocolBase::ReadTags(ITag** /*tags*/, std::int32_t /*count*/, void* /*values*/) { return false; }

bool ProtocolBase::ReadTagsWithResults(ITag** tags, std::int32_t count, void* values, std::int32_t* results) {
    // Per-tag results are written only when the whole batch read succeeds.
    if (!ReadTags(tags, count, values)) {
        return false;
    }
    if (results != nullptr) {
        // A negative count is clamped to 0, so nothing is written; for count 3, three entries are
        // set to kErrorNone (1).
        std::fill_n(results, std::max(count, 0), kErrorNone);
    }
    return true;
}

bool ProtocolBase::UsesBitReads(ITag* /*tag*/) { return false; }
bool ProtocolBase::ReadBits(ITag* /*tag*/, void* /*buffer*/, std::int32_t /*bitCount*/) { return false; }
std::int32_t ProtocolBase::GetMaxPreReadElements(ITag* /*tag*/) { return kMaxPreReadElements; }
bool ProtocolBase::NeedsPreRead(ITag* /*tag*/) { return false; }
bool ProtocolBase::UsesBitWrites(ITag* /*tag*/) { return false; }
bool ProtocolBase::WriteBits(ITag* /*tag*/, const void* /*buffer*/, std::int32_t /*bitCount*/) { return false; }

// --- Extension slots: plain answers, error state untouched ------------------------

bool ProtocolBase::Extension34() { return false; }
std::int32_t ProtocolBase::Extension35(void* /*argument*/) { return 0; }
bool ProtocolBase::Extension36() { return false; }
std::int32_t ProtocolBase::Extension37(void* /*argument*/) { return 0; }
std::int32_t ProtocolBase::Extension41(void* /*argument*/) { return 0; }
bool ProtocolBase::Extension46(void* /*argument*/) { return false; }
bool ProtocolBase::Extension47(void* /*a1*/, void* /*a2*/, void* /*a3*/) { return false; }
bool ProtocolBase::Extension48(void* /*a1*/, void* /*a2*/, void* /*a3*/, void* /*a4*/) { return false; }
std::int32_t ProtocolBase::Extension53() { return 0; }
bool ProtocolBase::Extension54(void* /*a1*/, void* /*a2*/) { return false; }
bool ProtocolBase::Extension55(void* /*argument*/) { return false; }
void ProtocolBase::Extension58(void* /*argument*/) {}
std::int32_t ProtocolBase::Extension61(void* /*argument*/) { return 0; }
void ProtocolBase::Extension62(void* /*argument*/) {}
void ProtocolBase::Extension64(void* /*argument*/) {}
std::int32_t ProtocolBase::Extension65(void* /*argument*/) { return 0; }
bool ProtocolBase::Extension66(void* /*argument*/) { return false; }
void ProtocolBase::Extension68(void* /*argument*/) {}
std::int32_t ProtocolBase::Extension69(void* /*a1*/, void* /*a2*/, void* /*a3*/, void* /*a4*/, void* /*a5*/,
                                       void* /*a6*/, void* /*a7*/, void* /*a8*/, void* /*a9*/) {
    return 0;
}
bool ProtocolBase::Extension70(void* /*argument*/) { return false; }

// --- Features this framework refuses ------------------------------------------------

bool ProtocolBase::ReadObject(void* /*a1*/, void* /*a2*/) { return Refuse(kReadObjectNotSupported); }
bool ProtocolBase::WriteObject(void* /*a1*/, void* /*a2*/) { return Refuse(kWriteObjectNotSupported); }

void* ProtocolBase::EventChannel56(void* /*argument*/) {
    // The refusal is recorded, but the slot returns a pointer, so it gives nullptr instead of
    // Refuse's false.
    Refuse(kEventChannelNotSupported);
    return nullptr;
}
void* ProtocolBase::EventChannel57(void* /*argument*/) {
    Refuse(kEventChannelNotSupported);
    return nullptr;
}
bool ProtocolBase::EventChannel59(void* /*a1*/, void* /*a2*/) { return Refuse(kEventChannelNotSupported); }
bool ProtocolBase::EventChannel60(void* /*a1*/, void* /*a2*/) { return Refuse(kEventChannelNotSupported); }
void* ProtocolBase::Alarms63(void* /*argument*/) {
    Refuse(kAlarmsNotSupported);
    return nullptr;
}
void* ProtocolBase::Trends67(void* /*argument*/) {
    Refuse(kTrendsNotSupported);
    return nullptr;
}

// --- Stamped reads: the plain read, then one time stamp on success ------------------

namespace {
// The read's own result is passed through unchanged, and a time is written only when the read
// succeeded and a target was given.
bool Stamp(bool succeeded, TimeStampMs* time) {
    if (succeeded && time != nullptr) {
        *time = CurrentTimeMs();
    }
    return succeeded;
}
}  // namespace

bool ProtocolBase::ReadTagStamped(ITag* tag, void* value, TimeStampMs* time) {
    return Stamp(ReadTag(tag, value), time);
}

bool ProtocolBase::ReadRawBytesStamped(ITag* tag, void* buffer, std::int32_t byteCount, TimeStampMs* time) {
    return Stamp(ReadRawBytes(tag, buffer, byteCount), time);
}

bool ProtocolBase::ReadBitsStamped(ITag* tag, void* buffer, std::int32_t bitCount, TimeStampMs* time) {
    return Stamp(ReadBits(tag, buffer, bitCount), time);
}

bool ProtocolBase::ReadTagsStamped(ITag** tags, std::int32_t count, void* values, std::int32_t* results,
                                   TimeStampMs* times) {
    if (!ReadTagsWithResults(tags, count, values, results)) {
        return false;
    }
    if (times != nullptr) {
        // One clock reading, taken after the whole batch, is given to every tag, so all stamps are
        // equal.
        std::fill_n(times, std::max(count, 0), CurrentTimeMs());
    }
    return true;
}

// --- Tag-specification fields -------------------------------------------------------

const char* const* ProtocolBase::GetSpecFieldNames() { return kNoSpecFields; }

std::int32_t ProtocolBase::GetSpecFieldCount() {
    const char* const* names = GetSpecFieldNames();
    std::int32_t count = 0;
    // Counts up to the first null; a derived list must end with nullptr, and a null list counts as
    // 0.
    while (names != nullptr && names[count] != nullptr) {
        ++count;
    }
    return count;
}

const char* ProtocolBase::GetSpecFieldName(std::int32_t index) {
    // Every call walks the whole list again to check the index.
    if (index < 0 || index >= GetSpecFieldCount()) {
        return nullptr;
    }
    return GetSpecFieldNames()[index];
}

std::int32_t ProtocolBase::FindSpecField(const char* name) {
    const std::int32_t count = GetSpecFieldCount();
    const char* const* names = GetSpecFieldNames();
    for (std::int32_t i = 0; i < count; ++i) {
        // Matches with NameEquals, the same comparison that QueryInterface uses; no match gives
        // -1.
        if (NameEquals(name, names[i])) {
            return i;
        }
    }
    return -1;
}

const char* ProtocolBase::GetSpecFieldText(ITag* tag, std::int32_t field, std::int32_t* length) {
    // A missing tag or specification, or a negative field number, gives nullptr.
    const char* text = tag != nullptr ? tag->Specification() : nullptr;
    if (text == nullptr || field < 0) {
        return nullptr;
    }
    for (std::int32_t current = 0;; ++current) {
        // The returned pointer is not terminated at the field's end, so callers must use length.
        // For "a?bc?d", field 1 gives "bc?d" with length 2. Field 3 runs out of separators and
        // gives nullptr.
        const char* separator = std::strchr(text, '?');
        const char* end = separator != nullptr ? separator : text + std::strlen(text);
        if (current == field) {
            if (length != nullptr) {
                *length = static_cast<std::int32_t>(end - text);
            }
            return text;
        }
        if (separator == nullptr) {
            return nullptr;
        }
        text = separator + 1;
    }
}

// --- The service console and information text ---

std::int32_t ProtocolBase::GetInfoText(char* output, std::int32_t size) {
    // An allocation failure during formatting gives 0 written characters and records code 0.
    return Shielded(0, [&] { return WriteInfoText(*this, output, size); });
}

bool ProtocolBase::ConsoleCommand(const char* line, char* output, std::int32_t size) {
    // Any exception from the console is turned into an answer written to output, rather than a
    // recorded error.
    try {
        return RunServiceConsole(*this, line, output, size);
    } catch (...) {
        return AnswerAllocationFailure(*this, output, size);
    }
}

// --- Grouping and ordering tags ---

bool ProtocolBase::CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) {
    // The group always holds at least its first tag, also when count is 0.
    if (group == nullptr || !CanGroupTogether(group[0], candidate)) {
        return false;
    }
    // The count is checked before the bytes, so a full group is rejected even when the sizes would
    // fit.
    if (count >= GetMaxGroupTags(candidate)) {
        return false;
    }
    // The sum is 64-bit so that many large tags cannot overflow. Example: a candidate of 4 bytes
    // plus group members of 2 and 4 gives 10, which is compared with the limit.
    std::int64_t bytes = candidate->StorageSize();
    for (std::int32_t i = 0; i < count; ++i) {
        bytes += group[i]->StorageSize();
    }
    return bytes <= GetMaxGroupBytes(candidate);
}

bool ProtocolBase::TagPrecedes(ITag* a, ITag* b) {
    // The unsigned cast places a negative offset after every non-negative one; -1 compares as
    // 4294967295.
    return static_cast<std::uint32_t>(a->ByteOffset()) < static_cast<std::uint32_t>(b->ByteOffset());
}

// True when a begins exactly at the bit address EndBitAddress gives for b.
bool ProtocolBase::FollowsDirectly(ITag* a, ITag* b) { return BitAddress(*a) == EndBitAddress(*b); }

}  // namespace tavo
