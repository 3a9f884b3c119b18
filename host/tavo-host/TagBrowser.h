#pragma once
// The tag browser: the model families and, for one family, its memory types
// with what a tag may do with them. It reads the plug-in's catalogue table,
// compiled into this program from the same sources, because the protocol
// interface offers no way to list memory types.

#include <cstdio>
#include <string>

#include "tags/MemoryType.h"

namespace tavo::host {

// The family named exactly `model`, or null.
const ModelFamily* FindModelFamily(const std::string& model);

void PrintModelFamilies(std::FILE* out, bool json);
void PrintMemoryTypes(std::FILE* out, const ModelFamily& family, bool json);

}  // namespace tavo::host
