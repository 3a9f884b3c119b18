#pragma once
// Codes and texts that element reads and writes of Protocol_TAVO leave in
// the error state. Each text appears here once.

#include "framework/Refusal.h"

namespace tavo {

inline constexpr Refusal kProtocolNotStarted{kErrorState, "Protocol not started"};

// A device operation that reported failure without a reason of its own.
inline constexpr Refusal kDeviceReadFailed{kErrorFailed, "device read failed"};
inline constexpr Refusal kDeviceWriteFailed{kErrorFailed, "device write failed"};

// Sensors.
inline constexpr Refusal kTemperatureSensorNotAvailable{kErrorUnavailable, "Temperature sensor not available"};
inline constexpr Refusal kTemperatureValueNotReady{kErrorUnavailable, "Temperature value temporary  not available"};
inline constexpr Refusal kPressureSensorNotAvailable{kErrorUnavailable, "Pressure sensor not available"};
inline constexpr Refusal kPressureValueNotReady{kErrorUnavailable, "Pressure value temporary  not available"};
inline constexpr Refusal kProximitySensorNotAvailable{kErrorUnavailable, "Proximity sensor not available"};
inline constexpr Refusal kProximityValueNotReady{kErrorUnavailable, "Proximity value temporary  not available"};
inline constexpr Refusal kLightSensorNotAvailable{kErrorUnavailable, "Light sensor not available"};
inline constexpr Refusal kLightValueNotReady{kErrorUnavailable, "Light value temporary  not available"};
inline constexpr Refusal kCurrentSensorNotAvailable{kErrorUnavailable, "Corrent sensor not available"};
inline constexpr Refusal kVoltageSensorNotAvailable{kErrorUnavailable, "Voltage sensor not available"};

// Features a panel may lack.
inline constexpr Refusal kPotentiometerNotAvailable{kErrorUnavailable, "Potentiometer not available"};
inline constexpr Refusal kBatteryStatusNotAvailable{kErrorUnavailable, "Battery charging status not available"};
inline constexpr Refusal kPluginNotAvailable{kErrorUnavailable, "Plugin not available"};
inline constexpr Refusal kVibrationNotAvailable{kErrorUnavailable, "Vibration not available"};

// Bad addresses and names.
inline constexpr Refusal kInvalidOffset{kErrorFailed, "Invalid offset"};
inline constexpr Refusal kInvalidSlotNumber{kErrorFailed, "invalid slot number"};
inline constexpr Refusal kInvalidPluginOperation{kErrorFailed, "invalid plugin operation"};
inline constexpr Refusal kUnknownMemoryType{kErrorFailed, "unknown memory type"};

// System services.
inline constexpr Refusal kNoCloudService{kErrorState, "could not create cloud service object"};
inline constexpr Refusal kNoVncService{kErrorState, "could not create vnc service object"};
inline constexpr Refusal kNoTelnetService{kErrorState, "could not create telnet service object"};
inline constexpr Refusal kNoMobileService{kErrorState, "could not create mobile service object"};
inline constexpr Refusal kServiceStateUnreadable{kErrorUnavailable, "could not read service state"};
inline constexpr Refusal kServicePropertyUnreadable{kErrorUnavailable, "could not read service property"};
inline constexpr Refusal kCouldNotStartService{kErrorState, "could not start service"};
inline constexpr Refusal kCouldNotStopService{kErrorState, "could not stop service"};
inline constexpr Refusal kCouldNotRestartService{kErrorState, "could not restart service"};

}  // namespace tavo
