/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
/* The device services written in plain C, as a host in C lays them out: an
 * object whose first word points at a table of operations, the first listed
 * operation in slot 0, no destructor slot, one slot per unused operation.
 * The library, loaded with the dynamic loader, is handed this object with
 * TavoControlDeviceServices and started; reads and writes of memory types
 * spread over the whole table must arrive at the slot the list gives, with
 * their arguments. Exits 0 when every check passed. */
#include "SlotCalls.h"

/* DeviceServices slots, counted along the list of operations. */
enum {
    /* Only the slots that some check calls are named. BuildTables fills every other slot with
       Unexpected, so a call landing one slot off is counted instead of reaching a named operation. */
    kReadT1 = 0,
    kReadT7 = 4,           /* T1 T2 T3 T4 T7 T5 T6 T8 */
    kReadE4 = 31,          /* 8 T + 12 D + 6 N + E1 E2 E3 ED = 30, then one unused slot */
    kGetTemperature = 68,  /* 31 + 11 E + 4 U + 4 S + 5 I + 3 C + 10 V = 68 */
    kReadVB = 69,
    kWriteT1 = 91,         /* 69 + 22 reads (VB..VI L B R K J) */
    kWriteN5 = 115,        /* 91 + 8 T + 12 D + 4 unused */
    kReadW1 = 143,         /* 115 + N5 + 4 E + 1 unused + 17 V + L1 + 4 B = 143 */
    kReadW8 = 210,         /* W1..W7, W9..W68, then W8 */
    kReadJQ14I = 211,
    kReadRetentive = 217,
    kWriteRetentive = 218,
    kActivate = 219,
    kDeactivate = 220,
    kReadDB_ST = 221,
    kReadNfc = 229,        /* after DB_ST DB_MS DB_EC and the five VCS operations */
    kGetService = 244,     /* NFC 2, I6 WL WL ACX ACD 5, six sensors, two unused */
    kReadWifi = 247,
    kReadK7Value = 256,
    kReadGnss = 260,       /* two unused slots before it */
    kWriteHap = 264,       /* one unused slot, ReadHap, WriteHap */
    kReadSYS_COUNTRY = 265,
    /* Size of the table, one past kReadSYS_COUNTRY, the last named slot. */
    kDeviceSlots = 266
};

/* SystemService slots. */
enum { kStartService = 1, kGetState = 4, kReadMT = 5, kReadMX = 7, kSetProperty = 23, kServiceSlots = 24 };

/* What the last operation received. */
static struct {
    /* Name of the operation called last. RunCase sets it to NULL before each request, so a request
       that reaches no operation reports nothing. */
    const char* operation;
    /* The string argument the operation got (a name or a suffix), or NULL for operations that take
       none. */
    const char* text;
    /* Up to three integer arguments, in the order the operation passes them to Record, with zero
       where it has fewer. */
    int64_t numbers[3];
    int calls;
} last;
/* Counts calls into slots that no check expects; main requires it to stay zero. */
static int unexpected = 0;

/* Overwrites the record, so only the most recent call survives; that is why each case is checked
   right after its single request. */
static void Record(const char* operation, const char* text, int64_t a, int64_t b, int64_t c) {
    last.operation = operation;
    last.text = text;
    last.numbers[0] = a;
    last.numbers[1] = b;
    last.numbers[2] = c;
    ++last.calls;
}

/* Fills every slot that no check expects to be called. */
static void TAVO_SLOT_CALL Unexpected(void* self) {
    (void)self;
    ++unexpected;
}

/* Writes the full eight-byte pattern, so the check in main can see whether every byte of a uint64
   element comes back in place and in order. */
static bool TAVO_SLOT_CALL ReadT1(void* self, void* data, int32_t count) {
    const uint64_t clock = 0x0102030405060708ULL;
    (void)self;
    memcpy(data, &clock, sizeof clock);
    Record("ReadT1", NULL, count, 0, 0);
    return true;
}
/* Each generated reader sets only the first byte of the destination and records the element count
   it was given. */
#define VARIABLE_READ(N)                                        \
    static bool TAVO_SLOT_CALL Read##N(void* self, void* data, int32_t count) { \
        (void)self;                                             \
        memset(data, 0x11, 1);                                  \
        Record("Read" #N, NULL, count, 0, 0);                   \
        return true;                                            \
    }
