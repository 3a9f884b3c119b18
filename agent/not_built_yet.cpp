/*
 * Formats "<what> is not built yet" and passes it to fatalf.
 */
#include "not_built_yet.hpp"

#include "log.hpp"

namespace certkeep {

void fatalNotBuiltYet(std::string_view what) { fatalf("%s is not built yet", {what}); }

}  // namespace certkeep
