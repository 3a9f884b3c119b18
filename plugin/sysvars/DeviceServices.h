#pragma once
// The panel's device services, as the host hands them to the library.
//
// A host implementer derives from DeviceServices (and SystemService for the
// service objects it hands out) and passes a DeviceServices pointer to each
// protocol object with Control code 6 (the pointer held at the start of the
// block of 32-bit words). The library then starts the services with Activate,
// reads and writes every system variable through them and stops them with
// Deactivate.
//
// Layout contract: the library calls every operation by its position in the
// table of virtual operations. Both tables begin with their first listed
// operation: there is NO destructor slot, and neither side may destroy an
// object through these interfaces (their destructors are protected and not
// virtual). Every UnusedN slot is one slot that the library never calls; an
// implementation must still fill it. Results and arguments are fixed-width:
// bool is one byte, numbers are 32-bit signed, texts are zero-terminated and
// belong to the caller for the duration of the call only. A C host lays the
// object out as a pointer to a table of function pointers in exactly this
// order, each taking the object as its first argument.
//
// Data: `data` points at `count` items in the variable's natural layout, in
// the host's byte order (least significant byte first); booleans are one byte
// each. The buffer may be unaligned: copy, do not cast. A read fills at most
// the items asked for; a write only reads them.
//
// Results: true means done. False means the variable or feature is absent or
// the access failed; the library turns that into its own error texts and
// never retries. Operations whose result is a number report failure with a
// negative value. Sensor reads answer 2147483647 while a value is not yet
// valid.
//
// Ownership and threads: the device-services object and every SystemService
// it returns belong to the host and outlive every protocol object that holds
// them; the library never releases them. The library calls them only from
// inside a call the host made on a protocol object, on that caller's thread.
// Several protocol objects may share one device-services object and may be
// driven from different threads; whether the host serialises such calls is
// its own matter.

#include <cstdint>

namespace tavo {

// A system service (cloud, remote desktop, telnet, mobile network).
class SystemService {
public:
    virtual void Unused1() = 0;  // slot 0, not used by the library

    // Commands: 0 or positive on success, negative on failure.
    virtual std::int32_t StartService() = 0;  // slot 1
    virtual std::int32_t StopService() = 0;  // slot 2
    virtual std::int32_t RestartService() = 0;  // slot 3
    // Writes the state as one 32-bit number to `state`; negative on failure.
    virtual std::int32_t GetState(void* state) = 0;  // slot 4

