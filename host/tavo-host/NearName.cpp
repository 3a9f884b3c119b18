#include "NearName.h"

#include <algorithm>

namespace tavo::host {

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameButCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return Lower(x) == Lower(y); });
}

// Whether `a` and `b` differ by one character changed, added or dropped.
bool OneApart(std::string_view a, std::string_view b) {
    if (a.size() < b.size()) {
        std::swap(a, b);
    }
    if (a.size() - b.size() > 1) {
        return false;
    }
    std::size_t i = 0;
    while (i < b.size() && Lower(a[i]) == Lower(b[i])) {
        ++i;
    }
    // Past the first difference the rest matches, after skipping one
    // character of the longer name or of both.
    const std::size_t skipA = i + 1;
    const std::size_t skipB = a.size() == b.size() ? i + 1 : i;
    return SameButCase(a.substr(std::min(skipA, a.size())), b.substr(std::min(skipB, b.size())));
}

}  // namespace

std::string NearName(std::string_view typed, const std::vector<std::string>& names) {
    if (typed.empty() || std::find(names.begin(), names.end(), typed) != names.end()) {
        return {};
    }
    for (const std::string& name : names) {
        if (SameButCase(typed, name)) {
            return name;
        }
    }
    for (const std::string& name : names) {
        if (OneApart(typed, name)) {
            return name;
        }
    }
    return {};
}

}  // namespace tavo::host
