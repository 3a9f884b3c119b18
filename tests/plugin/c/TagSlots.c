/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
/* The twelve ITag slots and the four that TagBase and ProtgenTag add, called
 * by position from C on tags that a configured Protocol_TAVO made, through
 * the library loaded with the dynamic loader. Exits 0 when every check
 * passed. */
#include "SlotCalls.h"

/* Each macro fetches the entry at a fixed slot, casts it to the operation's type and calls it with
   the tag as first argument; a wrong slot number or argument list here calls another operation
   with no compiler warning. */
#define ByteOffset(t) CALL0(t, 2, OP0(int32_t))
#define BitOffset(t) CALL0(t, 3, OP0(int32_t))
#define Specification(t) CALL0(t, 4, OP0(const char*))
#define DataType(t) CALL0(t, 5, OP0(int32_t))
#define Size(t) CALL0(t, 6, OP0(int32_t))
#define ElementType(t) CALL0(t, 7, OP0(int32_t))
#define StorageSize(t) CALL0(t, 8, OP0(int32_t))
#define Convert(t, s, d, w) CALL(t, 9, OP(bool, const void*, void*, bool), s, d, w)
#define IsReadOnly(t) CALL0(t, 10, OP0(bool))
#define IsWriteOnly(t) CALL0(t, 11, OP0(bool))
#define ConvertValue(t, s, d, w) CALL(t, 12, OP(bool, const void*, void*, bool), s, d, w)
#define ApplyModifier(t, b, n, w) CALL(t, 13, OP(bool, void*, const char*, bool), b, n, w)
#define DeviceTransform(t, b, w) CALL(t, 14, OP(bool, void*, bool), b, w)
#define SelectItem(t, i) CALL(t, 15, OP(bool, int32_t), i)
/* Clone and destruction sit at slots 1 and 0; slot 0 takes a flag, always 1 here, and the checks
   expect it to return the address it was given. */
#define Clone(t) CALL0(t, 1, OP0(void*))
#define DestroyAndFree(t) CALL(t, 0, OP(void*, unsigned), 1u)

/* Slot 21 of a protocol object returns the text of its latest error, read right after a refused
   tag. */
#define LastText(p) CALL0(p, 21, OP0(const char*))

/* Expected values for one tag, one field per getter that CheckAddressing compares; scalars carry
   an element type of 0. */
typedef struct {
    const char* specification;
    int32_t byteOffset, bitOffset, dataType, size, elementType, storageSize;
    bool readOnly, writeOnly;
} Expected;

/* Compares every getter with its expectation; a mismatch only bumps failures, so all differing
   fields of one tag are reported. */
static void CheckAddressing(void* tag, const Expected* e) {
    CHECK_TEXT(Specification(tag), e->specification);
    CHECK(ByteOffset(tag) == e->byteOffset);
    CHECK(BitOffset(tag) == e->bitOffset);
    CHECK(DataType(tag) == e->dataType);
    CHECK(Size(tag) == e->size);
    CHECK(ElementType(tag) == e->elementType);
    CHECK(StorageSize(tag) == e->storageSize);
    CHECK(IsReadOnly(tag) == e->readOnly);
    CHECK(IsWriteOnly(tag) == e->writeOnly);
}

/* Creates a protocol through factory slot 4 and configures it through its slot 4; a null protocol
   is returned uncounted, so callers add the failure, while a refused configuration is counted and
   the protocol still returned. */
static void* Configured(void* protocols, const char* configuration) {
    void* p = CALL(protocols, 4, OP(void*, const char*), "TAVO");
    if (p == NULL) {
        return NULL;
    }
    CHECK(CALL(p, 4, OP(bool, const char*), configuration)); /* Configure */
    return p;
}

