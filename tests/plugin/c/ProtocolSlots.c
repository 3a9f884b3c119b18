/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
/* Every one of the 92 slots of a Protocol_TAVO, called by position from C
 * through the library loaded with the dynamic loader. Slots that take a tag
 * use one made by the protocol itself. Exits 0 when every check passed. */
#include "SlotCalls.h"

/* Field 1 is 10, the element index. The same spec fails before Configure and succeeds after it. */
static const char* const kTagSpec = "RET_MEM?10?unsignedByte";
/* The -4 suffix gives four elements, items 0 to 3 in CheckArrayItems. */
static const char* const kArrayTagSpec = "RET_MEM?20?unsignedByte-4";
/* CheckTags sends this before creating any tag; CheckBeforeConfiguration runs without it. */
static const char* const kConfiguration = "CfgVer=1 model=Gostel";
/* A code that no TavoControlCode names: Control refuses it. */
static const int32_t kUnnamedControlCode = 2;

/* Slots 20 and 21 give the error code and text left by the last operation that set them. */
#define LastCode(p) CALL0(p, 20, OP0(int32_t))
#define LastText(p) CALL0(p, 21, OP0(const char*))

/* Checks that an operation left this code and text in the error state. */
#define CHECK_ERROR(p, code, text)      \
    do {                                \
        CHECK(LastCode(p) == (code));   \
        CHECK_TEXT(LastText(p), (text)); \
    } while (0)

/* A NULL text never matches. */
static bool StartsWith(const char* text, const char* prefix) {
    return text != NULL && strncmp(text, prefix, strlen(prefix)) == 0;
}

static void CheckIdentity(void* p) {
    /* Every name in this list must return the protocol itself; names outside it give NULL. */
    static const char* const kAnswered[] = {"Protocol_TAVO", "ProtocolBase", "IProtocol7", "IProtocol6", "IProtocol5",
                                            "IProtocol4",    "IProtocol3",   "IProtocol2", "IProtocol"};
    size_t i;
    for (i = 0; i < sizeof kAnswered / sizeof kAnswered[0]; ++i) {
        CHECK(CALL(p, 1, OP(void*, const char*), kAnswered[i]) == p);
    }
    CHECK(CALL(p, 1, OP(void*, const char*), "ProtgenProtocol") == NULL);
    CHECK(CALL(p, 1, OP(void*, const char*), "IInterface") == NULL);
    CHECK_TEXT(CALL0(p, 2, OP0(const char*)), "Protocol_TAVO");
    CHECK(CALL0(p, 3, OP0(int32_t)) == 100);
    CHECK_TEXT(CALL0(p, 18, OP0(const char*)), "TAVO");
    CHECK_TEXT(CALL0(p, 19, OP0(const char*)), "TAVO");
    /* A new protocol reports code 1 with an empty text. */
    CHECK(LastCode(p) == 1);
    CHECK_TEXT(LastText(p), "");
    CHECK(CALL0(p, 22, OP0(int32_t)) == 217);
    CHECK(CALL0(p, 23, OP0(int32_t)) == 0);
    CHECK_TEXT(CALL0(p, 24, OP0(const char*)), "System Variables");
}

static void CheckTextsAndNames(void* p) {
    char buffer[64];
    int32_t written;

    memset(buffer, 'x', sizeof buffer);
    /* GetInfoText: as many characters as fit, no terminating zero of its own. */
    written = CALL(p, 25, OP(int32_t, char*, int32_t), buffer, 10);
    /* buffer[10] still holding 'x' shows that nothing was written past the limit. */
    CHECK(written == 10 && memcmp(buffer, "Protocol: ", 10) == 0 && buffer[10] == 'x');
    CHECK_TEXT(CALL0(p, 26, OP0(const char*)), "compressedXML=0"); /* GetXmlDescription */
    CHECK(!CALL0(p, 27, OP0(bool)));                              /* OmitServiceInfo */

    CHECK_TEXT(CALL0(p, 28, OP0(const char*)), "TAVO");
    CALL(p, 29, OP(void, const char*), "Panel 1");
    CHECK_TEXT(CALL0(p, 28, OP0(const char*)), "Panel 1");
    /* An empty name restores the default TAVO instead of being stored. */
    CALL(p, 29, OP(void, const char*), "");
    CHECK_TEXT(CALL0(p, 28, OP0(const char*)), "TAVO");

    memset(buffer, 'x', sizeof buffer);
    CHECK(CALL(p, 30, OP(bool, const char*, char*, int32_t), "help", buffer, (int32_t)sizeof buffer)); /* ConsoleCommand */
    /* The x fill means any zero found must have been written by the command. */
    CHECK(memchr(buffer, '\0', sizeof buffer) != NULL);
    /* kUnnamedControlCode is refused, even with NULL data. */
    CHECK(!CALL(p, 31, OP(bool, int32_t, void*), kUnnamedControlCode, NULL)); /* Control */
}

