#pragma once
// ProtocolBase: the first implementation class of the protocol interface. It
// keeps the state that every protocol shares (the tags it owns, the last
// error and the instance name) and gives every slot its framework default.
//
// It adds slots 81 to 83 (declared in boundary/IProtocol.h as
// IProtocolBaseSlots) and therefore has no virtual destructor; the final
// protocol class implements Destroy (hostlink/DestroyObject.h). The protected
// destructor destroys every listed tag.

#include <cstdint>
#include <list>
#include <string>

#include "boundary/IProtocol.h"
#include "framework/Refusal.h"
#include "framework/TagList.h"

namespace tavo {

class ProtocolBase : public IProtocolBaseSlots {
public:
    ProtocolBase(const ProtocolBase&) = delete;
    ProtocolBase& operator=(const ProtocolBase&) = delete;

    // IInterface
    IInterface* QueryInterface(const char* name) override;

    // IProtocol
    ITag* CreateTag(const char* specification) override;
    void DeleteTag(ITag* tag) override;
    bool Start() override;
    bool Stop() override;
    bool ReadTag(ITag* tag, void* value) override;
    bool WriteBlock(ITag* tag, const void* data, std::int32_t byteCount) override;
    std::int32_t GetMaxGroupTags(ITag* tag) override;
    std::int32_t GetMaxGroupBytes(ITag* tag) override;
    bool CanGroupTogether(ITag* a, ITag* b) override;
    bool ReadTags(ITag** tags, std::int32_t count, void* values) override;
    const char* GetProtocolAlias() override;
    std::int32_t GetLastErrorCode() override;
    const char* GetLastErrorText() override;
    std::int32_t GetInfoText(char* output, std::int32_t size) override;
    const char* GetXmlDescription() override;
    bool OmitServiceInfo() override;
    const char* GetInstanceName() override;
    void SetInstanceName(const char* name) override;
    bool ConsoleCommand(const char* line, char* output, std::int32_t size) override;
    bool Control(ControlCode code, void* data) override;

    // IProtocol2
    bool CanJoinGroup(ITag** group, std::int32_t count, ITag* candidate) override;
    bool ReadTagsWithResults(ITag** tags, std::int32_t count, void* values, std::int32_t* results) override;
    bool Extension34() override;
    std::int32_t Extension35(void* argument) override;
    bool Extension36() override;
    std::int32_t Extension37(void* argument) override;

    // IProtocol3
    bool UsesBitReads(ITag* tag) override;
    bool ReadBits(ITag* tag, void* buffer, std::int32_t bitCount) override;
    std::int32_t Extension41(void* argument) override;
    std::int32_t GetMaxPreReadElements(ITag* tag) override;
    bool TagPrecedes(ITag* a, ITag* b) override;
    bool FollowsDirectly(ITag* a, ITag* b) override;
    bool NeedsPreRead(ITag* tag) override;
    bool Extension46(void* argument) override;
    bool Extension47(void* a1, void* a2, void* a3) override;
    bool Extension48(void* a1, void* a2, void* a3, void* a4) override;
    bool UsesBitWrites(ITag* tag) override;
    bool WriteBits(ITag* tag, const void* buffer, std::int32_t bitCount) override;

    // IProtocol4
    bool ReadObject(void* a1, void* a2) override;
    bool WriteObject(void* a1, void* a2) override;
    std::int32_t Extension53() override;
    bool Extension54(void* a1, void* a2) override;
    bool Extension55(void* argument) override;