static void CheckGostel(void* protocols) {
    static const Expected kBit = {"RET_MEM?10.3?boolean", 10, 3, TavoTypeBoolean, 1, 0, 1, false, false};
    static const Expected kBits = {" RET_MEM ? 10.6 ? boolean-4(inv) ",
                                   10, 6, TavoTypeBooleanArray, 4, TavoTypeBoolean, 2, false, false};
    const unsigned char flags[4] = {1, 0, 0, 5};
    unsigned char device[2] = {0x00, 0xff};
    unsigned char back[4] = {9, 9, 9, 9};
    unsigned char scratch[2] = {0x12, 0x34};
    void* p = Configured(protocols, "CfgVer=1 model=Gostel");
    void* bit;
    void* bits;

    if (p == NULL) {
        ++failures;
        return;
    }
    bit = CALL(p, 5, OP(void*, const char*), kBit.specification); /* CreateTag: listed, owned by p */
    bits = CALL(p, 81, OP(void*, const char*), kBits.specification); /* NewTag: owned by us */
    /* Stops on a missing tag, since each later call reads the tag's table. */
    CHECK(bit != NULL && bits != NULL);
    if (bit == NULL || bits == NULL) {
        return;
    }
    CheckAddressing(bit, &kBit);
    CheckAddressing(bits, &kBits);

    /* inv on writing: 1,0,0,5 -> bits 0,1,1,0 at bits 6..9 */
    CHECK(Convert(bits, flags, device, true));
    /* Bits 6 and 7 of byte 0 get 0 and 1, giving 0x80; bits 0 and 1 of byte 1 get 1 and 0, so 0xff
       loses bit 1 and becomes 0xfd. */
    CHECK(device[0] == 0x80 && device[1] == 0xfd);
    CHECK(ConvertValue(bits, device, back, false));
    /* Reading inverts again: 0,1,1,0 comes back as 1,0,0,1, so the 5 written returns as 1. */
    CHECK(back[0] == 1 && back[1] == 0 && back[2] == 0 && back[3] == 1);

    CHECK(ApplyModifier(bit, scratch, "swapnibble", true));
    CHECK(scratch[0] == 0x21 && scratch[1] == 0x34); /* Size() is 1: one byte only */
    /* An unknown modifier name and a device transform on this tag are both refused. */
    CHECK(!ApplyModifier(bit, scratch, "nonsense", true));
    CHECK(!DeviceTransform(bit, scratch, true));
    CHECK(!SelectItem(bit, 0)); /* a scalar stays as it is */
    CHECK(DataType(bit) == TavoTypeBoolean);

    /* bits came from NewTag, so it is destroyed here; bit belongs to p. */
    CHECK(DestroyAndFree(bits) == bits);

    /* Both factories refuse a bad specification with null and leave the reason in the protocol's
       last text. */
    CHECK(CALL(p, 5, OP(void*, const char*), "RET_MEM?16384?byte") == NULL);
    CHECK_TEXT(LastText(p), "Tag URI error: RET_MEM?16384?byte - Index out of range");
    CHECK(CALL(p, 81, OP(void*, const char*), "RET_MEM?0?byte--3") == NULL);
    CHECK_TEXT(LastText(p), "Tag URI error: RET_MEM?0?byte--3 - byte--3: data type unknown");

    CALL(protocols, 5, OP(void, void*), p); /* DestroyProtocol also destroys the listed tag */
}

static void CheckIlvetAndJorm(void* protocols) {
    static const Expected kLeds = {"LED1?2?unsignedInt-4",
                                   8, 0, TavoTypeUnsignedIntArray, 16, TavoTypeUnsignedInt, 16, false, false};
    static const Expected kLed = {"LED1?2?unsignedInt-4", 12, 0, TavoTypeUnsignedInt, 4, 0, 4, false, false};
    static const Expected kPassword = {"WIFI_PW?0?string-64",
                                       0, 0, TavoTypeStringArray, 64, TavoTypeByte, 64, false, true};
    static const Expected kInput = {"GI_in1?0?boolean", 0, 0, TavoTypeBoolean, 1, 0, 1, true, false};
    void* ilvet = Configured(protocols, "CfgVer=1 model=Ilvet");
    void* jorm = Configured(protocols, "CfgVer=1 model=Jorm");
    void* leds;
    void* led;
    void* password;
    void* input;

    if (ilvet == NULL || jorm == NULL) {
        ++failures;
        return;
    }
    leds = CALL(ilvet, 81, OP(void*, const char*), kLeds.specification);
    password = CALL(jorm, 81, OP(void*, const char*), kPassword.specification);
    /* input comes from CreateTag and stays owned by jorm, so it is not destroyed here, unlike leds
       and password. */
    input = CALL(jorm, 5, OP(void*, const char*), kInput.specification);
    CHECK(leds != NULL && password != NULL && input != NULL);
    if (leds != NULL) {
        CheckAddressing(leds, &kLeds);
        led = Clone(leds);
        CHECK(led != NULL && led != leds);
        if (led != NULL) {
            /* Selecting element 1 of the clone moves it to byte 8 + 1*4 = 12 as one 4-byte scalar,
               as kLed states. */
            CHECK(SelectItem(led, 1));
            CheckAddressing(led, &kLed);
            CHECK(DestroyAndFree(led) == led);
        }
        CheckAddressing(leds, &kLeds); /* the original is untouched */
        DestroyAndFree(leds);
    }
    if (password != NULL) {
        CheckAddressing(password, &kPassword);
        DestroyAndFree(password);
    }
    if (input != NULL) {
        CheckAddressing(input, &kInput);
    }
    CALL(protocols, 5, OP(void, void*), ilvet);
    CALL(protocols, 5, OP(void, void*), jorm);
}

int main(void) {
    void* handle;
    GetInterfaceFactoryFn getFactory = LoadExport(&handle);
    void* protocols;

    if (getFactory == NULL) {
        return 1;
    }
    /* The exported function returns the interface factory, whose slot 0 looks up an interface by
       name. */
    protocols = CALL(getFactory(), 0, OP(void*, const char*), "IProtocolFactory");
    if (protocols == NULL) {
        fprintf(stderr, "no IProtocolFactory\n");
        return 1;
    }
    CheckGostel(protocols);
    CheckIlvetAndJorm(protocols);
    /* Unloaded only after every tag and protocol is destroyed; the result is not checked. */
    UnloadLibrary(handle);

    if (failures != 0) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    puts("tag slots: all checks passed");
    return 0;
}
