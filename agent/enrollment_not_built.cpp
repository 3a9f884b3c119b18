/*
 * Both enrolment entry points ignore their arguments and end the agent through fatalNotBuiltYet.
 * Each message names which enrolment path was requested.
 */
#include "enrollment.hpp"
#include "not_built_yet.hpp"

namespace certkeep {

void handleEnrollCert(const std::string&, const std::string&, const std::string&) {
    fatalNotBuiltYet("certificate enrolment");
}

void handleEnrollCertWithOpensslEngine(const std::string&, const std::string&, const std::string&,
                                       const std::string&) {
    fatalNotBuiltYet("certificate enrolment through an openssl engine");
}

}  // namespace certkeep