    // Mobile-network properties, one per mobile memory type; negative on failure.
    virtual std::int32_t ReadMT(void* data) = 0;  // slot 5
    virtual std::int32_t ReadMO(void* data, std::int32_t count) = 0;  // slot 6
    virtual std::int32_t ReadMX(void* data, std::int32_t index, std::int32_t count) = 0;  // slot 7
    virtual std::int32_t ReadMP(void* data) = 0;  // slot 8
    virtual std::int32_t ReadMN(void* data) = 0;  // slot 9
    virtual std::int32_t ReadMM(void* data) = 0;  // slot 10
    virtual std::int32_t ReadML(void* data) = 0;  // slot 11
    virtual std::int32_t ReadMA(void* data, std::int32_t count) = 0;  // slot 12
    virtual std::int32_t ReadMZ(void* data) = 0;  // slot 13
    virtual std::int32_t ReadMH(void* data, std::int32_t count) = 0;  // slot 14
    virtual std::int32_t ReadMC(void* data) = 0;  // slot 15
    virtual std::int32_t ReadMF(void* data, std::int32_t count) = 0;  // slot 16
    virtual std::int32_t ReadMG(void* data, std::int32_t count) = 0;  // slot 17
    virtual std::int32_t ReadMB(void* data) = 0;  // slot 18
    virtual std::int32_t ReadMU(void* data) = 0;  // slot 19
    virtual std::int32_t ReadMI(void* data, std::int32_t count) = 0;  // slot 20
    virtual std::int32_t ReadMY(void* data) = 0;  // slot 21
    virtual std::int32_t ReadMJ(void* data) = 0;  // slot 22
    // Sets the property of a mobile memory type by its full name.
    virtual std::int32_t SetProperty(const char* name, const void* data, std::int32_t count) = 0;  // slot 23

protected:
    ~SystemService() = default;
};

class DeviceServices {
public:
    // Per-variable reads: (destination, element count) -> done.
    virtual bool ReadT1(void* data, std::int32_t count) = 0;  // slot 0
    virtual bool ReadT2(void* data, std::int32_t count) = 0;  // slot 1
    virtual bool ReadT3(void* data, std::int32_t count) = 0;  // slot 2
    virtual bool ReadT4(void* data, std::int32_t count) = 0;  // slot 3
    virtual bool ReadT7(void* data, std::int32_t count) = 0;  // slot 4
    virtual bool ReadT5(void* data, std::int32_t count) = 0;  // slot 5
    virtual bool ReadT6(void* data, std::int32_t count) = 0;  // slot 6
    virtual bool ReadT8(void* data, std::int32_t count) = 0;  // slot 7
    virtual bool ReadD1(void* data, std::int32_t count) = 0;  // slot 8
    virtual bool ReadD2(void* data, std::int32_t count) = 0;  // slot 9
    virtual bool ReadD3(void* data, std::int32_t count) = 0;  // slot 10
    virtual bool ReadD4(void* data, std::int32_t count) = 0;  // slot 11
    virtual bool ReadD5(void* data, std::int32_t count) = 0;  // slot 12
    virtual bool ReadD6(void* data, std::int32_t count) = 0;  // slot 13
    virtual bool ReadD7(void* data, std::int32_t count) = 0;  // slot 14
    virtual bool ReadD8(void* data, std::int32_t count) = 0;  // slot 15
    virtual bool ReadD9(void* data, std::int32_t count) = 0;  // slot 16
    virtual bool ReadDA(void* data, std::int32_t count) = 0;  // slot 17
    virtual bool ReadDB(void* data, std::int32_t count) = 0;  // slot 18
    virtual bool ReadDC(void* data, std::int32_t count) = 0;  // slot 19
    virtual bool ReadN1(void* data, std::int32_t count) = 0;  // slot 20
    virtual bool ReadN2(void* data, std::int32_t count) = 0;  // slot 21
    virtual bool ReadN3(void* data, std::int32_t count) = 0;  // slot 22
    virtual bool ReadN4(void* data, std::int32_t count) = 0;  // slot 23
    virtual bool ReadN5(void* data, std::int32_t count) = 0;  // slot 24
    virtual bool ReadN6(void* data, std::int32_t count) = 0;  // slot 25
    virtual bool ReadE1(void* data, std::int32_t count) = 0;  // slot 26
    virtual bool ReadE2(void* data, std::int32_t count) = 0;  // slot 27
    virtual bool ReadE3(void* data, std::int32_t count) = 0;  // slot 28
    virtual bool ReadED(void* data, std::int32_t count) = 0;  // slot 29
    virtual void Unused1() = 0;  // slot 30, not used by the library
    virtual bool ReadE4(void* data, std::int32_t count) = 0;  // slot 31
    virtual bool ReadE5(void* data, std::int32_t count) = 0;  // slot 32
    virtual bool ReadE6(void* data, std::int32_t count) = 0;  // slot 33
    virtual bool ReadE7(void* data, std::int32_t count) = 0;  // slot 34
    virtual bool ReadE8(void* data, std::int32_t count) = 0;  // slot 35
    virtual bool ReadE9(void* data, std::int32_t count) = 0;  // slot 36
    virtual bool ReadEA(void* data, std::int32_t count) = 0;  // slot 37
    virtual bool ReadEB(void* data, std::int32_t count) = 0;  // slot 38
    virtual bool ReadEC(void* data, std::int32_t count) = 0;  // slot 39
    virtual bool ReadEG(void* data, std::int32_t count) = 0;  // slot 40
    virtual bool ReadEH(void* data, std::int32_t count) = 0;  // slot 41
    virtual bool ReadU1(void* data, std::int32_t count) = 0;  // slot 42
    virtual bool ReadU2(void* data, std::int32_t count) = 0;  // slot 43
    virtual bool ReadU3(void* data, std::int32_t count) = 0;  // slot 44
    virtual bool ReadU4(void* data, std::int32_t count) = 0;  // slot 45
    virtual bool ReadS1(void* data, std::int32_t count) = 0;  // slot 46
    virtual bool ReadS2(void* data, std::int32_t count) = 0;  // slot 47
    virtual bool ReadS3(void* data, std::int32_t count) = 0;  // slot 48
    virtual bool ReadS4(void* data, std::int32_t count) = 0;  // slot 49
    virtual bool ReadI1(void* data, std::int32_t count) = 0;  // slot 50
    virtual bool ReadI2(void* data, std::int32_t count) = 0;  // slot 51
    virtual bool ReadI3(void* data, std::int32_t count) = 0;  // slot 52
    virtual bool ReadI4(void* data, std::int32_t count) = 0;  // slot 53
    virtual bool ReadI5(void* data, std::int32_t count) = 0;  // slot 54
    virtual bool ReadC1(void* data, std::int32_t count) = 0;  // slot 55
    virtual bool ReadC2(void* data, std::int32_t count) = 0;  // slot 56
    virtual bool ReadC3(void* data, std::int32_t count) = 0;  // slot 57
    virtual bool ReadV1(void* data, std::int32_t count) = 0;  // slot 58
    virtual bool ReadV2(void* data, std::int32_t count) = 0;  // slot 59
    virtual bool ReadV3(void* data, std::int32_t count) = 0;  // slot 60
    virtual bool ReadV4(void* data, std::int32_t count) = 0;  // slot 61
    virtual bool ReadV5(void* data, std::int32_t count) = 0;  // slot 62
    virtual bool ReadV6(void* data, std::int32_t count) = 0;  // slot 63
    virtual bool ReadV7(void* data, std::int32_t count) = 0;  // slot 64
    virtual bool ReadV8(void* data, std::int32_t count) = 0;  // slot 65
    virtual bool ReadV9(void* data, std::int32_t count) = 0;  // slot 66
    virtual bool ReadVA(void* data, std::int32_t count) = 0;  // slot 67