VARIABLE_READ(T7)
VARIABLE_READ(E4)
VARIABLE_READ(VB)
VARIABLE_READ(W1)
VARIABLE_READ(W8)
VARIABLE_READ(SYS_COUNTRY)
#define VARIABLE_WRITE(N)                                              \
    static bool TAVO_SLOT_CALL Write##N(void* self, const void* data, int32_t count) { \
        (void)self;                                                    \
        (void)data;                                                    \
        Record("Write" #N, NULL, count, 0, 0);                         \
        return true;                                                   \
    }
VARIABLE_WRITE(T1)
VARIABLE_WRITE(N5)

static bool TAVO_SLOT_CALL GetTemperature(void* self, int32_t sensor, int32_t* value) {
    (void)self;
    *value = 21;
    Record("GetTemperature", NULL, sensor, 0, 0);
    return true;
}
/* Records the slot number the library derived from the spec; the JQ14#3I case expects 2 here. */
static bool TAVO_SLOT_CALL ReadJQ14I(void* self, int32_t slot, void* data) {
    (void)self;
    memset(data, 0x05, 1);
    Record("ReadJQ14I", NULL, slot, 0, 0);
    return true;
}
/* Fills count bytes, so the destination must hold at least as many bytes as the count the library
   passes. */
static bool TAVO_SLOT_CALL ReadRetentive(void* self, int32_t index, int32_t count, void* data) {
    (void)self;
    memset(data, 0x22, (size_t)count);
    Record("ReadRetentive", NULL, index, count, 0);
    return true;
}
static bool TAVO_SLOT_CALL WriteRetentive(void* self, int32_t index, int32_t count, const void* data) {
    (void)self;
    (void)data;
    Record("WriteRetentive", NULL, index, count, 0);
    return true;
}
static bool TAVO_SLOT_CALL ReadNfc(void* self, int32_t index, int32_t count, void* data) {
    (void)self;
    (void)data;
    Record("ReadNfc", NULL, index, count, 0);
    return true;
}
static bool TAVO_SLOT_CALL Activate(void* self) {
    (void)self;
    Record("Activate", NULL, 0, 0, 0);
    return true;
}
static bool TAVO_SLOT_CALL Deactivate(void* self) {
    (void)self;
    Record("Deactivate", NULL, 0, 0, 0);
    return true;
}
static bool TAVO_SLOT_CALL ReadDB_ST(void* self, void* data, int32_t byteOffset) {
    (void)self;
    (void)data;
    Record("ReadDB_ST", NULL, byteOffset, 0, 0);
    return true;
}
static bool TAVO_SLOT_CALL ReadWifi(void* self, const char* name, void* data, int32_t count) {
    (void)self;
    (void)data;
    Record("ReadWifi", name, count, 0, 0);
    return true;
}
/* The only operation that takes three numbers: Record gets selector, index and count, so the K7_PO
   case expects {0, 2, 1} with the suffix PO. */
static bool TAVO_SLOT_CALL ReadK7Value(void* self, int32_t selector, const char* suffix, int32_t index, void* data, int32_t count) {
    (void)self;
    (void)data;
    Record("ReadK7Value", suffix, selector, index, count);
    return true;
}
static bool TAVO_SLOT_CALL ReadGnss(void* self, const char* name, void* data, int32_t count) {
    (void)self;
    (void)data;
    Record("ReadGnss", name, count, 0, 0);
    return true;
}
static bool TAVO_SLOT_CALL WriteHap(void* self, const char* suffix, const void* data, int32_t count) {
    (void)self;
    (void)data;
    Record("WriteHap", suffix, count, 0, 0);
    return true;
}

/* The mobile and cloud services, one C object each. */
static int32_t TAVO_SLOT_CALL StartService(void* self) {
    (void)self;
    Record("StartService", NULL, 0, 0, 0);
    return 0;
}
/* Service operations return an int32_t, 0 in each one here, where the device operations return
   bool. */
