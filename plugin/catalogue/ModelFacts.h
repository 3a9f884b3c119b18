#pragma once
// What the protocol knows about model names besides their memory types: the
// models with a CAN interface that can sleep (the console's CANSleepMode),
// the model whose K7 values use selector 0, and the model names that are no
// catalogue family. Every name here is checked while compiling: it is a
// family of kFamilyNames or one of kModelsOutsideFamilies.

#include <array>
#include <span>
#include <string_view>

#include "catalogue/CatalogueRows.h"

namespace tavo::catalogue {

// Model names a configuration may give that have no family of their own:
// the protocol acts on them (kCanSleepModels), but a tag finds no memory type
// under them, since memory types are looked up in the family named exactly.
inline constexpr std::array<std::string_view, 1> kModelsOutsideFamilies = {"Pravin"};

// Only these models have a CAN interface that can sleep.
inline constexpr std::array<std::string_view, 2> kCanSleepModels = {"Pravin", "Jorm"};

// Under this model the K7 values are read and written with selector 0, under
// every other with selector 1.
inline constexpr std::string_view kK7SelectorZeroModel = "Farnel";

constexpr bool IsFamilyName(std::string_view model) {
    for (std::string_view family : kFamilyNames) {
        if (family == model) {
            return true;
        }
    }
    return false;
}

// A model name the protocol knows: a family, or a model outside the families.
constexpr bool IsKnownModel(std::string_view model) {
    if (IsFamilyName(model)) {
        return true;
    }
    for (std::string_view outside : kModelsOutsideFamilies) {
        if (outside == model) {
            return true;
        }
    }
    return false;
}

constexpr bool AllKnownModels(std::span<const std::string_view> models) {
    for (std::string_view model : models) {
        if (!IsKnownModel(model)) {
            return false;
        }
    }
    return true;
}

constexpr bool NoneIsFamily(std::span<const std::string_view> models) {
    for (std::string_view model : models) {
        if (IsFamilyName(model)) {
            return false;
        }
    }
    return true;
}

static_assert(NoneIsFamily(kModelsOutsideFamilies), "a model outside the families is named as a family");
static_assert(AllKnownModels(kCanSleepModels), "unknown model among the CAN sleep models");
static_assert(IsFamilyName(kK7SelectorZeroModel), "the K7 selector model is no family");

}  // namespace tavo::catalogue
