// A host built the way the HMI runtime is built: C++ in the Windows
// compiler's ABI (Clang for i686-pc-windows-msvc, no C runtime), with the
// contract's own headers. It loads the library given as its one argument,
// drives it through every kind of slot a host calls and hands it C++ host
// objects (a host factory, device services, a service) that it calls back.
//
// The ABI itself is checked at every step:
//  - the stack pointer is the same before and after every call into the
//    library (thiscall: the callee pops exactly the declared arguments);
//  - in every callback, the library's call site corrects the stack by the
//    argument bytes the slot declares (HostDevice.h);
//  - booleans with garbage in their upper bytes, passed in and returned;
//  - calls at each of the four stack alignments of 32-bit Windows;
//  - `delete` through slot 0, the deleting destructor with flags 1.
// A failed check names the slot called last. Exits 0 when all passed.
#include "Freestanding.h"
#include "HostDevice.h"
#include "boundary/Boundary.h"

namespace host {

// A boundary object as a Windows-compiled runtime deletes it: slot 0 is its
// virtual destructor, and `delete` calls it with flags 1.
class Deletable {
public:
    // The destructor is pure, so no Deletable is ever built; the class only gives the compiler a
    // table whose slot 0 is a virtual destructor, for pointers cast from boundary objects.
    virtual ~Deletable() = 0;
};

template <class Object>
void Delete(Object* object) {
    // Casting makes `delete` a virtual call through slot 0 of the object's own table, so the
    // library's own destructor both destroys the object and frees its memory; the host's allocator
    // never touches it.
    delete reinterpret_cast<Deletable*>(object);
}

namespace {

// Counts every failed check, stack mismatches from CompareStack included; HostEntry adds the
// callbacks' failures and exits with 1 when the total is not zero.
int failures = 0;
// Counts the guarded calls into the library; HostEntry prints the total at the end.
int callsChecked = 0;
unsigned alignmentsSeen = 0;  // bit k: a call made with the stack at 4k modulo 16
// Printed by Fail, so a failure names the slot called last; Guarded sets it before each call, and
// a few places set it by hand so a later failure is not blamed on an unrelated slot.
const char* currentSlot = "loading";

[[gnu::always_inline]] inline std::uintptr_t StackPointer() {
    std::uintptr_t value;
    // The "memory" clobber keeps the compiler from moving memory accesses across the reading;
    // always_inline keeps the value the caller's own ESP, which CompareStack also uses for the
    // alignment bit.
    asm volatile("movl %%esp, %0" : "=r"(value) : : "memory");
    return value;
}

// Counts one failure and prints the slot, the source line and the condition text; callers such as
// CreateTag print extra detail after it.
void Fail(int line, const char* what) {
    ++failures;
    Print("msvc host: ");
    Print(currentSlot);
    Print(": line ");
    PrintNumber(line);
    Print(": ");
    Print(what);
    Print("\n");
}

void CompareStack(const char* slot, std::uintptr_t before, std::uintptr_t after) {
    ++callsChecked;
    // Example: before ending in hex C gives (12 / 4) = 3, so bit 3 is set; once calls at all four
    // alignments have been seen, the mask is 0xF, which CheckAlignments requires.
    alignmentsSeen |= 1u << ((before & 15u) / 4u);
    if (before != after) {
        ++failures;
        Print("msvc host: ");
        Print(slot);
        Print(": the stack pointer moved by ");
        // Signed, so the direction shows: a thiscall slot with one stack argument that returns
        // without popping it leaves after = before - 4, printed as -4.
        PrintNumber(static_cast<std::int32_t>(after - before));
        Print(" bytes across the call\n");
    }
}

// Calls into the library between two readings of the stack pointer.
template <class Call>
[[gnu::always_inline]] inline auto Guarded(const char* slot, Call call) -> decltype(call()) {
    // Set before the call, so a check that fails while the library runs, or right after, names
    // this slot.
    currentSlot = slot;
    const std::uintptr_t before = StackPointer();
    // A void call has no result to keep, so that branch only compares the two readings.
    if constexpr (__is_same(decltype(call()), void)) {
        call();
        CompareStack(slot, before, StackPointer());
    } else {
        // The result is held first, so the second reading follows the call directly and the value
        // is returned after the check.
        auto result = call();
        CompareStack(slot, before, StackPointer());
        return result;
    }
}

// The lambda captures by reference and is forced inline, like Guarded, so no extra host frame sits
// between the two stack readings around the library call.
#define DLL(slot, expression) \
    Guarded(                  \
        slot, [&]() __attribute__((always_inline)) { return expression; })
// A failed condition is recorded with its line and text and the run goes on; do/while(0) lets the
// macro stand as one statement, for example after an unbraced if.
#define CHECK(condition)                \
    do {                                \
        if (!(condition)) {             \
            Fail(__LINE__, #condition); \
        }                               \
    } while (0)
#define CHECK_TEXT(actual, expected) CHECK(SameText((actual), (expected)))

// A null result counts as a mismatch instead of reaching strcmp, so a slot that returns null fails
// CHECK_TEXT.
bool SameText(const char* actual, const char* expected) { return actual != nullptr && strcmp(actual, expected) == 0; }

// Tells whether a text written into a buffer was terminated within its first `size` bytes.
bool HasZero(const char* buffer, int size) {
    for (int i = 0; i < size; ++i) {
        if (buffer[i] == '\0') {
            return true;
        }
    }
    return false;
}

// --- The host factory and its services, called back by the module ---

class Service final : public tavo::IInterface {
public:
    // One host service. QueryInterface answers only for its own name, and `released` counts how
    // often the host factory got it back.
    constexpr Service(const char* name, std::int32_t version) : name_(name), version_(version) {}
    // Frees nothing and ignores the flags: the services are elements of an array on Run's stack.
    void* TAVO_SLOT_CALL Destroy(unsigned flags) override {
        // The 4 is the argument bytes the slot declares, one pointer-sized argument, which the
        // library's call site must take off the stack again.
        CheckCallSite(__builtin_return_address(0), "service Destroy", 4);
        (void)flags;
        return this;
    }
    tavo::IInterface* TAVO_SLOT_CALL QueryInterface(const char* name) override {
        CheckCallSite(__builtin_return_address(0), "service QueryInterface", 4);
        return strcmp(name, name_) == 0 ? this : nullptr;
    }
    // GetName and GetVersion have no stack arguments, so their call sites are not checked.
    const char* TAVO_SLOT_CALL GetName() override { return name_; }
    std::int32_t TAVO_SLOT_CALL GetVersion() override { return version_; }
    const char* Name() const { return name_; }

    // Raised by HostFactory::ReleaseInterface; Run sums it with ReleasedCount to see whether the
    // module gave back the services it obtained.
    int released = 0;

private:
    const char* name_;
    std::int32_t version_;
};

class HostFactory final : public tavo::IInterfaceFactory {
public:
    explicit HostFactory(Service* services, int count) : services_(services), count_(count) {}
    const char* missing = nullptr;  // a service this host does not offer

    tavo::IInterface* TAVO_SLOT_CALL GetInterface(const char* name) override {
        CheckCallSite(__builtin_return_address(0), "host factory GetInterface", 4);
        for (int i = 0; i < count_; ++i) {
            if (strcmp(services_[i].Name(), name) == 0) {
                // A name set in `missing` is found but refused with nullptr, so Run can make the
                // module's Init fail on that one service; names the host does not offer also give
                // nullptr.
                return missing != nullptr && strcmp(missing, name) == 0 ? nullptr : &services_[i];
            }
        }
        return nullptr;
    }
    void TAVO_SLOT_CALL ReleaseInterface(tavo::IInterface* object) override {
        CheckCallSite(__builtin_return_address(0), "host factory ReleaseInterface", 4);
        // The cast holds because every object this factory hands out is one of its own services.
        static_cast<Service*>(object)->released++;
    }

private:
    Service* services_;
    int count_;
};

int ReleasedCount(const Service* services, int count) {
    int total = 0;
    for (int i = 0; i < count; ++i) {
        total += services[i].released;
    }
    return total;
}

// --- Booleans with garbage in their upper bytes ---

constexpr std::uint32_t kGarbageFalse = 0x5A5A5A00u;
// The low byte holds false (0) or true (1), and the upper bytes are nonzero; a callee that tests
// the whole register instead of the low byte would read the false word as true.
constexpr std::uint32_t kGarbageTrue = 0xA5A5A501u;

template <class Function>
Function SlotOf(void* object, int slot) {
    // Reads entry `slot` of the object's table, so the host can call a slot through a pointer type
    // that passes a 32-bit word where the contract declares a bool.
    return reinterpret_cast<Function>((*reinterpret_cast<void***>(object))[slot]);
}

// ReadRetentive as a host whose booleans come back with garbage above AL.
std::uint32_t garbageAnswer = kGarbageFalse;
// Declared to return a 32-bit word, so all of garbageAnswer reaches EAX. It copies only when the
// range lies inside the retentive memory (index 24 with count 4 copies bytes 24 to 27); otherwise
// `data` stays untouched but the garbage answer is still returned.
std::uint32_t __thiscall GarbageReadRetentive(HostDevice* self, std::int32_t index, std::int32_t count, void* data) {
    if (index >= 0 && count >= 0 && index + count <= HostDevice::kRetentiveBytes) {
        memcpy(data, self->retentive + index, static_cast<std::uintptr_t>(count));
    }
    return garbageAnswer;
}

// --- The protocol's slots ---

using Protocol = tavo::IProtocolSlots;
using Tag = tavo::ITagSlots;

Tag* CreateTag(Protocol* p, const char* specification) {
    // On refusal the library's own error text is printed after the failure line, and the null
    // result is returned, so callers skip the case.
    tavo::ITag* tag = DLL("slot 5 CreateTag", p->CreateTag(specification));
    if (tag == nullptr) {
        Fail(__LINE__, "CreateTag refused the specification:");
        Print(specification);
        Print(": ");
        Print(DLL("slot 21 GetLastErrorText", p->GetLastErrorText()));
        Print("\n");
    }
    return static_cast<Tag*>(tag);
}

void CheckIdentity(Protocol* p) {
    CHECK(DLL("slot 1 QueryInterface", p->QueryInterface("IProtocol7")) == p);
    // Only the protocol's own interface name is answered, not the base interface's.
    CHECK(DLL("slot 1 QueryInterface", p->QueryInterface("IInterface")) == nullptr);
    CHECK_TEXT(DLL("slot 2 GetName", p->GetName()), "Protocol_TAVO");
    CHECK(DLL("slot 3 GetVersion", p->GetVersion()) == 100);
    CHECK_TEXT(DLL("slot 18 GetProtocolName", p->GetProtocolName()), "TAVO");
    CHECK_TEXT(DLL("slot 19 GetProtocolAlias", p->GetProtocolAlias()), "TAVO");
    CHECK(DLL("slot 22 GetProtocolVersion", p->GetProtocolVersion()) == 217);
    CHECK(DLL("slot 23 GetProtocolSubtype", p->GetProtocolSubtype()) == 0);
    CHECK_TEXT(DLL("slot 24 GetDescription", p->GetDescription()), "System Variables");
    CHECK_TEXT(DLL("slot 26 GetXmlDescription", p->GetXmlDescription()), "compressedXML=0");
    CHECK(!DLL("slot 27 OmitServiceInfo", p->OmitServiceInfo()));
    DLL("slot 29 SetInstanceName", p->SetInstanceName("Panel 1"));
    CHECK_TEXT(DLL("slot 28 GetInstanceName", p->GetInstanceName()), "Panel 1");
    // A null instance name brings back the default, the protocol name.
    DLL("slot 29 SetInstanceName", p->SetInstanceName(nullptr));
    CHECK_TEXT(DLL("slot 28 GetInstanceName", p->GetInstanceName()), "TAVO");
    CHECK(DLL("slot 74 GetSpecFieldCount", p->GetSpecFieldCount()) == 3);
    CHECK_TEXT(DLL("slot 75 GetSpecFieldName", p->GetSpecFieldName(2)), "datatype");
    CHECK(DLL("slot 76 FindSpecField", p->FindSpecField("datatype")) == 2);
    const char* const* names = DLL("slot 83 GetSpecFieldNames", p->GetSpecFieldNames());
    // The names array ends with a null after the three fields that GetSpecFieldCount reports.
    CHECK(names != nullptr && SameText(names[0], "memType") && names[3] == nullptr);
    CHECK(DLL("slot 42 GetMaxPreReadElements", p->GetMaxPreReadElements(nullptr)) == 16777215);
    // Nine pointer arguments: under thiscall the callee must pop 36 bytes, which the guarded stack
    // comparison checks.
    CHECK(DLL("slot 69 Extension69",
              p->Extension69(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr)) == 0);
    CHECK(DLL("slot 82 GetMaxTime", p->GetMaxTime(999)) == 0);
}

// Texts written into the host's small buffers stay inside them.
void CheckConsole(Protocol* p) {
    char buffer[16];
    // Prefilled with 'x', so any byte written past the size that was passed shows up.
    memset(buffer, 'x', sizeof buffer);
    CHECK(DLL("slot 25 GetInfoText", p->GetInfoText(buffer, 10)) == 10);
    // With size 10 the slot writes exactly the 10 bytes of "Protocol: " and returns 10, and
    // nothing lands at index 10.
    CHECK(memcmp(buffer, "Protocol: ", 10) == 0 && buffer[10] == 'x');
    CHECK(DLL("slot 25 GetInfoText", p->GetInfoText(buffer, 0)) == 0);

    memset(buffer, 'x', sizeof buffer);
    CHECK(DLL("slot 30 ConsoleCommand", p->ConsoleCommand("help", buffer, 8)));
    // The help text is cut to fit, with its terminator inside the 8 bytes and nothing at index 8.
    CHECK(HasZero(buffer, 8) && buffer[8] == 'x');
    memset(buffer, 'x', sizeof buffer);
    // With size 0 the command still succeeds, but nothing is written.
    CHECK(DLL("slot 30 ConsoleCommand", p->ConsoleCommand("help", buffer, 0)));
    CHECK(buffer[0] == 'x');
    // An unknown command fails, and the buffer stays untouched.
    CHECK(!DLL("slot 30 ConsoleCommand", p->ConsoleCommand("no-such-command", buffer, 8)));
    CHECK(buffer[0] == 'x');
}

// One tag of each data-type family in the retentive memory: the value
// written comes back unchanged, through the host's device memory.
struct TypeCase {
    const char* specification;
    // The tag's size in bytes: for example, "int-3" holds three 4-byte ints, so 12 bytes.
    std::int32_t size;
    // The bytes written and expected back, least significant first; only the first `size` are
    // compared.
    unsigned char value[16];
};

// The offsets do not overlap: each case starts at or past the end of the one before, as 72 plus 12
// gives 84. Later checks read values left here by index: [3] at offset 24 and [14] at offset 88.
// So this table's order, and CheckTypeFamilies running first, matter.
constexpr TypeCase kTypeCases[] = {
    {"RET_MEM?10.3?boolean", 1, {1}},
    {"RET_MEM?20?byte", 1, {0x85}},
    {"RET_MEM?22?short", 2, {0x34, 0x92}},
    {"RET_MEM?24?int", 4, {0x78, 0x56, 0x34, 0x92}},
    {"RET_MEM?28?unsignedByte", 1, {0xF1}},
    {"RET_MEM?30?unsignedShort", 2, {0xCD, 0xAB}},
    {"RET_MEM?32?unsignedInt", 4, {1, 2, 3, 0xF4}},
    {"RET_MEM?36?float", 4, {0x00, 0x00, 0xC0, 0x3F}},
    {"RET_MEM?40?double", 8, {0, 0, 0, 0, 0, 0, 0xF8, 0x3F}},
    {"RET_MEM?48?int64", 8, {1, 2, 3, 4, 5, 6, 7, 0x88}},
    {"RET_MEM?56?uint64", 8, {8, 7, 6, 5, 4, 3, 2, 0xF1}},
    {"RET_MEM?64?string-6", 6, {'p', 'a', 'n', 'e', 'l', '1'}},
    {"RET_MEM?72?int-3", 12, {1, 0, 0, 0, 2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
    {"RET_MEM?84?unsignedByte-4", 4, {9, 8, 7, 6}},
    {"RET_MEM?88?double-2", 16, {0, 0, 0, 0, 0, 0, 0xF0, 0x3F, 0, 0, 0, 0, 0, 0, 0, 0x40}},
    {"RET_MEM?104.2?boolean-5", 5, {1, 0, 1, 1, 0}},
};

void CheckTypeFamilies(Protocol* p) {
    for (const TypeCase& type : kTypeCases) {
        Tag* tag = CreateTag(p, type.specification);
        if (tag == nullptr) {
            continue;
        }
        unsigned char read[16];
        // Filled with 0xEE, so a read that writes nothing cannot pass the comparison by chance.
        memset(read, 0xEE, sizeof read);
        CHECK(DLL("tag slot 6 Size", tag->Size()) == type.size);
        CHECK_TEXT(DLL("tag slot 4 Specification", tag->Specification()), type.specification);
        CHECK(DLL("slot 11 WriteTag", p->WriteTag(tag, type.value)));
        CHECK(DLL("slot 10 ReadTag", p->ReadTag(tag, read)));
        if (memcmp(read, type.value, static_cast<std::uintptr_t>(type.size)) != 0) {
            Fail(__LINE__, "the value read differs from the value written:");
            Print(type.specification);
            Print("\n");
        }
        // Preset to 42, so the check below shows that ReadTagStamped wrote a stamp.
        std::uint64_t time = 42;
        memset(read, 0xEE, sizeof read);
        CHECK(DLL("slot 71 ReadTagStamped", p->ReadTagStamped(tag, read, &time)));
        CHECK(time != 42 && memcmp(read, type.value, static_cast<std::uintptr_t>(type.size)) == 0);
        DLL("slot 6 DeleteTag", p->DeleteTag(tag));
    }
}

// Element requests that reach device operations spread over the whole
// DeviceServices table, with the arguments the operation declares.
struct DeviceCase {
    // Each case configures `model`, creates the tag, and sends one read or write of `count`
    // elements at `index`; it passes only when the host device saw `operation` with the expected
    // text and numbers.
    const char* model;
    const char* specification;
    bool write;
    std::int32_t index;
    std::int32_t count;
    const char* operation;
    int textWord;  // the argument that holds a text, or -1
    const char* text;
    std::uint32_t numbers[3];  // the numeric arguments, in order
};

// Example: the Gostel read expects ReadRetentive with the numbers {8, 4}, its index and count. An
// empty list, as for MT, expects no numeric argument at all.
constexpr DeviceCase kDeviceCases[] = {
    {"Olvar", "T7?0?int", false, 0, 1, "ReadT7", -1, nullptr, {1}},
    {"Olvar", "E4?0?int", false, 0, 1, "ReadE4", -1, nullptr, {1}},
    {"Olvar", "T1?0?uint64", true, 0, 1, "WriteT1", -1, nullptr, {1}},
    {"Olvar", "N5?0?string-6", true, 0, 6, "WriteN5", -1, nullptr, {6}},
    {"Olvar", "DB_ST?4?unsignedByte", false, 4, 1, "ReadDB_ST", -1, nullptr, {4}},
    {"Ilvet", "TMP?0?int", false, 0, 1, "GetTemperature", -1, nullptr, {1}},
    {"Casmo", "VB?0?float", false, 0, 1, "ReadVB", -1, nullptr, {1}},
    {"Dulf", "W1?0?unsignedByte", false, 0, 1, "ReadW1", -1, nullptr, {1}},
    {"Dulf", "W8?0?byte", false, 0, 1, "ReadW8", -1, nullptr, {1}},
    {"Emvar", "JQ14#3I?0?unsignedByte", false, 0, 1, "ReadJQ14I", -1, nullptr, {2}},
    {"Gostel", "RET_MEM?8?int", false, 8, 4, "ReadRetentive", -1, nullptr, {8, 4}},
    {"Gostel", "RET_MEM?8?int", true, 8, 4, "WriteRetentive", -1, nullptr, {8, 4}},
    {"Harnok", "NFC?3?unsignedByte", false, 3, 1, "ReadNfc", -1, nullptr, {3, 1}},
    {"Harnok", "WIFI_ID?0?string-8", false, 0, 8, "ReadWifi", 0, "WIFI_ID", {8}},
    {"Farnel", "K7_PO?2?unsignedShort", false, 2, 1, "ReadK7Value", 1, "PO", {0, 2, 1}},
    {"Farnel", "HAP_MODE?0?boolean", true, 0, 8, "WriteHap", 0, "MODE", {8}},
    {"Farnel", "SYS_COUNTRY?0?string-2", false, 0, 2, "ReadSYS_COUNTRY", -1, nullptr, {2}},
    {"Abrin", "GNSS_SA?0?int", false, 0, 1, "ReadGnss", 0, "GNSS_SA", {1}},
    {"Abrin", "MT?0?int", false, 0, 1, "ReadMT", -1, nullptr, {}},
    {"Abrin", "MX?1?unsignedInt", false, 1, 1, "ReadMX", -1, nullptr, {1, 1}},
    {"Abrin", "MA?0?string-8", true, 0, 8, "SetProperty", 0, "MA", {8}},
    {"Mirtel", "XCE?0?boolean", true, 0, 8, "StartService", -1, nullptr, {}},
    {"Mirtel", "XCS?0?int", false, 0, 1, "GetState", -1, nullptr, {}},
};

// The numeric arguments of the last operation, in order, skipping the
// data pointer and the text.
bool NumbersMatch(const DeviceCase& device) {
    // `last` holds the operation the host device recorded and its argument words; the words are
    // read in order, the text word and any word above 0x10000 (taken as a pointer) are skipped,
    // and at most three numbers are kept.
    std::uint32_t numbers[3] = {};
    int found = 0;
    for (int i = 0; i < 5 && found < 3; ++i) {
        const std::uint32_t word = last.words[i];
        if (i == device.textWord || word > 0x10000u) {
            continue;  // a text or a buffer
        }
        // Example: the words {buffer, 8, 4, 0, 0} give {8, 4, 0}; zero words left unused match the
        // zero-filled tail of device.numbers.
        numbers[found++] = word;
    }
    return memcmp(numbers, device.numbers, sizeof numbers) == 0;
}

void CheckDeviceOperations(Protocol* p) {
    for (const DeviceCase& device : kDeviceCases) {
        // The prefix is 15 characters long, so the model name is copied at offset 15 with its
        // terminator; 48 bytes leave room for a name of up to 32 characters.
        char configuration[48] = "CfgVer=1 model=";
        memcpy(configuration + 15, device.model, strlen(device.model) + 1);
        CHECK(DLL("slot 4 Configure", p->Configure(configuration)));
        Tag* tag = CreateTag(p, device.specification);
        if (tag == nullptr) {
            continue;
        }
        unsigned char buffer[16] = {};
        // Cleared, so a request that reaches no operation leaves `operation` null, which is
        // printed as "nothing".
        last = LastCall{};
        const bool done = device.write
                              ? DLL("slot 87 WriteElements", p->WriteElements(tag, device.index, buffer, device.count))
                              : DLL("slot 88 ReadElements", p->ReadElements(tag, device.index, buffer, device.count));
        const bool textMatches =
            device.textWord < 0 || SameText(reinterpret_cast<const char*>(last.words[device.textWord]), device.text);
        if (!done || !SameText(last.operation, device.operation) || !textMatches || !NumbersMatch(device)) {
            Fail(__LINE__, "the element request reached another device operation or arguments:");
            Print(device.specification);
            Print(" reached ");
            Print(last.operation != nullptr ? last.operation : "nothing");
            Print("\n");
        }
        DLL("slot 6 DeleteTag", p->DeleteTag(tag));
    }
    // Back to the Gostel model that Run configured first, which the later checks use.
    CHECK(DLL("slot 4 Configure", p->Configure("CfgVer=1 model=Gostel")));
}

// A boolean argument is read from its low byte alone.
void CheckBooleansPassedIn(Protocol* p) {
    Tag* tag = CreateTag(p, "RET_MEM?200?unsignedShort");
    if (tag == nullptr) {
        return;
    }
    using Convert = bool(__thiscall*)(void*, const void*, void*, std::uint32_t);
    using PerRequest = std::int32_t(__thiscall*)(void*, void*, std::uint32_t);
    using Share = bool(__thiscall*)(void*, void*, void*, std::uint32_t);
    // Host-order bytes of an unsignedShort; the same conversion is made with a clean bool and with
    // a garbage word, and both results must match.
    const unsigned char host[2] = {0x34, 0x12};
    unsigned char clean[2] = {};
    unsigned char garbage[2] = {};
    CHECK(DLL("tag slot 9 Convert", tag->Convert(host, clean, true)));
    CHECK(DLL("tag slot 9 Convert", SlotOf<Convert>(tag, 9)(tag, host, garbage, kGarbageTrue)));
    CHECK(memcmp(clean, garbage, sizeof clean) == 0);
    // The false direction must give back the host bytes both times, so a garbage false word is
    // still read as false.
    CHECK(DLL("tag slot 9 Convert", tag->Convert(clean, garbage, false)));
    unsigned char back[2] = {};
    CHECK(DLL("tag slot 9 Convert", SlotOf<Convert>(tag, 9)(tag, clean, back, kGarbageFalse)));
    CHECK(memcmp(back, garbage, sizeof back) == 0 && memcmp(back, host, sizeof back) == 0);
    CHECK(DLL("tag slot 12 ConvertValue", tag->ConvertValue(host, clean, true)));

    const std::int32_t reading = DLL("slot 84 GetMaxElementsPerRequest", p->GetMaxElementsPerRequest(tag, false));
    const std::int32_t writing = DLL("slot 84 GetMaxElementsPerRequest", p->GetMaxElementsPerRequest(tag, true));
    // Limits asked with garbage booleans must equal those asked with clean false and true.
    CHECK(DLL("slot 84 GetMaxElementsPerRequest", SlotOf<PerRequest>(p, 84)(p, tag, kGarbageFalse)) == reading);
    CHECK(DLL("slot 84 GetMaxElementsPerRequest", SlotOf<PerRequest>(p, 84)(p, tag, kGarbageTrue)) == writing);
    CHECK(DLL("slot 85 GetMaxBitsPerRequest", SlotOf<PerRequest>(p, 85)(p, tag, kGarbageTrue)) ==
          DLL("slot 85 GetMaxBitsPerRequest", p->GetMaxBitsPerRequest(tag, true)));
    CHECK(DLL("slot 7 CanShareRequest", SlotOf<Share>(p, 7)(p, tag, tag, kGarbageFalse)) ==
          DLL("slot 7 CanShareRequest", p->CanShareRequest(tag, tag, false)));
    DLL("slot 6 DeleteTag", p->DeleteTag(tag));
}

// A boolean the host returns is read from AL alone: false and true with
// garbage above it, from the device operation behind a read.
void CheckBooleansReturned(Protocol* p, HostDevice& device) {
    Tag* tag = CreateTag(p, "RET_MEM?24?int");
    if (tag == nullptr) {
        return;
    }
    constexpr int kSlots = 266;
    constexpr int kReadRetentive = 217;
    // The device's table pointer is kept so it can be put back; a copy of 266 entries with entry
    // 217 replaced is installed instead, leaving the device's own table untouched.
    void** const own = *reinterpret_cast<void***>(&device);
    void* patched[kSlots];
    memcpy(patched, own, sizeof patched);
    // The copy lives on this function's stack, so the original pointer has to be put back before
    // returning, which happens after the reads.
    patched[kReadRetentive] = reinterpret_cast<void*>(&GarbageReadRetentive);
    *reinterpret_cast<void***>(&device) = patched;

    unsigned char value[4] = {};
    garbageAnswer = kGarbageFalse;
    // The garbage false word must make ReadTag fail, and the error code it leaves must not be 1.
    CHECK(!DLL("slot 10 ReadTag", p->ReadTag(tag, value)));
    CHECK(DLL("slot 20 GetLastErrorCode", p->GetLastErrorCode()) != 1);
    garbageAnswer = kGarbageTrue;
    CHECK(DLL("slot 10 ReadTag", p->ReadTag(tag, value)));
    // Offset 24 still holds kTypeCases[3]'s value, written by CheckTypeFamilies, which copies it
    // through the patched slot.
    CHECK(memcmp(value, kTypeCases[3].value, sizeof value) == 0);

    *reinterpret_cast<void***>(&device) = own;
    DLL("slot 6 DeleteTag", p->DeleteTag(tag));
}

// The library is called with the stack at each alignment a 32-bit Windows
// program may have: 4, 8, 12 and 16 bytes.
void Workload(Protocol* p) {
    Tag* tag = CreateTag(p, "RET_MEM?88?double-2");
    if (tag == nullptr) {
        return;
    }
    unsigned char value[16];
    // Offset 88 still holds kTypeCases[14]'s value from CheckTypeFamilies.
    CHECK(DLL("slot 10 ReadTag", p->ReadTag(tag, value)));
    CHECK(memcmp(value, kTypeCases[14].value, sizeof value) == 0);
    unsigned char raw[16];
    // StorageSize is itself a guarded call, made before ReadRawBytes, so both are checked at this
    // alignment.
    CHECK(DLL("slot 12 ReadRawBytes", p->ReadRawBytes(tag, raw, DLL("tag slot 8 StorageSize", tag->StorageSize()))));
    double scaled[2] = {};
    CHECK(DLL("tag slot 9 Convert", tag->Convert(kTypeCases[14].value, scaled, true)));
    CHECK(DLL("slot 11 WriteTag", p->WriteTag(tag, value)));
    DLL("slot 6 DeleteTag", p->DeleteTag(tag));
}

// The workload called with the stack lowered by `bytes` first: 0, 4, 8 and
// 12 bytes give the four alignments whatever the caller's own.
extern "C" void __cdecl WorkloadEntry(Protocol* p) { Workload(p); }

// ESP is always a multiple of 4, so lowering it by 0, 4, 8 or 12 before the call gives each
// residue modulo 16. The argument is pushed once, and both it and the shift are popped after the
// call, as cdecl leaves the cleanup to the caller; EAX, ECX and EDX are declared clobbered because
// a cdecl callee may change them.
[[gnu::noinline]] void ShiftedWorkload(Protocol* p, std::uint32_t bytes) {
    void (*const work)(Protocol*) = &WorkloadEntry;
    asm volatile(
        "subl %[bytes], %%esp\n\t"
        "pushl %[p]\n\t"
        "calll *%[work]\n\t"
        "addl $4, %%esp\n\t"
        "addl %[bytes], %%esp"
        :
        : [bytes] "r"(bytes), [p] "r"(p), [work] "r"(work)
        : "eax", "ecx", "edx", "memory", "cc");
}

void CheckAlignments(Protocol* p) {
    // Cleared, so only calls made inside this loop count toward the mask.
    alignmentsSeen = 0;
    for (std::uint32_t bytes = 0; bytes < 16; bytes += 4) {
        ShiftedWorkload(p, bytes);
    }
    // Named here, so a missing alignment is not blamed on the last slot the workload called.
    currentSlot = "stack alignments";
    CHECK(alignmentsSeen == 0xFu);
}

// Tags the host owns go back through slot 0 with `delete`; a clone too.
void CheckOwnedTags(Protocol* p) {
    // NewTag hands the tag to the host, which must give it back through slot 0 instead of
    // DeleteTag.
    tavo::ITag* own = DLL("slot 81 NewTag", p->NewTag("RET_MEM?24?int"));
    CHECK(own != nullptr);
    if (own == nullptr) {
        return;
    }
    CHECK(DLL("tag slot 2 ByteOffset", own->ByteOffset()) == 24);
    CHECK(DLL("tag slot 5 DataType", own->DataType()) == tavo::kTypeInt);
    CHECK(DLL("tag slot 8 StorageSize", own->StorageSize()) == 4);
    CHECK(!DLL("tag slot 10 IsReadOnly", own->IsReadOnly()));
    CHECK(!DLL("tag slot 11 IsWriteOnly", own->IsWriteOnly()));
    tavo::ITag* copy = DLL("tag slot 1 Clone", own->Clone());
    CHECK(copy != nullptr && copy != own);
    if (copy != nullptr) {
        CHECK_TEXT(DLL("tag slot 4 Specification", copy->Specification()), "RET_MEM?24?int");
        DLL("tag slot 0 delete", Delete(copy));
    }
    Tag* array = static_cast<Tag*>(DLL("slot 81 NewTag", p->NewTag("RET_MEM?84?unsignedByte-4")));
    if (array != nullptr) {
        CHECK(DLL("tag slot 7 ElementType", array->ElementType()) == tavo::kTypeUnsignedByte);
        CHECK(DLL("tag slot 15 SelectItem", array->SelectItem(2)));
        // SelectItem(2) on unsignedByte elements at offset 84 moves the offset to 84 + 2 × 1 = 86.
        CHECK(DLL("tag slot 2 ByteOffset", array->ByteOffset()) == 86);
        CHECK(!DLL("tag slot 13 ApplyModifier", array->ApplyModifier(nullptr, "no-such-modifier", true)));
        DLL("tag slot 0 delete", Delete(array));
    }
    DLL("tag slot 0 delete", Delete(own));
}

void CheckErrors(Protocol* p) {
    // Run calls this before Start, so the reads below must fail with "Protocol not started".
    Tag* tag = CreateTag(p, "RET_MEM?24?int");
    if (tag == nullptr) {
        return;
    }
    unsigned char value[4];
    CHECK(!DLL("slot 10 ReadTag", p->ReadTag(tag, value)));
    CHECK(DLL("slot 20 GetLastErrorCode", p->GetLastErrorCode()) == -3);
    CHECK_TEXT(DLL("slot 21 GetLastErrorText", p->GetLastErrorText()), "Protocol not started");
    CHECK(!DLL("slot 78 ReadArrayItem", p->ReadArrayItem(tag, 0, value)));
    CHECK_TEXT(DLL("slot 21 GetLastErrorText", p->GetLastErrorText()),
               "accessing an array item where the tag is not array");
    CHECK(!DLL("slot 91 ReadDatagram", p->ReadDatagram(nullptr, 0, nullptr, nullptr)));
    CHECK_TEXT(DLL("slot 21 GetLastErrorText", p->GetLastErrorText()), "Reading datagram not supported");
    CHECK(!DLL("tag slot 14 DeviceTransform", tag->DeviceTransform(value, true)));
    CHECK(DLL("slot 4 Configure", p->Configure("CfgVer=1 model=Gostel")));
    // Offset 16384 must be refused with an index error even after a valid Configure.
    CHECK(DLL("slot 5 CreateTag", p->CreateTag("RET_MEM?16384?byte")) == nullptr);
    CHECK_TEXT(DLL("slot 21 GetLastErrorText", p->GetLastErrorText()),
               "Tag URI error: RET_MEM?16384?byte - Index out of range");
    DLL("slot 6 DeleteTag", p->DeleteTag(tag));
    // A null tag must be accepted without effect.
    DLL("slot 6 DeleteTag", p->DeleteTag(nullptr));
}

int Run(const char* path) {
    void* library = LoadLibraryA(path);
    if (library == nullptr) {
        Print("msvc host: cannot load ");
        Print(path);
        Print("\n");
        return 1;
    }
    const auto getFactory =
        reinterpret_cast<tavo::GetInterfaceFactoryFunction>(GetProcAddress(library, tavo::kExportName));
    CHECK(getFactory != nullptr);
    if (getFactory == nullptr) {
        return 1;
    }
    tavo::IInterfaceFactory* factory = DLL("export GetInterfaceFactory", getFactory());
    auto* protocols = static_cast<tavo::IProtocolFactory*>(
        DLL("factory slot 0 GetInterface", factory->GetInterface("IProtocolFactory")));
    auto* module =
        static_cast<tavo::IProtModule*>(DLL("factory slot 0 GetInterface", factory->GetInterface("IProtModule")));
    CHECK(protocols != nullptr && module != nullptr);
    if (protocols == nullptr || module == nullptr) {
        return 1;
    }
    CHECK(DLL("factory slot 0 GetInterface", factory->GetInterface("IInterface")) == nullptr);
    // The module is still used below, so releasing it through the factory must leave it usable.
    DLL("factory slot 1 ReleaseInterface", factory->ReleaseInterface(module));

    // The module, with a host factory written in C++.
    Service services[] = {{"IMultiTask2", 11},      {"ISerialFactory", 12}, {"ISocketFactory", 13},
                          {"ICDSBuffer", 14},       {"IDiag", 15},          {"IPermanentStorage", 16},
                          {"IDriverInterface", 17}, {"ISmux", 18},          {"IFastTimer", 19}};
    constexpr int kServices = sizeof services / sizeof services[0];
    HostFactory hostFactory(services, kServices);
    CHECK_TEXT(DLL("module slot 2 GetName", module->GetName()), "ProtModule");
    CHECK(DLL("module slot 3 GetVersion", module->GetVersion()) == 100);
    CHECK(DLL("module slot 1 QueryInterface", module->QueryInterface("IProtModule")) == module);
    hostFactory.missing = "ISocketFactory";
    // With ISocketFactory refused, Init must fail with that service's name in its error text and
    // hand back the services it had already obtained, so the count is above zero.
    CHECK(!DLL("module slot 4 Init", module->Init(&hostFactory)));
    CHECK_TEXT(DLL("module slot 6 GetErrorText", module->GetErrorText()), "ISocketFactory not created");
    hostFactory.missing = nullptr;
    const int releasedByRefusal = ReleasedCount(services, kServices);
    CHECK(releasedByRefusal > 0);
    // Init twice then one Exit must release nothing more; the second Exit, near the end of Run,
    // must release further services.
    CHECK(DLL("module slot 4 Init", module->Init(&hostFactory)));
    CHECK(DLL("module slot 4 Init", module->Init(&hostFactory)));
    DLL("module slot 5 Exit", module->Exit());
    CHECK(ReleasedCount(services, kServices) == releasedByRefusal);

    // The protocols.
    CHECK_TEXT(DLL("protocol factory slot 2 GetName", protocols->GetName()), "ProtFactoryInDLL");
    // The protocol name is matched case-sensitively: "tavo" is refused and "TAVO" accepted.
    CHECK(DLL("protocol factory slot 4 CreateProtocol", protocols->CreateProtocol("tavo")) == nullptr);
    // Two instances: `p` runs the checks, `other` is never started and is freed through slot 0 at
    // the end.
    auto* p = static_cast<Protocol*>(DLL("protocol factory slot 4 CreateProtocol", protocols->CreateProtocol("TAVO")));
    auto* other =
        static_cast<Protocol*>(DLL("protocol factory slot 4 CreateProtocol", protocols->CreateProtocol("TAVO")));
    CHECK(p != nullptr && other != nullptr);
    if (p == nullptr || other == nullptr) {
        return 1;
    }
    CheckIdentity(p);
    CheckConsole(p);
    // Before any Configure, CreateTag is refused with code -1 and a tag error text.
    CHECK(DLL("slot 5 CreateTag", p->CreateTag("RET_MEM?8?int")) == nullptr);
    CHECK(DLL("slot 20 GetLastErrorCode", p->GetLastErrorCode()) == -1);
    CHECK(StartsWith(DLL("slot 21 GetLastErrorText", p->GetLastErrorText()), "Tag URI error: RET_MEM?8?int - "));
    CHECK(DLL("slot 4 Configure", p->Configure("CfgVer=1 model=Gostel")));
    CheckErrors(p);

    HostDevice device;
    std::int32_t block[2] = {};
    tavo::DeviceServices* handedOver = &device;
    // The device's address goes into the first word of an 8-byte block; Control with code 2 is
    // refused, and with DeviceServices it hands the device to the protocol.
    memcpy(block, &handedOver, sizeof handedOver);
    CHECK(!DLL("slot 31 Control", p->Control(static_cast<tavo::ControlCode>(2), block)));
    CHECK(DLL("slot 31 Control", p->Control(tavo::ControlCode::DeviceServices, block)));
    CHECK(DLL("slot 8 Start", p->Start()));
    // Starting must reach the device's Activate operation.
    CHECK(SameText(last.operation, "Activate"));

    // The order matters: CheckTypeFamilies writes values that later checks read, and
    // CheckBooleansReturned needs `device` to patch its table.
    CheckTypeFamilies(p);
    CheckDeviceOperations(p);
    CheckBooleansPassedIn(p);
    CheckBooleansReturned(p, device);
    CheckAlignments(p);
    CheckOwnedTags(p);

    CHECK(DLL("slot 9 Stop", p->Stop()));
    CHECK(SameText(last.operation, "Deactivate"));
    (void)CreateTag(p, "RET_MEM?8?int");  // left to the protocol's end
    // The protocol is destroyed through the factory, and a null pointer there must be accepted.
    DLL("protocol factory slot 5 DestroyProtocol", protocols->DestroyProtocol(p));
    DLL("protocol factory slot 5 DestroyProtocol", protocols->DestroyProtocol(nullptr));
    DLL("protocol slot 0 delete", Delete(other));

    DLL("module slot 5 Exit", module->Exit());
    CHECK(ReleasedCount(services, kServices) > releasedByRefusal);
    // Named, so a failing FreeLibrary is reported under unloading.
    currentSlot = "unloading";
    CHECK(FreeLibrary(library) != 0);
    return 0;
}

}  // namespace
}  // namespace host

extern "C" void __cdecl HostEntry() {
    using namespace host;
    // The exit code is 0 only when Run returned 0 and no check failed, either in the host or in a
    // callback; ExitProcess ends the run directly.
    const int loaded = Run(LastArgument());
    if (callbacks.failures != 0) {
        failures += callbacks.failures;
    }
    Print("msvc host: ");
    PrintNumber(callsChecked);
    Print(" calls into the library with the stack pointer checked, ");
    PrintNumber(callbacks.sitesMatched);
    Print(" callback sites with matching stack correction, ");
    PrintNumber(callbacks.sitesPushOnly);
    Print(" without one\n");
    if (loaded != 0 || failures != 0) {
        Print("msvc host: ");
        PrintNumber(failures);
        Print(" check(s) failed\n");
        ExitProcess(1);
    }
    Print("msvc host: all checks passed\n");
    ExitProcess(0);
}
