#pragma once
// A TAVO protocol made through the loaded library, as a host makes it: the
// module initialised with a stand-in host factory before the protocol is
// made. Console answers are taken into a buffer guarded by marker bytes
// behind the size the console is given.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "LoadedTavoFixture.h"
#include "framework/ProtocolBase.h"

namespace tavo::testing {

inline constexpr char kUnwritten = '\x7f';

struct ConsoleAnswer {
    bool recognised = false;
    std::string text;         // up to the first zero inside the buffer
    bool terminated = false;  // a zero lies inside the buffer
    bool untouched = false;   // no byte of the buffer was written
};

class ConsoleTest : public LoadedTavoTest {
protected:
    ConsoleTest() : LoadedTavoTest(TAVO_LIBRARY_PATH, ModuleHost::AllServices) {}

    void Configure(const std::string& model) {
        ASSERT_TRUE(protocol->Configure(harness::ConfigurationText(model).c_str())) << protocol->GetLastErrorText();
    }
    void HandOverPanel() {
        DeviceServices* pointer = &panel;
        ASSERT_TRUE(protocol->Control(ControlCode::DeviceServices, &pointer));
    }

    // Runs one command line with an output of `size` bytes; checks that
    // nothing was written behind it.
    ConsoleAnswer Run(const std::string& line, std::int32_t size = 4096) {
        constexpr std::size_t kGuard = 16;
        std::vector<char> buffer(static_cast<std::size_t>(size) + kGuard, kUnwritten);
        ConsoleAnswer answer;
        answer.recognised = protocol->ConsoleCommand(line.c_str(), buffer.data(), size);
        const auto end = buffer.begin() + size;
        EXPECT_TRUE(std::all_of(end, buffer.end(), [](char c) { return c == kUnwritten; }))
            << "written past the buffer: " << line;
        const auto zero = std::find(buffer.begin(), end, '\0');
        answer.terminated = zero != end;
        answer.text.assign(buffer.begin(), zero);
        answer.untouched = std::all_of(buffer.begin(), end, [](char c) { return c == kUnwritten; });
        return answer;
    }

    // The tag list, through the framework class the object is made of.
    std::size_t ListedTags() { return static_cast<ProtocolBase*>(protocol)->Tags().size(); }
};

inline const std::string kBaseHelp =
    "help - displays this message\n"
    "info - displays information about the protocol version\n"
    "xml  - displays the protocol xml description\n"
    "read uri - reads data pointed by uri string\n"
    "write uri hexData - writes data pointed by uri string\n"
    "lasterror - displays the last protocol error\n"
    "getmaxtm - displays the max time for executing a single read/write access\n";
inline const std::string kTavoHelp = "setid n - set the server ID to n\ngetid - get the server ID\n";

}  // namespace tavo::testing