static int32_t TAVO_SLOT_CALL GetState(void* self, void* state) {
    const int32_t running = 7;
    (void)self;
    memcpy(state, &running, sizeof running);
    Record("GetState", NULL, 0, 0, 0);
    return 0;
}
static int32_t TAVO_SLOT_CALL ReadMT(void* self, void* data) {
    const int32_t technology = 4;
    (void)self;
    memcpy(data, &technology, sizeof technology);
    Record("ReadMT", NULL, 0, 0, 0);
    return 0;
}
static int32_t TAVO_SLOT_CALL ReadMX(void* self, void* data, int32_t index, int32_t count) {
    (void)self;
    (void)data;
    Record("ReadMX", NULL, index, count, 0);
    return 0;
}
static int32_t TAVO_SLOT_CALL SetProperty(void* self, const char* name, const void* data, int32_t count) {
    (void)self;
    (void)data;
    Record("SetProperty", name, count, 0, 0);
    return 0;
}

/* The service object has its own table. Every GetService call returns this same object whatever
   name is asked for, so all service requests land in serviceTable. */
static AnyFn serviceTable[kServiceSlots];
static BoundaryObject service = {serviceTable};

static void* TAVO_SLOT_CALL GetService(void* self, const char* name) {
    (void)self;
    Record("GetService", name, 0, 0, 0);
    return &service;
}

/* The object's first word points at deviceTable; main stores the object's address at the start of
   the control block. */
static AnyFn deviceTable[kDeviceSlots];
static BoundaryObject device = {deviceTable};

/* Casts each function to the one slot type the table holds; whoever calls a slot must cast it back
   to the right signature. */
#define SET(table, slot, function) (table)[slot] = (AnyFn)(function)

static void BuildTables(void) {
    int slot;
    /* Unexpected goes in first and the named slots are set over it, so a slot left unnamed can
       only count as unexpected. */
    for (slot = 0; slot < kDeviceSlots; ++slot) deviceTable[slot] = (AnyFn)Unexpected;
    for (slot = 0; slot < kServiceSlots; ++slot) serviceTable[slot] = (AnyFn)Unexpected;
    SET(deviceTable, kReadT1, ReadT1);
    SET(deviceTable, kReadT7, ReadT7);
    SET(deviceTable, kReadE4, ReadE4);
    SET(deviceTable, kGetTemperature, GetTemperature);
    SET(deviceTable, kReadVB, ReadVB);
    SET(deviceTable, kWriteT1, WriteT1);
    SET(deviceTable, kWriteN5, WriteN5);
    SET(deviceTable, kReadW1, ReadW1);
    SET(deviceTable, kReadW8, ReadW8);
    SET(deviceTable, kReadJQ14I, ReadJQ14I);
    SET(deviceTable, kReadRetentive, ReadRetentive);
    SET(deviceTable, kWriteRetentive, WriteRetentive);
    SET(deviceTable, kActivate, Activate);
    SET(deviceTable, kDeactivate, Deactivate);
    SET(deviceTable, kReadDB_ST, ReadDB_ST);
    SET(deviceTable, kReadNfc, ReadNfc);
    SET(deviceTable, kGetService, GetService);
    SET(deviceTable, kReadWifi, ReadWifi);
    SET(deviceTable, kReadK7Value, ReadK7Value);
    SET(deviceTable, kReadGnss, ReadGnss);
    SET(deviceTable, kWriteHap, WriteHap);
    SET(deviceTable, kReadSYS_COUNTRY, ReadSYS_COUNTRY);
    SET(serviceTable, kStartService, StartService);
    SET(serviceTable, kGetState, GetState);
    SET(serviceTable, kReadMT, ReadMT);
    SET(serviceTable, kReadMX, ReadMX);
    SET(serviceTable, kSetProperty, SetProperty);
}

/* One element request through protocol slot 88 (read) or 87 (write). */
typedef struct {
    /* Model named in the configuration text that RunCase sends before creating the tag. */
    const char* model;
    /* Tag spec handed to CreateTag through slot 5. */
    const char* spec;
    /* true sends the request through WriteElements (slot 87), false through ReadElements (slot
       88). */
    bool write;
    /* Element index and count passed with the request. */
    int32_t index;
    int32_t count;
    const char* operation; /* the last operation the device saw */
    /* The string argument the operation must have received, or NULL where it takes none. */
    const char* text;
    /* Expected numbers in Record order; for example, the RET_MEM rows expect index 8 and count 4
       for a request of 4 elements at index 8. */
    int64_t numbers[3];
} Case;

