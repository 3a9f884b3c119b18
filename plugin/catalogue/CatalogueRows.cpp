/*
 * Holds the system-variables catalogue as one constant table of lines. A heading names a set of
 * families and the number of memory-type names defined by the rows below it. Each row gives names,
 * singly, comma-separated or as ranges like T2..T8, with a natural data type, an allowed-types
 * column, an access mode, an index range, and read and write counts per request. Compile-time
 * checks keep each heading's count equal to its rows' names and require a heading first.
 * CatalogueLines hands the table to ExpandCatalogue, which applies each heading's families to the
 * rows beneath it.
 */
#include "catalogue/CatalogueRows.h"

namespace tavo::catalogue {
namespace {

using enum Access;

// Short spellings keep the columns readable.
constexpr std::int32_t Boolean = kTypeBoolean;
constexpr std::int32_t Byte = kTypeByte;
// Short is natural for EH, VD, TMC and HUC; AC in the Fendra group allows both Short and UShort
// over index 0..2.
constexpr std::int32_t Short = kTypeShort;
// Int appears inside allowed lists as well as in the natural column, as in T1's Types(Int, UInt,
// Uint64).
constexpr std::int32_t Int = kTypeInt;
// The Emvar rows take UByte as natural type with Types(UByte, Boolean_) and 1 read and 1 write per
// request. Names like JQ14#1I count as one name each, as the Emvar heading's 16 confirms: 11 names
// from the JQ14 rows plus JQ15#1O..#4O listed singly.
constexpr std::int32_t UByte = kTypeUnsignedByte;
// UShort is natural for VC, VCS_P, HAP_TIMEOUT and K7_PO, the last with index range 1..2, and
// appears in AC's and NFC's allowed lists.
constexpr std::int32_t UShort = kTypeUnsignedShort;
// MX takes UInt under two headings whose families do not overlap. Lumbo and Wendol get index 0..7;
// Pellox, Abrin, Cadrel and Dormic get 0..1; both keep 8 per request. A family listed under both
// would keep the first row, since Add in CatalogueEntries.cpp skips a repeated name. LED1 is
// natural UInt yet allows only UInt_.
constexpr std::int32_t UInt = kTypeUnsignedInt;
// ACX, ACD and K7_ACX, K7_ACD pair Float with Float_ in their allowed lists over index 0..2, while
// VB uses Float with Natural.
constexpr std::int32_t Float = kTypeFloat;
// Double is natural for GNSS_AL and GNSS_SP and occurs in no Types(...) list here.
constexpr std::int32_t Double = kTypeDouble;
// A trailing underscore marks an alias of an array-type code, as String_ for kTypeStringArray. MA,
// for one, allows Types(String_) over index 0..99 with 100 per request.
constexpr std::int32_t String_ = kTypeStringArray;
// Binary_ occurs in NFC's allowed list in the Harnok group.
constexpr std::int32_t Binary_ = kTypeBinaryArray;
// Time and Time_ occur in NFC's list, which spans index 0..16383 with 4096 per request, a quarter
// of the 16384 positions.
constexpr std::int32_t Time = kTypeTime;
// Boolean_ is allowed for the Emvar JQ rows and for K7_DOP, whose natural type is Byte and whose
// index range is 0..3.
constexpr std::int32_t Boolean_ = kTypeBooleanArray;
// Byte_ joins String_ in the allowed lists of W57..W61, W64..W68 and MO.
constexpr std::int32_t Byte_ = kTypeByteArray;
// UByte_, UShort_ and Uint64_ appear in NFC's allowed list.
constexpr std::int32_t UByte_ = kTypeUnsignedByteArray;
constexpr std::int32_t UShort_ = kTypeUnsignedShortArray;
constexpr std::int32_t UInt_ = kTypeUnsignedIntArray;
constexpr std::int32_t Float_ = kTypeFloatArray;
constexpr std::int32_t Time_ = kTypeTimeArray;
// Uint64 is natural for T1, whose list adds Int and UInt, and for rows such as E9, EA, EG and U2,
// U3 that give Natural.
constexpr std::int32_t Uint64 = kTypeUint64;
constexpr std::int32_t Uint64_ = kTypeUint64Array;
// Object is used in RET_MEM's AllTypesBut(Object). That row covers index 0..16383 with 16384 per
// request, so one request can span its whole index range.
constexpr std::int32_t Object = kTypeObject;

// Natural fills the allowed column where a row gives neither a Types(...) nor an AllTypesBut(...)
// list, as for WL and most Boolean rows.
constexpr std::uint32_t Natural = kNaturalOnly;
// Free fills the per-request columns where a row sets no number. Numbered rows include 16384 for
// RET_MEM, 1 for the Emvar rows, and 0 for WL and the Mirtel rows. Some rows mix the two: K7_TVR
// has 6 for read and Free for write, and NFC_UID has Free for read and 0 for write.
constexpr std::int32_t Free = kNoLimit;

// clang-format off
constexpr Line kLines[] = {
// names                          natural  allowed                       access     index          per request
//                                                                                   min  max        read   write
In{Families("Brenit, Dulf"), 2},
    Row{"P",                      UByte,   Natural,                      ReadOnly,  1,   2,         Free,  Free},
    Row{"WL",                     Int,     Natural,                      Writable,  0,   0,         0,     0},
In{Families("Olvar, Brenit, Casmo, Dulf, Fendra"), 64},
    Row{"A1..A6, A8, A9",         Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"T1",                     Uint64,  Types(Int, UInt, Uint64),     Writable,  0,   0,         Free,  Free},
    Row{"T2..T8, D1..D9, DA, DB, DC", Int, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"N1..N4",                 Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"N5",                     Byte,    Types(String_),               Writable,  0,   16383,     Free,  Free},
    Row{"N6",                     Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"E2",                     UInt,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"E3..E5",                 Int,     Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"E6",                     Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"E7",                     Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"E8",                     UInt,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"E9, EA, EG",             Uint64,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"EH",                     Short,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"U1",                     Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"U2, U3",                 Uint64,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"U4",                     Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"S1",                     Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"S2, S3",                 Uint64,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"S4, I1..I5",             Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"I6",                     Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"C1",                     Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"C2",                     Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"C3",                     Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"L1",                     Int,     Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"L2",                     Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Olvar, Brenit, Casmo, Dulf, Fendra, Sarnel"), 5},
    Row{"E1, B1..B4",             Int,     Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Olvar, Brenit, Casmo, Dulf"), 8},
    Row{"EB, EC",                 UInt,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"R1, R2, K1, K2",         Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"K3, J1",                 Uint64,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Dulf"), 70},
    Row{"ED, EE",                 UByte,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"EF",                     Boolean, Natural,                      WriteOnly, 0,   0,         Free,  Free},
    Row{"W1",                     Byte,    Types(UByte),                 ReadOnly,  0,   0,         Free,  Free},
    Row{"W2..W5",                 Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"W6",                     Byte,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"W7",                     Uint64,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"W9..W56",                Byte,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"W57..W61",               Byte,    Types(String_, Byte_),        ReadOnly,  0,   0,         Free,  Free},
    Row{"W62, W63",               Byte,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"W64..W68",               Byte,    Types(String_, Byte_),        ReadOnly,  0,   0,         Free,  Free},
In{Families("Casmo, Fendra"), 17},
    Row{"V1",                     UInt,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"V2..V4",                 UByte,   Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"V5",                     Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"V6",                     UInt,    Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"V7..V9, VA",             Boolean, Natural,                      WriteOnly, 0,   0,         Free,  Free},
    Row{"VB",                     Float,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"VC",                     UShort,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"VD",                     Short,   Natural,                      WriteOnly, 0,   0,         Free,  Free},
    Row{"VE",                     Boolean, Natural,                      WriteOnly, 0,   0,         Free,  Free},
    Row{"VF, VG, VH",             UByte,   Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Casmo"), 1},
    Row{"VI",                     Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Fendra"), 1},
    Row{"AC",                     Short,   Types(Short, UShort),         ReadOnly,  0,   2,         Free,  Free},
In{Families("Olvar"), 8},
    Row{"K4, K5",                 Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  Free},
    Row{"DB_ST, DB_EC",           UByte,   Natural,                      ReadOnly,  1,   10,        Free,  Free},
    Row{"DB_MS",                  Byte,    Types(String_),               ReadOnly,  1,   10,        Free,  Free},
    Row{"VCS_ST",                 UByte,   Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"VCS_DIS",                Boolean, Natural,                      Writable,  0,   0,         0,     0},
    Row{"VCS_P",                  UShort,  Natural,                      Writable,  0,   0,         0,     0},
In{Families("Dulf, Harnok"), 1},
    Row{"W8",                     Byte,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Emvar"), 16},
    Row{"JQ14#1I, JQ14#1D",       UByte,   Types(UByte, Boolean_),       ReadOnly,  0,   0,         1,     1},
    Row{"JQ14#1O",                UByte,   Types(UByte, Boolean_),       Writable,  0,   0,         1,     1},
    Row{"JQ14#2I, JQ14#2D",       UByte,   Types(UByte, Boolean_),       ReadOnly,  0,   0,         1,     1},
    Row{"JQ14#2O",                UByte,   Types(UByte, Boolean_),       Writable,  0,   0,         1,     1},
    Row{"JQ14#3I, JQ14#3D",       UByte,   Types(UByte, Boolean_),       ReadOnly,  0,   0,         1,     1},
    Row{"JQ14#3O",                UByte,   Types(UByte, Boolean_),       Writable,  0,   0,         1,     1},
    Row{"JQ14#4I, JQ14#4D",       UByte,   Types(UByte, Boolean_),       ReadOnly,  0,   0,         1,     1},
    Row{"JQ14#4O, JQ15#1O, JQ15#2O, JQ15#3O, JQ15#4O",
                                  UByte,   Types(UByte, Boolean_),       Writable,  0,   0,         1,     1},
In{Families("Gostel"), 1},
    Row{"RET_MEM",                UByte,   AllTypesBut(Object),          Writable,  0,   16383,     16384, 16384},
In{Families("Harnok"), 5},
    Row{"NFC",                    UByte,   Types(Boolean, UByte, UShort, UInt, String_, Binary_, Time, Boolean_,
                                                 UByte_, UShort_, UInt_, Time_, Uint64, Uint64_),
                                                                         Writable,  0,   16383,     4096,  4096},
    Row{"TMC, HUC",               Short,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"Uuid",                   Byte,    Types(String_),               ReadOnly,  0,   16,        Free,  Free},
    Row{"Uom",                    Int,     Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Ilvet, Jorm, Orvane, Quarn, Rostin, Sarnel, Umbral, Vastel, Xarvin, Zelk, Elvon, Farnel, Gurnit, "
            "Hesket, Istra, Jaskel"), 1},
    Row{"TMP",                    Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Ilvet, Jorm, Orvane, Quarn, Rostin, Vastel, Xarvin"), 2},
    Row{"HUP, PP",                Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Ilvet, Jorm, Orvane, Quarn, Rostin, Vastel, Xarvin, Zelk, Jaskel"), 2},
    Row{"ACX, ACD",               Float,   Types(Float, Float_),         ReadOnly,  0,   2,         Free,  Free},
In{Families("Ilvet, Orvane, Quarn, Rostin, Vastel, Xarvin"), 1},
    Row{"AM",                     Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Ilvet, Orvane, Quarn, Rostin, Sarnel, Vastel, Xarvin"), 1},
    Row{"VV",                     Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Jorm, Kaltis"), 7},
    Row{"GI_in1..GI_in4",         Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"GO_out2..GO_out4",       Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Kaltis"), 40},
    Row{"GI_in5..GI_in24",        Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"GO_out5..GO_out24",      Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Jorm"), 4},
    Row{"GI_flt12, GI_flt34",     Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"GO_en12, GO_en34",       Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Jorm, Kaltis, Zelk"), 1},
    Row{"GO_out1",                Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Lumbo, Abrin"), 6},
    Row{"LumboI1, LumboI2",       Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"LumboO1, LumboO2",       Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"LumboL1, LumboL2",       UByte,   Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Pellox, Dormic"), 6},
    Row{"FerroxI1, FerroxI2",     Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"FerroxO1, FerroxO2",     Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"FerroxL1, FerroxL2",     UByte,   Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Wendol, Cadrel"), 6},
    Row{"WendolI1, WendolI2",     Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"WendolO1, WendolO2",     Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"WendolL1, WendolL2",     UByte,   Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Mirtel"), 8},
    Row{"XCE, XCD",               Boolean, Natural,                      WriteOnly, 0,   0,         0,     0},
    Row{"XCS",                    Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"XCR, XVE, XVD",          Boolean, Natural,                      WriteOnly, 0,   0,         0,     0},
    Row{"XVS",                    Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"XVR",                    Boolean, Natural,                      WriteOnly, 0,   0,         0,     0},
In{Families("Abrin, Cadrel, Dormic"), 21},
    Row{"ML",                     Byte,    Types(Boolean),               Writable,  0,   0,         0,     0},
    Row{"MA",                     Byte,    Types(String_),               Writable,  0,   99,        100,   100},
    Row{"MZ",                     Boolean, Natural,                      Writable,  0,   0,         0,     0},
    Row{"MH",                     Byte,    Types(String_),               Writable,  0,   7,         8,     8},
    Row{"MC",                     Int,     Natural,                      Writable,  0,   0,         0,     0},
    Row{"MF, MG",                 Byte,    Types(String_),               Writable,  0,   99,        100,   100},
    Row{"MB, MU",                 Int,     Natural,                      Writable,  0,   0,         0,     0},
    Row{"MI",                     Byte,    Types(String_),               ReadOnly,  0,   15,        16,    16},
    Row{"MY",                     Int,     Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"MJ",                     Int,     Natural,                      Writable,  0,   0,         0,     0},
    Row{"GNSS_EN",                Byte,    Types(Boolean),               Writable,  0,   0,         0,     0},
    Row{"GNSS_NS",                Boolean, Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"GNSS_ST",                Byte,    Types(Boolean),               ReadOnly,  0,   0,         0,     0},
    Row{"GNSS_SA",                Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"GNSS_DT",                UInt,    Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"GNSS_LO, GNSS_LA",       Byte,    Types(String_),               ReadOnly,  0,   79,        80,    80},
    Row{"GNSS_AL, GNSS_SP",       Double,  Natural,                      ReadOnly,  0,   0,         0,     0},
In{Families("Lumbo, Pellox, Wendol, Abrin, Cadrel, Dormic"), 9},
    Row{"ME, MD, MR",             Boolean, Natural,                      WriteOnly, 0,   0,         0,     0},
    Row{"MS",                     Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"MP",                     Byte,    Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"MO",                     Byte,    Types(String_, Byte_),        ReadOnly,  0,   79,        80,    80},
    Row{"MT, MN",                 Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"MM",                     UInt,    Natural,                      ReadOnly,  0,   0,         0,     0},
In{Families("Lumbo, Wendol"), 1},
    Row{"MX",                     UInt,    Types(UInt, UInt_),           ReadOnly,  0,   7,         8,     8},
In{Families("Pellox, Abrin, Cadrel, Dormic"), 1},
    Row{"MX",                     UInt,    Types(UInt, UInt_),           ReadOnly,  0,   1,         8,     8},
In{Families("Nosk"), 4},
    Row{"NoskI0, NoskI1",         Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"NoskL3, NoskL4",         UByte,   Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Harnok, Ilvet, Jorm, Orvane, Quarn, Rostin, Vastel, Xarvin, Zelk, Abrin, Becko, Cadrel, Dormic, "
            "Elvon, Farnel"), 14},
    Row{"WIFI_EN",                Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"WIFI_MO",                Byte,    Types(Boolean),               Writable,  0,   0,         Free,  Free},
    Row{"WIFI_ID",                Byte,    Types(String_),               Writable,  0,   32,        Free,  Free},
    Row{"WIFI_CH, WIFI_SC",       Int,     Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"WIFI_PW",                Byte,    Types(String_),               WriteOnly, 0,   63,        Free,  Free},
    Row{"WIFI_AP",                Int,     Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"WIFI_ST, WIFI_SG",       Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"WIFI_WP",                Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"WIFI_LT",                Byte,    Types(String_),               ReadOnly,  0,   16383,     Free,  Free},
    Row{"WIFI_LU",                Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"WIFI_ER, WIFI_CS",       Int,     Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Sarnel"), 8},
    Row{"XTE, XTD",               Boolean, Natural,                      WriteOnly, 0,   0,         0,     0},
    Row{"XTS",                    Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"DI1",                    Byte,    Types(String_),               ReadOnly,  0,   16,        Free,  Free},
    Row{"DI2, DI3",               Byte,    Types(String_),               ReadOnly,  0,   3,         Free,  Free},
    Row{"DI4",                    Byte,    Types(String_),               ReadOnly,  0,   16,        Free,  Free},
    Row{"DG",                     Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Ilvet, Jorm, Orvane, Quarn, Rostin, Umbral, Vastel, Xarvin, Yoss, Zelk, Farnel, Gurnit, Hesket, "
            "Istra, Jaskel"), 1},
    Row{"LED1",                   UInt,    Types(UInt_),                 Writable,  0,   7,         8,     8},
In{Families("Tobric"), 7},
    Row{"NFC_PRES",               Byte,    Types(Boolean),               ReadOnly,  0,   0,         0,     0},
    Row{"NFC_ERR",                Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"NFC_UID",                Byte,    Types(String_),               ReadOnly,  0,   0,         Free,  0},
    Row{"NFC_TEXT",               Byte,    Types(String_),               Writable,  0,   16777215,  Free,  Free},
    Row{"NFC_MAX",                UInt,    Natural,                      Writable,  0,   0,         0,     0},
    Row{"NFC_RO",                 Boolean, Natural,                      ReadOnly,  0,   0,         0,     0},
    Row{"NFC_WUID",               Byte,    Types(String_),               Writable,  0,   16777215,  Free,  Free},
In{Families("Farnel, Gurnit, Hesket"), 4},
    Row{"K7_PO",                  UShort,  Natural,                      ReadOnly,  1,   2,         Free,  Free},
    Row{"K7_ACX, K7_ACD",         Float,   Types(Float, Float_),         ReadOnly,  0,   2,         Free,  Free},
    Row{"PS",                     Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
In{Families("Farnel, Gurnit"), 1},
    Row{"K7_WL",                  UShort,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Farnel"), 2},
    Row{"K7_BT",                  UByte,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"K7_RBT",                 UShort,  Natural,                      ReadOnly,  0,   0,         Free,  Free},
In{Families("Farnel, Hesket"), 4},
    Row{"K7_TVR",                 Byte,    Types(String_),               ReadOnly,  0,   0,         6,     Free},
    Row{"K7_T1S",                 UByte,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"HAP_TIMEOUT",            UShort,  Natural,                      Writable,  0,   0,         Free,  Free},
    Row{"HAP_MODE",               Boolean, Natural,                      Writable,  0,   0,         Free,  Free},
In{Families("Elvon"), 6},
    Row{"K7_BVR",                 Byte,    Types(String_),               ReadOnly,  0,   0,         6,     Free},
    Row{"K7_UID",                 Byte,    Types(String_),               ReadOnly,  0,   0,         20,    Free},
    Row{"K7_PLMP",                Boolean, Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"K7_B1S",                 UByte,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"K7_SIN",                 Byte,    Types(Boolean),               ReadOnly,  0,   0,         Free,  Free},
    Row{"K7_DOP",                 Byte,    Types(Boolean_),              Writable,  0,   3,         Free,  Free},
In{Families("Elvon, Farnel, Hesket"), 4},
    Row{"K7_SEM",                 Byte,    Types(Boolean),               ReadOnly,  0,   0,         Free,  Free},
    Row{"K7_SSE",                 UByte,   Natural,                      ReadOnly,  0,   0,         Free,  Free},
    Row{"K7_SEN, K7_SCU",         Byte,    Types(Boolean),               ReadOnly,  0,   0,         Free,  Free},
In{Families("Jorm, Yoss, Zelk, Farnel, Gurnit, Hesket"), 1},
    Row{"LS",                     Int,     Natural,                      ReadOnly,  0,   0,         0,     0},
In{Families("Elvon, Farnel"), 1},
    Row{"SYS_COUNTRY",            Byte,    Types(String_),               ReadOnly,  0,   8,         Free,  Free},
};
// clang-format on

// Each heading's count must equal the names its rows define.
constexpr bool HeadingCountsMatch() {
    // -1 stands for "no heading seen yet", so the first heading skips the comparison and only
    // starts the first group.
    std::int32_t expected = -1;
    // Names from the rows since the latest heading. CountNames makes the Dulf heading's 70 come
    // out: W9..W56 alone adds 48 to the 22 names of the other rows.
    std::int32_t counted = 0;
    for (const Line& line : kLines) {
        if (line.isHeading) {
            // A group is checked when the next heading closes it. Reaching the heading of Olvar,
            // Brenit, Casmo, Dulf, Fendra, the Brenit, Dulf group must have counted 2, for P and
            // WL.
            if (expected != counted && expected != -1) return false;
            // Despite its name, rowCount is compared with names, not rows: the group with 64 has
            // 25 rows but 64 names.
            expected = line.heading.rowCount;
            // Reset so each group is counted on its own.
            counted = 0;
        } else {
            // Rows ahead of the first heading would add here but be discarded at that heading
            // without a check, which is why kLines[0] is asserted separately below.
            counted += CountNames(line.row.names);
        }
    }
    // The last group has no following heading, so it is checked here: the closing Elvon, Farnel
    // heading must count 1, for SYS_COUNTRY. An empty table would leave expected at -1 and fail.
    return expected == counted;
}
// Editing a row's names means updating the count of the heading above it, or the build stops here.
// Adding a name N7 under the group of 64, for instance, would need 65.
static_assert(HeadingCountsMatch(), "a catalogue heading's count differs from its rows");
// ExpandCatalogue starts with an empty family set, so rows before any heading would join no
// family; this also covers the rows HeadingCountsMatch does not count.
static_assert(kLines[0].isHeading, "the catalogue starts with a heading");

}  // namespace

// The span views the static table, so the Row pointers that ExpandCatalogue stores in each Entry
// stay valid for the life of the program.
std::span<const Line> CatalogueLines() { return kLines; }

}  // namespace tavo::catalogue