    // Temperature of a sensor number into *value; false: no such sensor.
    virtual bool GetTemperature(std::int32_t sensor, std::int32_t* value) = 0;  // slot 68

    virtual bool ReadVB(void* data, std::int32_t count) = 0;  // slot 69
    virtual bool ReadVC(void* data, std::int32_t count) = 0;  // slot 70
    virtual bool ReadVD(void* data, std::int32_t count) = 0;  // slot 71
    virtual bool ReadVE(void* data, std::int32_t count) = 0;  // slot 72
    virtual bool ReadVF(void* data, std::int32_t count) = 0;  // slot 73
    virtual bool ReadVG(void* data, std::int32_t count) = 0;  // slot 74
    virtual bool ReadVH(void* data, std::int32_t count) = 0;  // slot 75
    virtual bool ReadVI(void* data, std::int32_t count) = 0;  // slot 76
    virtual bool ReadL1(void* data, std::int32_t count) = 0;  // slot 77
    virtual bool ReadL2(void* data, std::int32_t count) = 0;  // slot 78
    virtual bool ReadB1(void* data, std::int32_t count) = 0;  // slot 79
    virtual bool ReadB2(void* data, std::int32_t count) = 0;  // slot 80
    virtual bool ReadB3(void* data, std::int32_t count) = 0;  // slot 81
    virtual bool ReadB4(void* data, std::int32_t count) = 0;  // slot 82
    virtual bool ReadR1(void* data, std::int32_t count) = 0;  // slot 83
    virtual bool ReadR2(void* data, std::int32_t count) = 0;  // slot 84
    virtual bool ReadK1(void* data, std::int32_t count) = 0;  // slot 85
    virtual bool ReadK2(void* data, std::int32_t count) = 0;  // slot 86
    virtual bool ReadK3(void* data, std::int32_t count) = 0;  // slot 87
    virtual bool ReadK4(void* data, std::int32_t count) = 0;  // slot 88
    virtual bool ReadK5(void* data, std::int32_t count) = 0;  // slot 89
    virtual bool ReadJ1(void* data, std::int32_t count) = 0;  // slot 90