static void CheckPlainAnswers(void* p) {
    /* None of these touches the error state. */
    const int32_t code = LastCode(p);
    char text[128];
    snprintf(text, sizeof text, "%s", LastText(p));
    CHECK(!CALL0(p, 34, OP0(bool)));
    /* Every pointer passed is NULL. Each slot that returns a value gives false or 0, except
       GetMaxPreReadElements. */
    CHECK(CALL(p, 35, OP(int32_t, void*), NULL) == 0);
    CHECK(!CALL0(p, 36, OP0(bool)));
    CHECK(CALL(p, 37, OP(int32_t, void*), NULL) == 0);
    CHECK(CALL(p, 41, OP(int32_t, void*), NULL) == 0);
    CHECK(CALL(p, 42, OP(int32_t, void*), NULL) == 16777215); /* GetMaxPreReadElements */
    CHECK(!CALL(p, 46, OP(bool, void*), NULL));
    CHECK(!CALL(p, 47, OP(bool, void*, void*, void*), NULL, NULL, NULL));
    CHECK(!CALL(p, 48, OP(bool, void*, void*, void*, void*), NULL, NULL, NULL, NULL));
    CHECK(CALL0(p, 53, OP0(int32_t)) == 0);
    CHECK(!CALL(p, 54, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 55, OP(bool, void*), NULL));
    CALL(p, 58, OP(void, void*), NULL);
    CHECK(CALL(p, 61, OP(int32_t, void*), NULL) == 0);
    CALL(p, 62, OP(void, void*), NULL);
    CALL(p, 64, OP(void, void*), NULL);
    CHECK(CALL(p, 65, OP(int32_t, void*), NULL) == 0);
    CHECK(!CALL(p, 66, OP(bool, void*), NULL));
    CALL(p, 68, OP(void, void*), NULL);
    CHECK(CALL(p, 69, OP(int32_t, void*, void*, void*, void*, void*, void*, void*, void*, void*), NULL, NULL, NULL,
               NULL, NULL, NULL, NULL, NULL, NULL) == 0);
    CHECK(!CALL(p, 70, OP(bool, void*), NULL));
    CHECK(CALL(p, 82, OP(int32_t, int32_t), 0) == 0);   /* GetMaxTime */
    /* GetMaxTime does not depend on its argument: 0 and 999 both give 0. */
    CHECK(CALL(p, 82, OP(int32_t, int32_t), 999) == 0);
    CHECK(!CALL0(p, 86, OP0(bool)));                    /* SupportsItemAccess */
    /* Whatever error state came in, from a fresh protocol or from CheckRefusals, is still there. */
    CHECK_ERROR(p, code, text);
}

static void CheckRefusals(void* p) {
    /* Each refused slot sets code -1 and its own text. A write-object refusal (slot 52) placed
       between two slots with the same text proves the second one set that text itself. */
    CHECK(!CALL(p, 51, OP(bool, void*, void*), NULL, NULL));
    CHECK_ERROR(p, -1, "read object not supported");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK_ERROR(p, -1, "write object not supported");
    CHECK(CALL(p, 56, OP(void*, void*), NULL) == NULL);
    CHECK_ERROR(p, -1, "protocol does not support event channel");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(CALL(p, 57, OP(void*, void*), NULL) == NULL);
    CHECK_ERROR(p, -1, "protocol does not support event channel");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 59, OP(bool, void*, void*), NULL, NULL));
    CHECK_ERROR(p, -1, "protocol does not support event channel");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 60, OP(bool, void*, void*), NULL, NULL));
    CHECK_ERROR(p, -1, "protocol does not support event channel");
    CHECK(CALL(p, 63, OP(void*, void*), NULL) == NULL);
    CHECK_ERROR(p, -1, "protocol does not support alarms");
    CHECK(CALL(p, 67, OP(void*, void*), NULL) == NULL);
    CHECK_ERROR(p, -1, "protocol does not support trends");
    CHECK(!CALL(p, 89, OP(bool, void*, int32_t, const void*, int32_t), NULL, 0, NULL, 1));
    CHECK_ERROR(p, -1, "Writing bits not supported");
    CHECK(!CALL(p, 90, OP(bool, void*, int32_t, void*, int32_t), NULL, 0, NULL, 1));
    CHECK_ERROR(p, -1, "Reading bits not supported");
    /* Slot 91 is refused with the same datagram text that the multi-tag reads give. */
    CHECK(!CALL(p, 91, OP(bool, void**, int32_t, void*, int32_t*), NULL, 0, NULL, NULL));
    CHECK_ERROR(p, -1, "Reading datagram not supported");
}

