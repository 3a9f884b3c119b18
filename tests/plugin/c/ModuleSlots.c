/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
/* The interface factory and the protocol module called by slot from C, with a
 * host factory written in C; and the module's last Exit when the library is
 * unloaded. Exits 0 when every check passed. */
#include "SlotCalls.h"

/* --- A host service and a host interface factory, laid out as C++ objects --- */

typedef struct {
    /* First member, as in a C++ object with virtual functions: the address of its slot table. */
    const AnyFn* vtable;
    const char* name;
    int32_t version;
    /* Counts of GetInterface calls for this name and of ReleaseInterface calls for this object;
       ResetCounts sets both to zero. */
    int requested;
    int released;
} Service;

/* Slot 0 takes a flags word and hands back self without freeing anything; the Services are static
   objects. */
static void* TAVO_SLOT_CALL ServiceDestroy(Service* self, unsigned flags) { (void)flags; return self; }
/* Answers only to its own exact name. */
static void* TAVO_SLOT_CALL ServiceQueryInterface(Service* self, const char* name) { return strcmp(self->name, name) == 0 ? self : NULL; }
static const char* TAVO_SLOT_CALL ServiceGetName(Service* self) { return self->name; }
static int32_t TAVO_SLOT_CALL ServiceGetVersion(Service* self) { return self->version; }

static const AnyFn kServiceTable[] = {(AnyFn)ServiceDestroy, (AnyFn)ServiceQueryInterface, (AnyFn)ServiceGetName,
                                      (AnyFn)ServiceGetVersion};

/* Versions 11 to 19, one per service, appear in the information text in the form v.11. */
enum { kServiceCount = 9 };
static Service services[kServiceCount] = {
    {kServiceTable, "IMultiTask2", 11, 0, 0},      {kServiceTable, "ISerialFactory", 12, 0, 0},
    {kServiceTable, "ISocketFactory", 13, 0, 0},   {kServiceTable, "ICDSBuffer", 14, 0, 0},
    {kServiceTable, "IDiag", 15, 0, 0},            {kServiceTable, "IPermanentStorage", 16, 0, 0},
    {kServiceTable, "IDriverInterface", 17, 0, 0}, {kServiceTable, "ISmux", 18, 0, 0},
    {kServiceTable, "IFastTimer", 19, 0, 0},
};

typedef struct {
    const AnyFn* vtable;
    const char* missing; /* a service this host does not offer, or NULL */
} HostFactory;

/* A name is counted as requested even when it is the missing one and NULL comes back, so requested
   shows how far Init got. Unknown names give NULL and are not counted. */
static void* TAVO_SLOT_CALL HostGetInterface(HostFactory* self, const char* name) {
    int i;
    for (i = 0; i < kServiceCount; ++i) {
        if (strcmp(services[i].name, name) == 0) {
            ++services[i].requested;
            return self->missing != NULL && strcmp(self->missing, name) == 0 ? NULL : &services[i];
        }
    }
    return NULL;
}

static void TAVO_SLOT_CALL HostReleaseInterface(HostFactory* self, Service* service) {
    (void)self;
    ++service->released;
}

/* Slot 0 is GetInterface and slot 1 is ReleaseInterface, the same positions the test uses on the
   library's own factory. */
static const AnyFn kHostFactoryTable[] = {(AnyFn)HostGetInterface, (AnyFn)HostReleaseInterface};

static void ResetCounts(void) {
    int i;
    for (i = 0; i < kServiceCount; ++i) {
        services[i].requested = 0;
        services[i].released = 0;
    }
}

static int ReleasedCount(void) {
    int i, total = 0;
    for (i = 0; i < kServiceCount; ++i) {
        total += services[i].released;
    }
    return total;
}

/* Slots of the interface factory, the protocol factory and the module. */
#define GetInterface(f, name) CALL(f, 0, OP(void*, const char*), name)
#define ReleaseInterface(f, object) CALL(f, 1, OP(void, void*), object)
/* Slot 1 is ReleaseInterface on a factory but QueryInterface on the objects a factory hands out. */
#define QueryInterface(o, name) CALL(o, 1, OP(void*, const char*), name)
#define GetName(o) CALL0(o, 2, OP0(const char*))
#define GetVersion(o) CALL0(o, 3, OP0(int32_t))
#define Init(m, host) CALL(m, 4, OP(bool, void*), host)
#define Exit(m) CALL0(m, 5, OP0(void))
#define GetErrorText(m) CALL0(m, 6, OP0(const char*))
#define CreateProtocol(f, name) CALL(f, 4, OP(void*, const char*), name)
#define DestroyProtocol(f, p) CALL(f, 5, OP(void, void*), p)

