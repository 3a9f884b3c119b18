#pragma once
// tavo-host check: a whole list of tag specifications, one per line or one
// column of a CSV export, each made into a tag through the loaded plug-in's
// CreateTag as the runtime would, with the plug-in's errors and the host's
// warnings about text the runtime silently drops or reinterprets, each with
// a hint.
//
//   tavo-host check [--model NAME] [--column N|NAME] [--separator CHAR] [--header]
//                   [--json] [--strict] [--plugin PATH] FILE|-

namespace tavo::host {

// The arguments after "check"; the exit status: 0 fine, 1 an error (in the
// list or in reaching it), 2 a bad command line or, with --strict, warnings.
int RunTagListCheck(int argc, const char* const* argv);

}  // namespace tavo::host