    // Per-variable writes: (source, element count) -> done.
    virtual bool WriteT1(const void* data, std::int32_t count) = 0;  // slot 91
    virtual bool WriteT2(const void* data, std::int32_t count) = 0;  // slot 92
    virtual bool WriteT3(const void* data, std::int32_t count) = 0;  // slot 93
    virtual bool WriteT4(const void* data, std::int32_t count) = 0;  // slot 94
    virtual bool WriteT7(const void* data, std::int32_t count) = 0;  // slot 95
    virtual bool WriteT5(const void* data, std::int32_t count) = 0;  // slot 96
    virtual bool WriteT6(const void* data, std::int32_t count) = 0;  // slot 97
    virtual bool WriteT8(const void* data, std::int32_t count) = 0;  // slot 98
    virtual bool WriteD1(const void* data, std::int32_t count) = 0;  // slot 99
    virtual bool WriteD2(const void* data, std::int32_t count) = 0;  // slot 100
    virtual bool WriteD3(const void* data, std::int32_t count) = 0;  // slot 101
    virtual bool WriteD4(const void* data, std::int32_t count) = 0;  // slot 102
    virtual bool WriteD5(const void* data, std::int32_t count) = 0;  // slot 103
    virtual bool WriteD6(const void* data, std::int32_t count) = 0;  // slot 104
    virtual bool WriteD7(const void* data, std::int32_t count) = 0;  // slot 105
    virtual bool WriteD8(const void* data, std::int32_t count) = 0;  // slot 106
    virtual bool WriteD9(const void* data, std::int32_t count) = 0;  // slot 107
    virtual bool WriteDA(const void* data, std::int32_t count) = 0;  // slot 108
    virtual bool WriteDB(const void* data, std::int32_t count) = 0;  // slot 109
    virtual bool WriteDC(const void* data, std::int32_t count) = 0;  // slot 110
    virtual void Unused2() = 0;  // slot 111, not used by the library
    virtual void Unused3() = 0;  // slot 112, not used by the library
    virtual void Unused4() = 0;  // slot 113, not used by the library
    virtual void Unused5() = 0;  // slot 114, not used by the library
    virtual bool WriteN5(const void* data, std::int32_t count) = 0;  // slot 115
    virtual bool WriteE1(const void* data, std::int32_t count) = 0;  // slot 116
    virtual bool WriteE3(const void* data, std::int32_t count) = 0;  // slot 117
    virtual bool WriteE4(const void* data, std::int32_t count) = 0;  // slot 118
    virtual bool WriteE5(const void* data, std::int32_t count) = 0;  // slot 119
    virtual void Unused6() = 0;  // slot 120, not used by the library
    virtual bool WriteV2(const void* data, std::int32_t count) = 0;  // slot 121
    virtual bool WriteV3(const void* data, std::int32_t count) = 0;  // slot 122
    virtual bool WriteV4(const void* data, std::int32_t count) = 0;  // slot 123
    virtual bool WriteV5(const void* data, std::int32_t count) = 0;  // slot 124
    virtual bool WriteV6(const void* data, std::int32_t count) = 0;  // slot 125
    virtual bool WriteV7(const void* data, std::int32_t count) = 0;  // slot 126
    virtual bool WriteV8(const void* data, std::int32_t count) = 0;  // slot 127
    virtual bool WriteV9(const void* data, std::int32_t count) = 0;  // slot 128
    virtual bool WriteVA(const void* data, std::int32_t count) = 0;  // slot 129
    virtual bool WriteVB(const void* data, std::int32_t count) = 0;  // slot 130
    virtual bool WriteVC(const void* data, std::int32_t count) = 0;  // slot 131
    virtual bool WriteVD(const void* data, std::int32_t count) = 0;  // slot 132
    virtual bool WriteVE(const void* data, std::int32_t count) = 0;  // slot 133
    virtual bool WriteVF(const void* data, std::int32_t count) = 0;  // slot 134
    virtual bool WriteVG(const void* data, std::int32_t count) = 0;  // slot 135
    virtual bool WriteVH(const void* data, std::int32_t count) = 0;  // slot 136
    virtual bool WriteVI(const void* data, std::int32_t count) = 0;  // slot 137
    virtual bool WriteL1(const void* data, std::int32_t count) = 0;  // slot 138
    virtual bool WriteB1(const void* data, std::int32_t count) = 0;  // slot 139
    virtual bool WriteB2(const void* data, std::int32_t count) = 0;  // slot 140
    virtual bool WriteB3(const void* data, std::int32_t count) = 0;  // slot 141
    virtual bool WriteB4(const void* data, std::int32_t count) = 0;  // slot 142