static void CheckMultiTagReads(void* p) {
    int32_t results[1] = {0};
    uint64_t times[1] = {42};
    unsigned char values[1];

    /* A request for zero tags is still refused with the datagram text. */
    CHECK(!CALL(p, 17, OP(bool, void**, int32_t, void*), NULL, 0, values)); /* ReadTags */
    CHECK_ERROR(p, -1, "Reading datagram not supported");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 33, OP(bool, void**, int32_t, void*, int32_t*), NULL, 0, values, results));
    CHECK_ERROR(p, -1, "Reading datagram not supported");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    /* The timestamped read leaves times untouched, so 42 stays. */
    CHECK(!CALL(p, 73, OP(bool, void**, int32_t, void*, int32_t*, uint64_t*), NULL, 0, values, results, times));
    CHECK(times[0] == 42);
    CHECK_ERROR(p, -1, "Reading datagram not supported");
}

static void CheckSpecFields(void* p) {
    /* Slot 83 gives the field names as an array with a NULL after its three entries. */
    const char* const* names = CALL0(p, 83, OP0(const char* const*));
    CHECK(CALL0(p, 74, OP0(int32_t)) == 3);
    CHECK_TEXT(CALL(p, 75, OP(const char*, int32_t), 0), "memType");
    CHECK_TEXT(CALL(p, 75, OP(const char*, int32_t), 1), "arrayindex.subindex");
    CHECK_TEXT(CALL(p, 75, OP(const char*, int32_t), 2), "datatype");
    /* Indexes outside 0 to 2 give NULL, on either side. */
    CHECK(CALL(p, 75, OP(const char*, int32_t), 3) == NULL);
    CHECK(CALL(p, 75, OP(const char*, int32_t), -1) == NULL);
    CHECK(CALL(p, 76, OP(int32_t, const char*), "datatype") == 2);
    /* Name lookup is case sensitive and gives -1 for an unknown name. */
    CHECK(CALL(p, 76, OP(int32_t, const char*), "Datatype") == -1);
    CHECK(names != NULL && names[3] == NULL);
    if (names != NULL) {
        CHECK_TEXT(names[0], "memType");
    }
}

static void CheckBeforeConfiguration(void* p) {
    char expected[128];
    snprintf(expected, sizeof expected, "Tag URI error: %s - ", kTagSpec);
    /* Without Configure, CreateTag fails with code -1 and a text starting with the spec and a
       separator; the rest of the text is not checked. */
    CHECK(CALL(p, 5, OP(void*, const char*), kTagSpec) == NULL); /* CreateTag */
    CHECK(LastCode(p) == -1);
    CHECK(StartsWith(LastText(p), expected));
    CHECK(CALL(p, 81, OP(void*, const char*), kTagSpec) == NULL); /* NewTag */
    CHECK(StartsWith(LastText(p), expected));
    CALL(p, 6, OP(void, void*), NULL); /* DeleteTag(null) */
    /* Start without device services fails but leaves the tag error text in place. */
    CHECK(!CALL0(p, 8, OP0(bool)));    /* Start without device services */
    CHECK(StartsWith(LastText(p), expected));
    /* Stop on a protocol that was never started still reports success. */
    CHECK(CALL0(p, 9, OP0(bool)));     /* Stop when not started */
}

