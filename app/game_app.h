#pragma once
// Boots the game from its command line and runs it, headless or in a window.
#include <iosfwd>

#include "options.h"

namespace Brannock::App {

// Runs the game; returns the process exit code (0 fine, 1 could not start, 2 bad input).
int RunGame(const Options& options, std::ostream& out, std::ostream& err);

// Parses the arguments and runs the game; what main() calls.
int Main(int argc, char** argv, std::ostream& out, std::ostream& err);

}  // namespace Brannock::App
