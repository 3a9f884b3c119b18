#pragma once
// The value modifiers by name, and which of them a tag can never apply.
// Whether a modifier applies is the loaded plug-in's answer: the tag it made
// is asked to apply each listed modifier to a zero value (ApplyModifier, a
// slot of the contract), which fails only where the data type or the element
// size rules the modifier out. The host keeps the names and, for the hints,
// what each modifier is for.

#include <string>
#include <string_view>
#include <vector>

#include "CheckMessage.h"
#include "boundary/ITag.h"

namespace tavo::host {

bool IsKnownModifier(std::string_view name);
std::vector<std::string> ModifierNames();

// The modifiers of `specification`'s data type, as the runtime splits them.
std::vector<std::string> ListedModifiers(std::string_view specification);

// One warning for each known modifier of `specification` that `tag` (made
// from it) refuses whatever the value.
std::vector<CheckMessage> ModifierWarnings(ITag& tag, std::string_view specification);

}  // namespace tavo::host