/* The slots that take a tag, on a tag of the protocol before it is started. */
static void CheckTagSlots(void* p, void* tag) {
    void* group[1];
    unsigned char buffer[16];
    int32_t length = -1;
    /* time starts at 42 so the checks can see that no refused read wrote a timestamp. */
    uint64_t time = 42;
    const char* field;

    group[0] = tag;
    /* A tag can share a request with itself. */
    CHECK(CALL(p, 7, OP(bool, void*, void*, bool), tag, tag, false));  /* CanShareRequest */
    /* Reads and writes before Start give code -3. */
    CHECK(!CALL(p, 10, OP(bool, void*, void*), tag, buffer));          /* ReadTag */
    CHECK_ERROR(p, -3, "Protocol not started");
    CHECK(!CALL(p, 11, OP(bool, void*, const void*), tag, buffer));    /* WriteTag */
    CHECK_ERROR(p, -3, "Protocol not started");
    /* Slot 52 sets a different text before each further -3 check, so each slot must set Protocol
       not started itself. */
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 12, OP(bool, void*, void*, int32_t), tag, buffer, 1)); /* ReadRawBytes */
    CHECK_ERROR(p, -3, "Protocol not started");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 13, OP(bool, void*, const void*, int32_t), tag, buffer, 1)); /* WriteBlock */
    CHECK_ERROR(p, -3, "Protocol not started");
    /* No grouping is offered: the group sizes are zero and every grouping question gives false or
       -1. */
    CHECK(CALL(p, 14, OP(int32_t, void*), tag) == 0);                  /* GetMaxGroupTags */
    CHECK(CALL(p, 15, OP(int32_t, void*), tag) == 0);                  /* GetMaxGroupBytes */
    CHECK(!CALL(p, 16, OP(bool, void*, void*), tag, tag));             /* CanGroupTogether */
    CHECK(!CALL(p, 32, OP(bool, void**, int32_t, void*), group, 0, tag)); /* CanJoinGroup */
    CHECK(CALL(p, 38, OP(int32_t, void*), tag) == -1);                 /* GetTagGroup */
    CHECK(!CALL(p, 39, OP(bool, void*), tag));                         /* UsesBitReads */
    /* Reading or writing zero bits succeeds, even before Start. */
    CHECK(CALL(p, 40, OP(bool, void*, void*, int32_t), tag, buffer, 0)); /* ReadBits of no bits */
    CHECK(!CALL(p, 43, OP(bool, void*, void*), tag, tag));             /* TagPrecedes */
    CHECK(!CALL(p, 44, OP(bool, void*, void*), tag, tag));             /* FollowsDirectly */
    CHECK(!CALL(p, 45, OP(bool, void*), tag));                         /* NeedsPreRead */
    CHECK(!CALL(p, 49, OP(bool, void*), tag));                         /* UsesBitWrites */
    CHECK(CALL(p, 50, OP(bool, void*, const void*, int32_t), tag, buffer, 0)); /* WriteBits of no bits */

    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    /* The timestamped reads give -3 before Start, like the plain ones. */
    CHECK(!CALL(p, 71, OP(bool, void*, void*, uint64_t*), tag, buffer, &time));
    CHECK_ERROR(p, -3, "Protocol not started");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 72, OP(bool, void*, void*, int32_t, uint64_t*), tag, buffer, 1, &time));
    CHECK_ERROR(p, -3, "Protocol not started");
    /* The bit read is refused with -1 ahead of the not-started check, and the time stays 42. */
    CHECK(!CALL(p, 80, OP(bool, void*, void*, int32_t, uint64_t*), tag, buffer, 8, &time));
    CHECK_ERROR(p, -1, "Reading bits not supported");
    CHECK(time == 42);

    /* Field 1 comes back as the rest of the spec from that field on, with length set to the
       field's own two characters; field 3 is past the end and gives NULL. */
    field = CALL(p, 77, OP(const char*, void*, int32_t, int32_t*), tag, 1, &length);
    CHECK(field != NULL && strcmp(field, "10?unsignedByte") == 0 && length == 2);
    CHECK(CALL(p, 77, OP(const char*, void*, int32_t, int32_t*), tag, 3, &length) == NULL);

    /* ReadArrayItem and WriteArrayItem on a tag that is not an array */
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    /* The not-an-array refusal (-1) comes before the not-started one. */
    CHECK(!CALL(p, 78, OP(bool, void*, int32_t, void*), tag, 0, buffer));
    CHECK_ERROR(p, -1, "accessing an array item where the tag is not array");
    CHECK(!CALL(p, 52, OP(bool, void*, void*), NULL, NULL));
    CHECK(!CALL(p, 79, OP(bool, void*, int32_t, const void*), tag, 0, buffer));
    CHECK_ERROR(p, -1, "accessing an array item where the tag is not array");
    /* The bit limit is eight per element: 16384 elements give 131072 bits. */
    CHECK(CALL(p, 84, OP(int32_t, void*, bool), tag, false) == 16384);   /* GetMaxElementsPerRequest */
    CHECK(CALL(p, 85, OP(int32_t, void*, bool), tag, true) == 16384 * 8); /* GetMaxBitsPerRequest */
    CHECK(!CALL(p, 87, OP(bool, void*, int32_t, const void*, int32_t), tag, 10, buffer, 1)); /* WriteElements */
    CHECK_ERROR(p, -3, "Protocol not started");
    CHECK(!CALL(p, 88, OP(bool, void*, int32_t, void*, int32_t), tag, 10, buffer, 1)); /* ReadElements */
    CHECK_ERROR(p, -3, "Protocol not started");
}

