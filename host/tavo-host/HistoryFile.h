#pragma once
// The interactive console's history, kept between sessions in the user's
// state folder: $XDG_STATE_HOME/tavo-host/history, or
// ~/.local/state/tavo-host/history when XDG_STATE_HOME is not set.

#include <string>

namespace tavo::host {

// The history file's path, its folder made (for the user only); empty, with
// the reason in `error`, when there is no such folder to be had.
std::string PrepareHistoryFile(std::string& error);

}  // namespace tavo::host