    // Reads of the W variables; W8 comes last.
    virtual bool ReadW1(void* data, std::int32_t count) = 0;  // slot 143
    virtual bool ReadW2(void* data, std::int32_t count) = 0;  // slot 144
    virtual bool ReadW3(void* data, std::int32_t count) = 0;  // slot 145
    virtual bool ReadW4(void* data, std::int32_t count) = 0;  // slot 146
    virtual bool ReadW5(void* data, std::int32_t count) = 0;  // slot 147
    virtual bool ReadW6(void* data, std::int32_t count) = 0;  // slot 148
    virtual bool ReadW7(void* data, std::int32_t count) = 0;  // slot 149
    virtual bool ReadW9(void* data, std::int32_t count) = 0;  // slot 150
    virtual bool ReadW10(void* data, std::int32_t count) = 0;  // slot 151
    virtual bool ReadW11(void* data, std::int32_t count) = 0;  // slot 152
    virtual bool ReadW12(void* data, std::int32_t count) = 0;  // slot 153
    virtual bool ReadW13(void* data, std::int32_t count) = 0;  // slot 154
    virtual bool ReadW14(void* data, std::int32_t count) = 0;  // slot 155
    virtual bool ReadW15(void* data, std::int32_t count) = 0;  // slot 156
    virtual bool ReadW16(void* data, std::int32_t count) = 0;  // slot 157
    virtual bool ReadW17(void* data, std::int32_t count) = 0;  // slot 158
    virtual bool ReadW18(void* data, std::int32_t count) = 0;  // slot 159
    virtual bool ReadW19(void* data, std::int32_t count) = 0;  // slot 160
    virtual bool ReadW20(void* data, std::int32_t count) = 0;  // slot 161
    virtual bool ReadW21(void* data, std::int32_t count) = 0;  // slot 162
    virtual bool ReadW22(void* data, std::int32_t count) = 0;  // slot 163
    virtual bool ReadW23(void* data, std::int32_t count) = 0;  // slot 164
    virtual bool ReadW24(void* data, std::int32_t count) = 0;  // slot 165
    virtual bool ReadW25(void* data, std::int32_t count) = 0;  // slot 166
    virtual bool ReadW26(void* data, std::int32_t count) = 0;  // slot 167
    virtual bool ReadW27(void* data, std::int32_t count) = 0;  // slot 168
    virtual bool ReadW28(void* data, std::int32_t count) = 0;  // slot 169
    virtual bool ReadW29(void* data, std::int32_t count) = 0;  // slot 170
    virtual bool ReadW30(void* data, std::int32_t count) = 0;  // slot 171
    virtual bool ReadW31(void* data, std::int32_t count) = 0;  // slot 172
    virtual bool ReadW32(void* data, std::int32_t count) = 0;  // slot 173
    virtual bool ReadW33(void* data, std::int32_t count) = 0;  // slot 174
    virtual bool ReadW34(void* data, std::int32_t count) = 0;  // slot 175
    virtual bool ReadW35(void* data, std::int32_t count) = 0;  // slot 176
    virtual bool ReadW36(void* data, std::int32_t count) = 0;  // slot 177
    virtual bool ReadW37(void* data, std::int32_t count) = 0;  // slot 178
    virtual bool ReadW38(void* data, std::int32_t count) = 0;  // slot 179
    virtual bool ReadW39(void* data, std::int32_t count) = 0;  // slot 180
    virtual bool ReadW40(void* data, std::int32_t count) = 0;  // slot 181
    virtual bool ReadW41(void* data, std::int32_t count) = 0;  // slot 182
    virtual bool ReadW42(void* data, std::int32_t count) = 0;  // slot 183
    virtual bool ReadW43(void* data, std::int32_t count) = 0;  // slot 184
    virtual bool ReadW44(void* data, std::int32_t count) = 0;  // slot 185
    virtual bool ReadW45(void* data, std::int32_t count) = 0;  // slot 186
    virtual bool ReadW46(void* data, std::int32_t count) = 0;  // slot 187
    virtual bool ReadW47(void* data, std::int32_t count) = 0;  // slot 188
    virtual bool ReadW48(void* data, std::int32_t count) = 0;  // slot 189
    virtual bool ReadW49(void* data, std::int32_t count) = 0;  // slot 190
    virtual bool ReadW50(void* data, std::int32_t count) = 0;  // slot 191
    virtual bool ReadW51(void* data, std::int32_t count) = 0;  // slot 192
    virtual bool ReadW52(void* data, std::int32_t count) = 0;  // slot 193
    virtual bool ReadW53(void* data, std::int32_t count) = 0;  // slot 194
    virtual bool ReadW54(void* data, std::int32_t count) = 0;  // slot 195
    virtual bool ReadW55(void* data, std::int32_t count) = 0;  // slot 196
    virtual bool ReadW56(void* data, std::int32_t count) = 0;  // slot 197
    virtual bool ReadW57(void* data, std::int32_t count) = 0;  // slot 198
    virtual bool ReadW58(void* data, std::int32_t count) = 0;  // slot 199
    virtual bool ReadW59(void* data, std::int32_t count) = 0;  // slot 200
    virtual bool ReadW60(void* data, std::int32_t count) = 0;  // slot 201
    virtual bool ReadW61(void* data, std::int32_t count) = 0;  // slot 202
    virtual bool ReadW62(void* data, std::int32_t count) = 0;  // slot 203
    virtual bool ReadW63(void* data, std::int32_t count) = 0;  // slot 204
    virtual bool ReadW64(void* data, std::int32_t count) = 0;  // slot 205
    virtual bool ReadW65(void* data, std::int32_t count) = 0;  // slot 206
    virtual bool ReadW66(void* data, std::int32_t count) = 0;  // slot 207
    virtual bool ReadW67(void* data, std::int32_t count) = 0;  // slot 208
    virtual bool ReadW68(void* data, std::int32_t count) = 0;  // slot 209
    virtual bool ReadW8(void* data, std::int32_t count) = 0;  // slot 210

