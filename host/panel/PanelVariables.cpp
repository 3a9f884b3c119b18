/* Tables laid out by hand: slot numbers and rows aligned. */
/* clang-format off */
// The values a freshly switched-on simulated panel holds.
#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "PanelStore.h"

namespace tavo::sim {

namespace {

// These kinds exist only in the table; KindOf folds both real widths into BlockKind::Real.
enum class Kind { Number, Real32, Real64, Text };

// One table entry. Only the field matching kind is read: number for Number, real for both reals,
// text for Text.
struct Row {
    const char* name;
    Kind kind;
    std::int32_t itemBits;  // Number: 1, 8, 16, 32 or 64; Text: 8
    std::int32_t items;     // Text: capacity in bytes
    std::int64_t number;
    double real;
    const char* text;
};

// A bit row is one byte of eight 1-bit items holding the value's low byte, so value 1 sets bit 0
// and clears the other seven.
constexpr Row Bit(const char* name, std::int64_t value) { return {name, Kind::Number, 1, 8, value, 0, nullptr}; }
// The items argument builds blocks of several equal items: U8("K7_DOP", 0, 4) makes four zero
// bytes.
constexpr Row U8(const char* name, std::int64_t value, std::int32_t items = 1) {
    return {name, Kind::Number, 8, items, value, 0, nullptr};
}
constexpr Row I16(const char* name, std::int64_t value, std::int32_t items = 1) {
    return {name, Kind::Number, 16, items, value, 0, nullptr};
}
constexpr Row I32(const char* name, std::int64_t value, std::int32_t items = 1) {
    return {name, Kind::Number, 32, items, value, 0, nullptr};
}
constexpr Row I64(const char* name, std::int64_t value) { return {name, Kind::Number, 64, 1, value, 0, nullptr}; }
// Bytes narrows the double to a float.
constexpr Row F32(const char* name, double value, std::int32_t items = 1) {
    return {name, Kind::Real32, 32, items, 0, value, nullptr};
}
constexpr Row F64(const char* name, double value) { return {name, Kind::Real64, 64, 1, 0, value, nullptr}; }
// Makes capacity bytes of 8-bit items; Bytes zero-pads after the text.
constexpr Row Text(const char* name, std::int32_t capacity, const char* text) {
    return {name, Kind::Text, 8, capacity, 0, 0, text};
}

// Per-variable values, keyed values (Wi-Fi, GNSS, configuration, system,
// HAP, K7), sensors and the LED. A block of several numbers repeats the value.
constexpr Row kRows[] = {
    // Clock and counters.
    I64("T1", 1781000000), I32("T2", 14), I32("T3", 35), I32("T4", 12), I32("T5", 15), I32("T6", 12),
    I32("T7", 2026), I32("T8", 2),
    I32("D1", 3600), I32("D2", 120), I32("D3", 7), I32("D4", 0), I32("D5", 1), I32("D6", 30), I32("D7", 60),
    I32("D8", 5), I32("D9", 0), I32("DA", 1), I32("DB", 0), I32("DC", 1000),
    // Network settings.
    Text("N1", 64, "192.168.1.50"), Text("N2", 64, "255.255.255.0"), Text("N3", 64, "192.168.1.1"),
    Text("N4", 64, "00:30:D8:12:34:56"), Text("N5", 16384, "panel-01"), Text("N6", 64, "192.168.1.1"),
    // Display, system and storage.
    I32("E1", 80), I32("E2", 183422), I32("E3", 300), I32("E4", 1), I32("E5", 0), I32("E6", 42),
    Text("E7", 64, "2.14.3"), I32("E8", 987654), I64("E9", 4096000), I64("EA", 2048000), I32("EB", 5),
    I32("EC", 2), U8("ED", 1), I64("EG", 1781000000), I16("EH", 25),
    Text("U1", 64, "MainProject"), I64("U2", 1048576), I64("U3", 524288), I32("U4", 3),
    Text("S1", 64, "sdcard"), I64("S2", 8000000000), I64("S3", 6500000000), I32("S4", 1),
    I32("I1", 0), I32("I2", 0), I32("I3", 0), I32("I4", 0), I32("I5", 0), Text("I6", 64, "none"),
    I32("C1", 3), Text("C2", 64, "OPC UA"), I32("C3", 0),
    I32("L1", 0), I32("L2", 0), I32("B1", 100), I32("B2", 50), I32("B3", 0), I32("B4", 0),
    Text("R1", 64, "ARM Cortex-A9"), Text("R2", 64, "1 GHz"), Text("K1", 64, "BL-2.1"), Text("K2", 64, "OS-5.4"),
    I64("K3", 20260101), Text("K4", 64, "main-4.2"), Text("K5", 64, "cfg-1.0"), I64("J1", 77),
    // Device-specific values.
    U8("W1", 1), Bit("W2", 1), Bit("W3", 0), Bit("W4", 1), Bit("W5", 0), U8("W6", 3), I64("W7", 123456789),
    Text("W57", 32, "W57"), Text("W58", 32, "W58"), Text("W59", 32, "W59"), Text("W60", 32, "W60"),
    Text("W61", 32, "W61"), U8("W62", 0), U8("W63", 0), Text("W64", 32, "W64"), Text("W65", 32, "W65"),
    Text("W66", 32, "W66"), Text("W67", 32, "W67"), Text("W68", 32, "W68"),
    I32("V1", 1), U8("V2", 10), U8("V3", 20), U8("V4", 30), Bit("V5", 1), I32("V6", 600), Bit("V7", 0),
    Bit("V8", 0), Bit("V9", 0), Bit("VA", 0), F32("VB", 36.5), I16("VC", 220), I16("VD", 0), Bit("VE", 0),
    U8("VF", 1), U8("VG", 2), U8("VH", 3), Bit("VI", 0),
    U8("VCS_ST", 1), Bit("VCS_DIS", 0), I16("VCS_P", 5900), I32("WL", 0), Text("SYS_COUNTRY", 9, "DE"),
    // Keyed values.
    Bit("WIFI_EN", 1), U8("WIFI_MO", 0), Text("WIFI_ID", 33, "plant-floor"), I32("WIFI_CH", 6),
    I32("WIFI_SC", 0), Text("WIFI_PW", 64, "change-me"), I32("WIFI_AP", 0), I32("WIFI_ST", 3),
    I32("WIFI_SG", -58), Bit("WIFI_WP", 1), Text("WIFI_LT", 16384, "plant-floor;office"), Bit("WIFI_LU", 0),
    I32("WIFI_ER", 0), I32("WIFI_CS", 2),
    U8("GNSS_EN", 1), Bit("GNSS_NS", 1), U8("GNSS_ST", 1), I32("GNSS_SA", 9), I32("GNSS_DT", 1781000000),
    Text("GNSS_LO", 80, "11.5820E"), Text("GNSS_LA", 80, "48.1351N"), F64("GNSS_AL", 519.0),
    F64("GNSS_SP", 0.0),
    I32("Uom", 0), Text("Uuid", 17, "3f2c9a71be04d5e8"), Bit("debug_rw", 0),
    Text("model/familyId", 17, "42"), Text("model/subfamilyId", 4, "7"), Text("model/hwRevision", 4, "B"),
    Text("model/dispSize", 17, "7in"),
    I16("HAP_TIMEOUT", 30), Bit("HAP_MODE", 0),
    I16("K7_PO", 512, 3), F32("K7_ACX", 0.0, 3), F32("K7_ACD", 0.0, 3), I16("K7_WL", 0), U8("K7_BT", 1),
    I16("K7_RBT", 0), Text("K7_TVR", 16, "1.0.3"), U8("K7_T1S", 0), Text("K7_BVR", 16, "2.1.0"),
    Text("K7_UID", 32, "K7-00042"), Bit("K7_PLMP", 0), U8("K7_B1S", 0), U8("K7_SIN", 0), U8("K7_DOP", 0, 4),
    U8("K7_SEM", 0), U8("K7_SSE", 0), U8("K7_SEN", 0), U8("K7_SCU", 0),
    F32("ACX", 0.02, 3), F32("ACD", 0.0, 3),
    // Sensors, by operation and sensor number.
    I32("Temperature/1", 24), I32("Temperature/4", 37), I32("Humidity/1", 45), I32("Humidity/4", 44),
    I32("Pressure", 1013), I32("Light", 320), I32("Proximity", 12), I32("Current", 350), I32("Voltage", 24000),
    // LED 3: state, colour 0xRRGGBB, blink on and off times.
    I32("LED3", 0, 4),
};

// The byte size rounds up and is at least one byte. The item width is also at least one byte, so
// bit rows copy a single byte.
std::vector<std::uint8_t> Bytes(const Row& row) {
    const std::size_t size = (static_cast<std::size_t>(row.items) * static_cast<std::size_t>(row.itemBits) + 7) / 8;
    std::vector<std::uint8_t> bytes(std::max<std::size_t>(size, 1), 0);
    const std::size_t item = std::max<std::size_t>(static_cast<std::size_t>(row.itemBits) / 8, 1);
    // Repeats the row's value in every item: I16("K7_PO", 512, 3) gives six bytes 00 02 00 02 00
    // 02 on a little-endian host.
    for (std::size_t at = 0; at + item <= bytes.size(); at += item) {
        switch (row.kind) {
        case Kind::Number:
            // Copies the low item bytes of the 64-bit number, on a little-endian host.
            std::memcpy(bytes.data() + at, &row.number, item);
            break;
        case Kind::Real32: {
            const float value = static_cast<float>(row.real);
            std::memcpy(bytes.data() + at, &value, sizeof value);
            break;
        }
        case Kind::Real64:
            std::memcpy(bytes.data() + at, &row.real, sizeof row.real);
            break;
        case Kind::Text:
            // The text is copied once and cut at the capacity, and the rest stays zero from the
            // vector's start. Text("SYS_COUNTRY", 9, "DE") gives 'D', 'E' and seven zeros. A text
            // as long as its capacity has no zero after it.
            std::memcpy(bytes.data(), row.text, std::min(std::strlen(row.text), bytes.size()));
            // Returns after the first pass, since the text fills bytes from 0 rather than per
            // item.
            return bytes;
        }
    }
    return bytes;
}

// Maps a row to the block kind the loader and the saver use.
BlockKind KindOf(const Row& row) {
    switch (row.kind) {
    case Kind::Real32:
    case Kind::Real64:
        return BlockKind::Real;
    case Kind::Text:
        return BlockKind::Text;
    case Kind::Number:
        break;
    }
    return BlockKind::Integer;
}

}  // namespace

// Table rows come first, then the generated blocks. Define replaces a block of the same name, so a
// later definition wins.
void DefinePanelVariables(PanelStore& store) {
    for (const Row& row : kRows) {
        store.Define(row.name, row.itemBits, Bytes(row), KindOf(row));
    }
    // Repeated rows: bytes W8..W56, debug-buffer entries 1..10, Nosk points.
    for (int number = 8; number <= 56; ++number) {
        // Appended rather than "W" + ...: GCC 12 at -O3 flags the prefix insert (-Wrestrict, a false positive).
        std::string name("W");
        name.append(std::to_string(number));
        // W8 to W56 are 49 one-byte integer blocks, each holding its own number: W8 holds 8.
        store.Define(std::move(name), 8, {static_cast<std::uint8_t>(number)});
    }
    // Each of these two holds eleven zero bytes; DB_MS holds 11 * 32 = 352 bytes of text kind.
    store.Define("DB_ST", 8, std::vector<std::uint8_t>(11, 0));
    store.Define("DB_EC", 8, std::vector<std::uint8_t>(11, 0));
    store.Define("DB_MS", 8, std::vector<std::uint8_t>(11 * 32, 0), BlockKind::Text);
    for (char letter : {'I', 'L', 'O'}) {
        for (int number = 0; number <= 9; ++number) {
            // Makes thirty one-byte zero blocks, NoskI0 to NoskO9.
            store.Define(std::string("Nosk") + letter + std::to_string(number), 8, {0});
        }
    }
    // Plug-in module points: slots 1..4, inputs, diagnostics and outputs.
    for (int slot = 1; slot <= 4; ++slot) {
        const std::string digit = std::to_string(slot);
        // Each slot gets four one-byte blocks, such as "JQ14#1I", which starts at 0x05, while the
        // others start at 0.
        store.Define("JQ14#" + digit + "I", 8, {static_cast<std::uint8_t>(0x05)});
        store.Define("JQ14#" + digit + "D", 8, {0});
        store.Define("JQ14#" + digit + "O", 8, {0});
        store.Define("JQ15#" + digit + "O", 8, {0});
    }
    // Holds 16384 zero bytes; a part such as {"at": 16, "values": [...]} writes into it from item
    // 16.
    store.Define("RET_MEM", 8, std::vector<std::uint8_t>(16384, 0));
    std::vector<std::uint8_t> nfc(16384, 0);
    const char greeting[] = "hello panel";
    // sizeof greeting - 1 leaves out the terminating zero. The vector is already zero, so
    // Text("NFC") still stops after "hello panel". NFC keeps the default integer kind, which still
    // takes string values in the loader.
    std::memcpy(nfc.data(), greeting, sizeof greeting - 1);
    store.Define("NFC", 8, std::move(nfc));
}

}  // namespace tavo::sim
