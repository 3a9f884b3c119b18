#pragma once
// "Did you mean": the known name that a typed name misses only by the case
// of its letters or by one character (one added, dropped or changed).

#include <string>
#include <string_view>
#include <vector>

namespace tavo::host {

// The first name equal to `typed` but for case, else the first one
// character away (case ignored); empty when none is, or `typed` is known.
std::string NearName(std::string_view typed, const std::vector<std::string>& names);

}  // namespace tavo::host