    // Plug-in module points of slot 0..3.
    virtual bool ReadJQ14I(std::int32_t slot, void* data) = 0;  // slot 211
    virtual bool ReadJQ14D(std::int32_t slot, void* data) = 0;  // slot 212
    virtual bool ReadJQ14O(std::int32_t slot, void* data) = 0;  // slot 213
    virtual bool WriteJQ14O(std::int32_t slot, const void* data) = 0;  // slot 214
    virtual bool ReadJQ15O(std::int32_t slot, void* data) = 0;  // slot 215
    virtual bool WriteJQ15O(std::int32_t slot, const void* data) = 0;  // slot 216

    // Retentive memory, addressed by byte index.
    virtual bool ReadRetentive(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 217
    virtual bool WriteRetentive(std::int32_t index, std::int32_t count, const void* data) = 0;  // slot 218

    // Start and stop the services (protocol Start and Stop).
    virtual bool Activate() = 0;  // slot 219
    virtual bool Deactivate() = 0;  // slot 220

    // Debug-buffer reads at a byte offset.
    virtual bool ReadDB_ST(void* data, std::int32_t byteOffset) = 0;  // slot 221
    virtual bool ReadDB_MS(void* data, std::int32_t count, std::int32_t byteOffset) = 0;  // slot 222
    virtual bool ReadDB_EC(void* data, std::int32_t byteOffset) = 0;  // slot 223

    virtual bool ReadVCS_DIS(void* data, std::int32_t count) = 0;  // slot 224
    virtual bool ReadVCS_ST(void* data, std::int32_t count) = 0;  // slot 225
    virtual bool ReadVCS_P(void* data, std::int32_t count) = 0;  // slot 226
    virtual bool WriteVCS_DIS(const void* data, std::int32_t count) = 0;  // slot 227
    virtual bool WriteVCS_P(const void* data, std::int32_t count) = 0;  // slot 228

    // NFC tag memory, addressed by byte index.
    virtual bool ReadNfc(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 229
    virtual bool WriteNfc(std::int32_t index, std::int32_t count, const void* data) = 0;  // slot 230

    virtual bool ReadI6(void* data, std::int32_t count) = 0;  // slot 231
    virtual bool ReadWL(void* data, std::int32_t count) = 0;  // slot 232
    virtual bool WriteWL(const void* data, std::int32_t count) = 0;  // slot 233
    // Acceleration axes 0..2.
    virtual bool ReadACX(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 234
    virtual bool ReadACD(std::int32_t index, std::int32_t count, void* data) = 0;  // slot 235

    // Sensors. False: the sensor is absent.
    virtual bool GetCurrent(std::int32_t count, void* data) = 0;  // slot 236
    virtual bool GetVoltage(std::int32_t count, void* data) = 0;  // slot 237
    virtual bool GetPressure(std::int32_t count, std::int32_t* value) = 0;  // slot 238
    virtual bool GetSensorHU(std::int32_t sensor, void* data) = 0;  // slot 239
    virtual bool GetLight(std::int32_t count, std::int32_t* value) = 0;  // slot 240
    virtual bool GetProximity(std::int32_t count, std::int32_t* value) = 0;  // slot 241

    virtual void Unused7() = 0;  // slot 242, not used by the library
    virtual void Unused8() = 0;  // slot 243, not used by the library

    // "cloud", "x11vnc", "telnet" or "mobile"; null when the panel has none.
    virtual SystemService* GetService(const char* name) = 0;  // slot 244

    // Point `letter` number 0..9 of the Nosk I/O.
    virtual bool ReadNoskPoint(char letter, std::int32_t number, void* data) = 0;  // slot 245
    virtual bool WriteNoskPoint(char letter, std::int32_t number, const void* data) = 0;  // slot 246

    // Keyed by the full memory-type name (WIFI_...).
    virtual bool ReadWifi(const char* name, void* data, std::int32_t count) = 0;  // slot 247
    virtual bool WriteWifi(const char* name, const void* data, std::int32_t count) = 0;  // slot 248
    // Keyed by a configuration key.
    virtual bool ReadConfigValue(const char* key, void* data, std::int32_t count) = 0;  // slot 249
    virtual bool WriteConfigValue(const char* key, const void* data, std::int32_t count) = 0;  // slot 250
    // Keyed by a system key.
    virtual bool ReadSystemValue(const char* key, void* data, std::int32_t count) = 0;  // slot 251
    virtual bool WriteSystemValue(const char* key, const void* data, std::int32_t count) = 0;  // slot 252

    virtual bool SetCanSleepMode(const char* interfaceName, std::int32_t id, std::int32_t idMask,  // slot 253
                                 std::int32_t extended, bool enable) = 0;

    // LED state and colour (0xRRGGBB); the library ignores both results.
    virtual bool GetLed(std::int32_t led, std::int32_t* state, std::int32_t* colour,  // slot 254
                        std::int32_t* fourth, std::int32_t* fifth) = 0;
    virtual bool SetLed(std::int32_t led, std::int32_t state, std::int32_t colour,  // slot 255
                        std::int32_t fourth, std::int32_t fifth) = 0;

    // K7 values by name suffix (the text after "K7_"); selector 0 or 1.
    virtual bool ReadK7Value(std::int32_t selector, const char* suffix, std::int32_t index,  // slot 256
                             void* data, std::int32_t count) = 0;
    virtual bool WriteK7Value(std::int32_t selector, const char* suffix, std::int32_t index,  // slot 257
                              const void* data, std::int32_t count) = 0;

    virtual void Unused9() = 0;  // slot 258, not used by the library
    virtual void Unused10() = 0;  // slot 259, not used by the library
    // Keyed by the full memory-type name (GNSS_...).
    virtual bool ReadGnss(const char* name, void* data, std::int32_t count) = 0;  // slot 260
    virtual bool WriteGnss(const char* name, const void* data, std::int32_t count) = 0;  // slot 261

    virtual void Unused11() = 0;  // slot 262, not used by the library
    // Keyed by the name suffix (the text after "HAP_").
    virtual bool ReadHap(const char* suffix, void* data, std::int32_t count) = 0;  // slot 263
    virtual bool WriteHap(const char* suffix, const void* data, std::int32_t count) = 0;  // slot 264
    virtual bool ReadSYS_COUNTRY(void* data, std::int32_t count) = 0;  // slot 265

protected:
    ~DeviceServices() = default;
};

}  // namespace tavo
