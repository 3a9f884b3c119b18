#pragma once
// A panel state file: the simulated panel's starting values and features,
// as JSON.
//
//   {
//     "description": "free text",
//     "values": {                       // by the panel's value names
//       "T2": 9,                        // a number fills every item of the value
//       "VB": 36.8,                     // values that hold floats take any number
//       "N5": "panel-07",               // a text, zero-padded
//       "W2": true,                     // bits take true/false or 1/0
//       "K7_PO": [510, 512, 514],       // items from the first
//       "RET_MEM": {"at": 16, "values": [42, 0, 0, 0]},   // items from item 16
//       "NFC": {"at": 0, "text": "hello"},                // text bytes from byte 0
//       "DB_ST": {"at": 1, "hex": "0102"}                  // raw bytes from byte 1
//     },
//     "absent": ["WIFI_PW", "GetProximity", "JQ14#3", "telnet"],
//     "sensorsNotReady": ["Temperature/4"],
//     "services": {
//       "cloud": "running",             // "running", "stopped" or "absent"
//       "mobile": {"state": "stopped", "commandsFail": true, "unreadable": false,
//                  "properties": {"MO": "Netz Mobil", "MN": -65}}
//     }
//   }
//
// Every section is optional; names that the panel does not know are refused.

#include <string>
#include <string_view>

#include "SimulatedPanel.h"

namespace tavo::sim {

// False with a one-line reason in `error`: "line 3, column 6: ..." for text
// that is no JSON, "/values/T2: ..." for a value the panel cannot take. The
// panel may then be partly changed.
bool ApplyPanelState(std::string_view text, SimulatedPanel& panel, std::string& error);

// The same for a file; the reason starts with the file's name.
bool ApplyPanelStateFile(const std::string& path, SimulatedPanel& panel, std::string& error);

}  // namespace tavo::sim
