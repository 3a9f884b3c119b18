#pragma once
// Storing a text where no exception may escape: error texts are recorded on
// the way out of a failed call, often because memory ran out. When the
// string cannot grow, the text is cut to the room it already has.

#include <initializer_list>
#include <string>
#include <string_view>

namespace tavo {

// Replaces `target` with the pieces joined; never throws. A string never
// gives back its capacity here, so the cut keeps as much as fitted before.
inline void AssignText(std::string& target, std::initializer_list<std::string_view> pieces) noexcept {
    target.clear();
    for (std::string_view piece : pieces) {
        try {
            target.append(piece);
        } catch (...) {
            target.append(piece.substr(0, target.capacity() - target.size()));
            return;
        }
    }
}

}  // namespace tavo
