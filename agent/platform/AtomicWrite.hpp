#pragma once
// Replacing a file as a whole. The content goes to a fresh file next to the
// target, created exclusively (a file or link that already has the name is
// never opened), written fully, flushed to stable storage and renamed over the
// target, and the rename is made durable too. Readers see the old or the new
// file, never a part, and a link planted at the target is replaced, not
// followed. A failed write removes its temporary file; one killed before the
// rename leaves it behind, named after the target with ".tmp" at the end.

#include <filesystem>
#include <string_view>

#include "Error.hpp"

namespace certkeep::platform {

// The new file's access rights, the same whatever the process's file-creation mask.
enum class FileAccess {
    PublicRead,  // read and write for the owner, read for everyone else (0644)
    OwnerOnly,   // read and write for the owner alone (0600), from the first byte on
};

using RenameFile = MaybeError (*)(const std::filesystem::path& from, const std::filesystem::path& to);

// Renames from over to, replacing an existing file (or link, which is not followed).
MaybeError renameReplacing(const std::filesystem::path& from, const std::filesystem::path& to);

// The rename step can be replaced to exercise its failure or a crash before it.
MaybeError atomicWrite(const std::filesystem::path& path, std::string_view content,
                       FileAccess access = FileAccess::PublicRead, RenameFile rename = renameReplacing);

// A name for the temporary file of target in the same directory: the target's
// name, a dot, eight random hexadecimal digits and ".tmp".
std::filesystem::path temporarySibling(const std::filesystem::path& target);

// How often a fresh name is drawn when the drawn one exists already.
inline constexpr int kTemporaryNameAttempts = 16;

}  // namespace certkeep::platform