/* A row passes only when the named operation was the last one called, with exactly the text and
   numbers given. Rows that expect a service operation can reach it only through the object
   GetService returns, and that later call overwrites GetService's own record. */
static const Case kCases[] = {
    {"Olvar", "T7?0?int", false, 0, 1, "ReadT7", NULL, {1, 0, 0}},
    {"Olvar", "E4?0?int", false, 0, 1, "ReadE4", NULL, {1, 0, 0}},
    {"Olvar", "T1?0?uint64", true, 0, 1, "WriteT1", NULL, {1, 0, 0}},
    {"Olvar", "N5?0?string-6", true, 0, 6, "WriteN5", NULL, {6, 0, 0}},
    {"Olvar", "DB_ST?4?unsignedByte", false, 4, 1, "ReadDB_ST", NULL, {4, 0, 0}},
    {"Ilvet", "TMP?0?int", false, 0, 1, "GetTemperature", NULL, {1, 0, 0}},
    {"Casmo", "VB?0?float", false, 0, 1, "ReadVB", NULL, {1, 0, 0}},
    {"Dulf", "W1?0?unsignedByte", false, 0, 1, "ReadW1", NULL, {1, 0, 0}},
    {"Dulf", "W8?0?byte", false, 0, 1, "ReadW8", NULL, {1, 0, 0}},
    {"Emvar", "JQ14#3I?0?unsignedByte", false, 0, 1, "ReadJQ14I", NULL, {2, 0, 0}},
    {"Gostel", "RET_MEM?8?int", false, 8, 4, "ReadRetentive", NULL, {8, 4, 0}},
    {"Gostel", "RET_MEM?8?int", true, 8, 4, "WriteRetentive", NULL, {8, 4, 0}},
    {"Harnok", "NFC?3?unsignedByte", false, 3, 1, "ReadNfc", NULL, {3, 1, 0}},
    {"Harnok", "WIFI_ID?0?string-8", false, 0, 8, "ReadWifi", "WIFI_ID", {8, 0, 0}},
    {"Farnel", "K7_PO?2?unsignedShort", false, 2, 1, "ReadK7Value", "PO", {0, 2, 1}},
    {"Farnel", "HAP_MODE?0?boolean", true, 0, 8, "WriteHap", "MODE", {8, 0, 0}},
    {"Farnel", "SYS_COUNTRY?0?string-2", false, 0, 2, "ReadSYS_COUNTRY", NULL, {2, 0, 0}},
    {"Abrin", "GNSS_SA?0?int", false, 0, 1, "ReadGnss", "GNSS_SA", {1, 0, 0}},
    {"Abrin", "MT?0?int", false, 0, 1, "ReadMT", NULL, {0, 0, 0}},
    {"Abrin", "MX?1?unsignedInt", false, 1, 1, "ReadMX", NULL, {1, 1, 0}},
    {"Abrin", "MA?0?string-8", true, 0, 8, "SetProperty", "MA", {8, 0, 0}},
    {"Mirtel", "XCE?0?boolean", true, 0, 8, "StartService", NULL, {0, 0, 0}},
    {"Mirtel", "XCS?0?int", false, 0, 1, "GetState", NULL, {0, 0, 0}},
};

/* Two NULLs match; NULL against a text does not. */
static bool SameText(const char* a, const char* b) {
    return (a == NULL && b == NULL) || (a != NULL && b != NULL && strcmp(a, b) == 0);
}

