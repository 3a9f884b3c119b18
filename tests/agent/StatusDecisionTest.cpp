// The daemon pass's decision table: the status code it writes and whether it
// wants the tunnel, from the valid certificates, the server's answers and the
// controller's ping.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "StatusDecision.hpp"

namespace certkeep {
namespace {

// A table-driven test of decidePass. Each row gives the valid-certificate mask, three AgentFields
// values, whether a controller exists and whether its ping succeeded. It then states the expected
// code and whether a tunnel is wanted.
TEST(PassDecision, FollowsTheStatusTable) {
    struct Case {
        const char* what;
        unsigned validKinds;
        bool reachable;
        std::int64_t swState;
        std::int64_t serverState;
        bool hasController;
        bool pingOk;
        std::optional<std::int64_t> code;
        bool tunnelWanted;
    };
    // The row descriptions say which situation each mask and state value stands for. A code of
    // nullopt means nothing is written.
    const Case cases[] = {
        {"no controller: nothing written, tunnel wanted", 0, false, 0, 0, false, false, std::nullopt, true},
        {"ping fails while all is valid", 7, true, 1, 1, true, false, 1, true},
        {"app and customer valid, gateway revoked", 5, true, 2, 1, true, true, 3, true},
        {"app and customer valid whatever the flag", 5, false, 0, 0, true, true, 3, true},
        {"gateway and customer valid, app revoked", 6, true, 1, 1, true, true, 2, true},
        {"gateway and customer valid but server unreachable", 6, false, 1, 1, true, true, 1, false},
        {"customer revoked earlier, unreadable now", 0, true, 0, 2, true, true, 4, false},
        {"gateway revoked", 4, true, 2, 1, true, true, 4, false},
        {"nothing valid", 1, true, 0, 0, true, true, 5, false},
        {"server never reached", 0, false, 0, 0, true, true, 1, false},
    };
    for (const auto& c : cases) {
        // Only the three fields read from the row are set. Every other field keeps its default.
        AgentFields fields;
        fields.QS_server_status_var = c.reachable;
        fields.Sw_cert_status_var = c.swState;
        fields.Server_cert_status_var = c.serverState;
        // decidePass reads only its arguments, so the rows do not affect one another.
        const PassDecision decision = decidePass(c.validKinds, fields, c.hasController, c.pingOk);
        EXPECT_EQ(decision.code, c.code) << c.what;
        EXPECT_EQ(decision.tunnelWanted, c.tunnelWanted) << c.what;
    }
}

}  // namespace
}  // namespace certkeep