/* ReadArrayItem and WriteArrayItem check the item number, then read the whole
 * array (which fails before Start). */
static void CheckArrayItems(void* p, void* array) {
    unsigned char item = 0;
    if (array == NULL) {
        fprintf(stderr, "CreateTag(\"%s\") failed: %s\n", kArrayTagSpec, LastText(p));
        ++failures;
        return;
    }
    /* The item number is checked first. 4 and -1 lie outside items 0 to 3 and give -1, while 3 and
       0 pass and reach the not-started check. */
    CHECK(!CALL(p, 78, OP(bool, void*, int32_t, void*), array, 4, &item));
    CHECK_ERROR(p, -1, "accessing array item out of range");
    CHECK(!CALL(p, 78, OP(bool, void*, int32_t, void*), array, 3, &item));
    CHECK_ERROR(p, -3, "Protocol not started");
    CHECK(!CALL(p, 79, OP(bool, void*, int32_t, const void*), array, -1, &item));
    CHECK_ERROR(p, -1, "accessing array item out of range");
    CHECK(!CALL(p, 79, OP(bool, void*, int32_t, const void*), array, 0, &item));
    CHECK_ERROR(p, -3, "Protocol not started");
}

static void CheckTags(void* p) {
    void* tag;
    void* own;

    /* Configure must come before CreateTag; slot 4 takes the configuration text. */
    CHECK(CALL(p, 4, OP(bool, const char*), kConfiguration)); /* Configure */
    tag = CALL(p, 5, OP(void*, const char*), kTagSpec);
    if (tag == NULL) {
        fprintf(stderr, "CreateTag(\"%s\") failed: %s\n", kTagSpec, LastText(p));
        ++failures;
        return;
    }
    CheckTagSlots(p, tag);
    /* NewTag returns another object, owned by the caller, who frees it through its slot 0 with
       flag 1. */
    own = CALL(p, 81, OP(void*, const char*), kTagSpec); /* NewTag: the caller's */
    CHECK(own != NULL && own != tag);
    if (own != NULL) {
        CALL(own, 0, OP(void*, unsigned), 1u);
    }
    CheckArrayItems(p, CALL(p, 5, OP(void*, const char*), kArrayTagSpec));
    CALL(p, 6, OP(void, void*), tag); /* DeleteTag */
    (void)CALL(p, 5, OP(void*, const char*), kTagSpec); /* left to the destructor */
}

/* --- Device services written in C, with only the operations the console's
 * own commands use; the others stay empty and must not be called. --- */

enum { kDeviceSlots = 266, kGetService = 244, kSetCanSleepMode = 253, kServiceSlots = 24, kGetState = 4 };

/* Any object whose first word is its table pointer; the static tables below start out all null. */
typedef struct {
    const AnyFn* vtable;
} CObject;

static AnyFn serviceTable[kServiceSlots];
static AnyFn deviceTable[kDeviceSlots];
static CObject mobileService = {serviceTable};
static CObject device = {deviceTable};
/* Copies of the last SetCanSleepMode arguments, read by CheckConsoleOnCDevice. */
static char sleepInterface[16];
static int32_t sleepArguments[4];

/* The 3 written here is what the console must print for get_mobile_state. */
static int32_t TAVO_SLOT_CALL MobileGetState(CObject* self, int32_t* state) {
    (void)self;
    *state = 3;
    return 0;
}

static CObject* TAVO_SLOT_CALL DeviceGetService(CObject* self, const char* name) {
    (void)self;
    /* Only the name mobile gives a service; any other name gives NULL. */
    return strcmp(name, "mobile") == 0 ? &mobileService : NULL;
}

