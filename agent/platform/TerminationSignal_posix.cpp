#include "platform/TerminationSignal.hpp"

#include <pthread.h>
#include <signal.h>

namespace certkeep::platform {
namespace {

sigset_t terminationSignals() {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, SIGINT);
    sigaddset(&set, SIGTERM);
    return set;
}

}  // namespace

// Blocked in every thread (threads inherit the mask), the signals stay pending
// until sigwait takes them.
void prepareTerminationSignals() {
    const sigset_t set = terminationSignals();
    pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

void waitForTerminationSignal() {
    const sigset_t set = terminationSignals();
    int received = 0;
    while (sigwait(&set, &received) != 0) {
    }
}

}  // namespace certkeep::platform
