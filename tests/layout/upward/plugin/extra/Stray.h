#pragma once
// Fixture for the include-direction test: a folder of plugin/ that the
// layering does not know.