static bool TAVO_SLOT_CALL DeviceSetCanSleepMode(CObject* self, const char* interfaceName, int32_t id, int32_t idMask,
                                  int32_t extended, bool enable) {
    (void)self;
    /* Copied, and cut to 15 characters, so the check can read it after the call returns. */
    snprintf(sleepInterface, sizeof sleepInterface, "%s", interfaceName);
    sleepArguments[0] = id;
    sleepArguments[1] = idMask;
    sleepArguments[2] = extended;
    sleepArguments[3] = enable;
    return true;
}

/* The protocol's console commands that reach a device-services object made
 * by a host in C. */
static void CheckConsoleOnCDevice(void* protocols) {
    void* p = CALL(protocols, 4, OP(void*, const char*), "TAVO");
    /* Two pointers with the device object first; the protocol takes its device services from the
       block's first word. */
    void* block[2] = {&device, NULL};
    char output[32];

    /* Only these three slots are set and the others stay null, so the console commands must use
       just these. */
    serviceTable[kGetState] = (AnyFn)MobileGetState;
    deviceTable[kGetService] = (AnyFn)DeviceGetService;
    deviceTable[kSetCanSleepMode] = (AnyFn)DeviceSetCanSleepMode;
    if (p == NULL) {
        ++failures;
        return;
    }
    /* The protocol is configured and handed the device services but never started, and the console
       commands work on it as it is. */
    CHECK(CALL(p, 4, OP(bool, const char*), "CfgVer=1 model=Pravin"));
    CHECK(CALL(p, 31, OP(bool, int32_t, void*), TavoControlDeviceServices, block));
    CHECK(CALL(p, 30, OP(bool, const char*, char*, int32_t), "get_mobile_state", output, (int32_t)sizeof output));
    CHECK_TEXT(output, "3");
    /* The command's four numbers reach SetCanSleepMode in order, with the final 1 arriving as
       enable true. */
    CHECK(CALL(p, 30, OP(bool, const char*, char*, int32_t), "CANSleepMode can1 5 6 7 1", output,
               (int32_t)sizeof output));
    CHECK_TEXT(sleepInterface, "can1");
    CHECK(sleepArguments[0] == 5 && sleepArguments[1] == 6 && sleepArguments[2] == 7 && sleepArguments[3] == 1);
    /* The protocol goes back through DestroyProtocol, slot 5 of the protocol factory. */
    CALL(protocols, 5, OP(void, void*), p);
}

int main(void) {
    void* handle;
    GetInterfaceFactoryFn getFactory = LoadExport(&handle);
    void* protocols;
    void* p;
    void* other;

    if (getFactory == NULL) {
        return 1;
    }
    /* Slot 0 of the interface factory gives the protocol factory, and slot 4 of that creates a
       protocol. */
    protocols = CALL(getFactory(), 0, OP(void*, const char*), "IProtocolFactory");
    p = CALL(protocols, 4, OP(void*, const char*), "TAVO");
    /* A second protocol, left untouched until it is destroyed through its own slot 0. */
    other = CALL(protocols, 4, OP(void*, const char*), "TAVO");
    if (p == NULL || other == NULL) {
        fprintf(stderr, "CreateProtocol(\"TAVO\") gave null\n");
        return 1;
    }

    CheckIdentity(p);
    CheckTextsAndNames(p);
    CheckPlainAnswers(p);
    CheckRefusals(p);
    /* Run again after CheckRefusals: the last refusal's code and text pass through the plain
       answers unchanged. */
    CheckPlainAnswers(p); /* a refusal stands through the plain answers */
    CheckMultiTagReads(p);
    CheckSpecFields(p);
    /* Must run before CheckTags, whose Configure would let the tag be created. */
    CheckBeforeConfiguration(p);
    CheckTags(p);
    CheckConsoleOnCDevice(protocols);

    /* The returned pointer must equal the object's own address. */
    CHECK(CALL(other, 0, OP(void*, unsigned), 1u) == other); /* slot 0: destroy and free */
    CALL(protocols, 5, OP(void, void*), p);                  /* DestroyProtocol */
    /* Both protocols are gone before the library is unloaded. */
    UnloadLibrary(handle);

    if (failures != 0) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    puts("protocol slots: all checks passed");
    return 0;
}