    // IProtocol5
    void* EventChannel56(void* argument) override;
    void* EventChannel57(void* argument) override;
    void Extension58(void* argument) override;
    bool EventChannel59(void* a1, void* a2) override;
    bool EventChannel60(void* a1, void* a2) override;
    std::int32_t Extension61(void* argument) override;
    void Extension62(void* argument) override;
    void* Alarms63(void* argument) override;
    void Extension64(void* argument) override;
    std::int32_t Extension65(void* argument) override;
    bool Extension66(void* argument) override;
    void* Trends67(void* argument) override;
    void Extension68(void* argument) override;
    std::int32_t Extension69(void* a1, void* a2, void* a3, void* a4, void* a5, void* a6, void* a7, void* a8,
                             void* a9) override;
    bool Extension70(void* argument) override;
    bool ReadTagStamped(ITag* tag, void* value, TimeStampMs* time) override;
    bool ReadRawBytesStamped(ITag* tag, void* buffer, std::int32_t byteCount, TimeStampMs* time) override;
    bool ReadTagsStamped(ITag** tags, std::int32_t count, void* values, std::int32_t* results,
                         TimeStampMs* times) override;

    // IProtocol6
    std::int32_t GetSpecFieldCount() override;
    const char* GetSpecFieldName(std::int32_t index) override;
    std::int32_t FindSpecField(const char* name) override;
    const char* GetSpecFieldText(ITag* tag, std::int32_t field, std::int32_t* length) override;

    // IProtocol7
    bool ReadArrayItem(ITag* tag, std::int32_t item, void* value) override;
    bool WriteArrayItem(ITag* tag, std::int32_t item, const void* value) override;
    bool ReadBitsStamped(ITag* tag, void* buffer, std::int32_t bitCount, TimeStampMs* time) override;

    // IProtocolBaseSlots: NewTag (slot 81) and GetMaxTime (slot 82) are
    // left to the concrete protocol.
    const char* const* GetSpecFieldNames() override;  // slot 83

    // Error state: replaces the last code and text. Never throws: when
    // memory runs out the text is cut to the room the state already has.
    void SetError(std::int32_t code, const char* text) noexcept;
    // Records a refusal and returns false, for `return Refuse(...)`.
    bool Refuse(const Refusal& refusal) noexcept;
    // A tag specification that was rejected: code -1 and
    // "Tag URI error: <specification> - <tag's error text>".
    void SetTagUriError(const char* specification, const char* tagErrorText) noexcept;

    // True when the tag is an array that has this item; otherwise records why not.
    bool CheckArrayItem(ITag* tag, std::int32_t item);

    // Destroys every listed tag and empties the list.
    void DeleteAllTags();
    const std::list<ITag*>& Tags() const { return tagList_.InOrder(); }

    // Runs the work of a slot that can allocate. Nothing may be thrown
    // across the boundary: an allocation failure inside becomes error code 0
    // and the slot's `failure` result.
    template <typename Result, typename Work>
    Result Shielded(Result failure, Work&& work) noexcept {
        try {
            return work();
        } catch (...) {
            Refuse(kAllocationFailed);
            return failure;
        }
    }

    // Runs a shielded slot whose false result always leaves a fresh error:
    // when the work failed without recording one, `unexplained` is recorded.
    template <typename Work>
    bool Explained(const Refusal& unexplained, Work&& work) noexcept {
        const std::uint32_t recordedBefore = errorsRecorded_;
        if (Shielded(false, work)) {
            return true;
        }
        if (errorsRecorded_ == recordedBefore) {
            Refuse(unexplained);
        }
        return false;
    }

protected:
    // Reserves room for the error text, so that recording an error after
    // memory ran out keeps a useful text.
    ProtocolBase();
    ~ProtocolBase();

    // The ProtocolBase list of QueryInterface, for derived classes that test
    // their own names first.
    IInterface* QueryFrameworkInterfaces(const char* name);

    // The ProtocolBase versions of the array-item operations: read the whole
    // tag, then copy out or patch and write back the one item.
    bool ReadArrayItemWhole(ITag* tag, std::int32_t item, void* value);
    bool WriteArrayItemWhole(ITag* tag, std::int32_t item, const void* value);

private:
    TagList tagList_;
    std::int32_t lastErrorCode_ = kErrorNone;
    std::string lastErrorText_;
    std::string instanceName_;
    // Counts recorded errors, so that Explained can tell a fresh one.
    std::uint32_t errorsRecorded_ = 0;
};

}  // namespace tavo
