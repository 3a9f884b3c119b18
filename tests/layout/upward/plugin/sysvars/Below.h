#pragma once
// Fixture for the include-direction test: a downward include, which is kept.
#include "tags/Reaches.h"