static void CheckFactories(void* factory) {
    void* protocols = GetInterface(factory, "IProtocolFactory");
    void* module = GetInterface(factory, "IProtModule");
    void* protocol;

    CHECK(protocols != NULL && module != NULL && protocols != module);
    /* Names are accepted with or without the leading I, but only in this exact case; an empty name
       and IInterface give NULL. */
    CHECK(GetInterface(factory, "ProtocolFactory") == protocols);
    CHECK(GetInterface(factory, "ProtModule") == module);
    CHECK(GetInterface(factory, "iprotmodule") == NULL);
    CHECK(GetInterface(factory, "") == NULL);
    CHECK(GetInterface(factory, "IInterface") == NULL);
    ReleaseInterface(factory, module);

    CHECK_TEXT(GetName(protocols), "ProtFactoryInDLL");
    CHECK(GetVersion(protocols) == 100);
    CHECK(QueryInterface(protocols, "IProtocolFactory") == protocols);
    CHECK(QueryInterface(protocols, "ProtocolFactory") == protocols);
    /* The protocol factory does not answer to the module's name. */
    CHECK(QueryInterface(protocols, "IProtModule") == NULL);
    CHECK(QueryInterface(protocols, "IInterface") == NULL);

    protocol = CreateProtocol(protocols, "TAVO");
    CHECK(protocol != NULL);
    /* Protocol names are case sensitive. */
    CHECK(CreateProtocol(protocols, "tavo") == NULL);
    if (protocol != NULL) {
        CHECK_TEXT(GetName(protocol), "Protocol_TAVO");
    }
    DestroyProtocol(protocols, protocol);
    /* DestroyProtocol accepts NULL. */
    DestroyProtocol(protocols, NULL);

    CHECK_TEXT(GetName(module), "ProtModule");
    CHECK(GetVersion(module) == 100);
    CHECK(QueryInterface(module, "ProtModule") == module);
    CHECK(QueryInterface(module, "IProtModule") == module);
    CHECK(QueryInterface(module, "IInterface") == NULL);
}

/* The lines a new protocol's information text gives for the host services. */
static void CheckServiceLines(void* factory, const char* expected) {
    static const char kFrameworkLines[] = "ProtLib v.200\n";
    void* protocols = GetInterface(factory, "IProtocolFactory");
    void* protocol = CreateProtocol(protocols, "TAVO");
    char text[512];
    int32_t written;
    const char* services;

    if (protocol == NULL) {
        ++failures;
        return;
    }
    /* Slot 25 is GetInfoText. One byte is held back for the terminating zero, which it does not
       write, and a negative count is read as nothing written. */
    written = CALL(protocol, 25, OP(int32_t, char*, int32_t), text, (int32_t)sizeof text - 1);
    text[written >= 0 ? written : 0] = '\0';
    /* The service lines follow the framework line, so everything after that line must equal
       expected exactly. */
    services = strstr(text, kFrameworkLines);
    CHECK(services != NULL);
    if (services != NULL) {
        CHECK_TEXT(services + strlen(kFrameworkLines), expected);
    }
    DestroyProtocol(protocols, protocol);
}

static void CheckModule(void* factory, void* module) {
    /* lacking refuses ISocketFactory, the third service in the list, so Init fails on it. */
    HostFactory lacking = {kHostFactoryTable, "ISocketFactory"};
    HostFactory complete = {kHostFactoryTable, NULL};

    ResetCounts();
    CHECK_TEXT(GetErrorText(module), "");
    Exit(module); /* without Init: nothing */
    CHECK(ReleasedCount() == 0);

    /* The failed Init gives back what it had got, IMultiTask2 and ISerialFactory, and never
       requests ICDSBuffer, the next service in the list. */
    CHECK(!Init(module, &lacking));
    CHECK_TEXT(GetErrorText(module), "ISocketFactory not created");
    CHECK(services[0].released == 1 && services[1].released == 1 && ReleasedCount() == 2);
    CHECK(services[3].requested == 0);
    /* After a failed Init, a new protocol lists no host services. */
    CheckServiceLines(factory, "");

    ResetCounts();
    CHECK(Init(module, &complete));
    /* A second Init succeeds without asking the host again, so each service is requested once. */
    CHECK(Init(module, &complete));
    CHECK(services[0].requested == 1 && services[8].requested == 1);
    /* Only the first three services appear in the information text, each with its version. */
    CheckServiceLines(factory, "IMultiTask2 v.11\nISerialFactory v.12\nISocketFactory v.13\n");
    /* Init and Exit are counted. The first Exit leaves the services held, and the second, matching
       the first Init, releases all nine. */
    Exit(module);
    CHECK(ReleasedCount() == 0);
    Exit(module);
    CHECK(ReleasedCount() == kServiceCount);
}

/* Unloading performs one Exit: it hands the services back when exactly one
 * Init is unmatched, and not when two are. */
static void CheckUnload(int inits, int expectedReleased) {
    HostFactory complete = {kHostFactoryTable, NULL};
    void* handle;
    GetInterfaceFactoryFn getFactory = LoadExport(&handle);
    void* module;
    int i;

    if (getFactory == NULL) {
        ++failures;
        return;
    }
    /* A freshly loaded library, so the module starts with no Init. The counters live in this
       program and survive the unload. */
    module = GetInterface(getFactory(), "IProtModule");
    ResetCounts();
    for (i = 0; i < inits; ++i) {
        CHECK(Init(module, &complete));
    }
    CHECK(UnloadLibrary(handle));
    /* A library that stayed mapped would not have run its unload Exit, so the count would prove
       nothing. */
    if (LibraryStillLoaded()) {
        fprintf(stderr, "library stayed loaded after unloading\n");
        ++failures;
        return;
    }
    CHECK(ReleasedCount() == expectedReleased);
}

int main(void) {
    void* handle;
    GetInterfaceFactoryFn getFactory = LoadExport(&handle);
    void* factory;

    if (getFactory == NULL) {
        return 1;
    }
    factory = getFactory();
    CHECK(factory != NULL);
    /* The factory is a single object: a second call returns the same pointer. */
    CHECK(getFactory() == factory);
    CheckFactories(factory);
    CheckModule(factory, GetInterface(factory, "IProtModule"));
    UnloadLibrary(handle);

    /* With one unmatched Init, the unload's Exit releases all nine services; with two, it only
       lowers the count and releases none. */
    CheckUnload(1, kServiceCount);
    CheckUnload(2, 0);

    if (failures != 0) {
        fprintf(stderr, "%d check(s) failed\n", failures);
        return 1;
    }
    puts("module slots: all checks passed");
    return 0;
}