static void RunCase(void* p, const Case* c) {
    char configuration[64];
    uint8_t buffer[16];
    void* tag;
    bool done;
    /* Each case reconfigures the same protocol, so the model changes from row to row without a new
       protocol. */
    snprintf(configuration, sizeof configuration, "CfgVer=1 model=%s", c->model);
    CHECK(CALL(p, 4, OP(bool, const char*), configuration));
    tag = CALL(p, 5, OP(void*, const char*), c->spec);
    /* Without a tag the request cannot be made, so the case counts as one failure and nothing is
       deleted. */
    if (tag == NULL) {
        fprintf(stderr, "%s: no tag\n", c->spec);
        ++failures;
        return;
    }
    /* Zeroing the buffer keeps bytes from earlier cases out of what a write sends. */
    memset(buffer, 0, sizeof buffer);
    last.operation = NULL;
    if (c->write) {
        done = CALL(p, 87, OP(bool, void*, int32_t, const void*, int32_t), tag, c->index, buffer, c->count);
    } else {
        done = CALL(p, 88, OP(bool, void*, int32_t, void*, int32_t), tag, c->index, buffer, c->count);
    }
    /* done must be true as well, so an operation that is reached but reports failure still fails
       the case. */
    if (!done || !SameText(last.operation, c->operation) || !SameText(last.text, c->text) ||
        last.numbers[0] != c->numbers[0] || last.numbers[1] != c->numbers[1] || last.numbers[2] != c->numbers[2]) {
        fprintf(stderr, "%s: done %d, reached %s(%s, %lld, %lld, %lld)\n", c->spec, (int)done,
                last.operation != NULL ? last.operation : "nothing", last.text != NULL ? last.text : "",
                (long long)last.numbers[0], (long long)last.numbers[1], (long long)last.numbers[2]);
        ++failures;
    }
    /* The tag is deleted whether or not the case passed, so tags do not pile up across cases. */
    CALL(p, 6, OP(void, void*), tag); /* DeleteTag */
}

int main(void) {
    void* handle;
    GetInterfaceFactoryFn getFactory = LoadExport(&handle);
    void* factory;
    void* protocols;
    void* p;
    /* Four int32_t words. The device object's address is copied into the first bytes, as a host in
       C hands it over, and the rest stays zero. */
    int32_t block[4] = {0, 0, 0, 0};
    void* pointer = &device;
    size_t i;
    uint64_t clock = 0;
    void* tag;

    if (getFactory == NULL) return 1;
    BuildTables();
    factory = getFactory();
    /* Slot 0 of the interface factory is GetInterface, and slot 4 of the protocol factory is
       CreateProtocol. */
    protocols = CALL(factory, 0, OP(void*, const char*), "IProtocolFactory");
    p = CALL(protocols, 4, OP(void*, const char*), "TAVO");
    CHECK(p != NULL);
    if (p == NULL) return 1;

    memcpy(block, &pointer, sizeof pointer); /* the pointer at the start of the block */
    /* Slot 31 is Control; TavoControlDeviceServices hands the protocol the block, and with it the
       device object. */
    CHECK(CALL(p, 31, OP(bool, int32_t, void*), TavoControlDeviceServices, block));
    /* Start must reach Activate on the device, and Activate must be the last operation it calls. */
    CHECK(CALL0(p, 8, OP0(bool))); /* Start */
    CHECK(SameText(last.operation, "Activate"));

    /* The first slot: the value arrives as the device wrote it. */
    CHECK(CALL(p, 4, OP(bool, const char*), "CfgVer=1 model=Olvar"));
    tag = CALL(p, 5, OP(void*, const char*), "T1?0?uint64");
    CHECK(tag != NULL);
    if (tag != NULL) {
        /* Reads one uint64 element through slot 88; the value must be the eight-byte pattern that
           ReadT1 wrote. */
        CHECK(CALL(p, 88, OP(bool, void*, int32_t, void*, int32_t), tag, 0, &clock, 1));
        CHECK(clock == 0x0102030405060708ULL);
    }

    for (i = 0; i < sizeof kCases / sizeof kCases[0]; ++i) {
        RunCase(p, &kCases[i]);
    }

    /* Stop must end by calling Deactivate. */
    CHECK(CALL0(p, 9, OP0(bool))); /* Stop */
    CHECK(SameText(last.operation, "Deactivate"));
    /* No call went to an unnamed slot during the whole run, Start and Stop included. */
    CHECK(unexpected == 0);
    /* DestroyProtocol (slot 5) runs before the library is unloaded. */
    CALL(protocols, 5, OP(void, void*), p);
    UnloadLibrary(handle);
    if (failures != 0) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    return 0;
}
