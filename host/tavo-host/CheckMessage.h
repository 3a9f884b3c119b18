#pragma once
// One finding of tavo-host check about a specification: what is wrong and
// what to write instead.

#include <string>

namespace tavo::host {

struct CheckMessage {
    std::string text;
    std::string hint;  // empty when there is nothing to suggest
};

}  // namespace tavo::host
