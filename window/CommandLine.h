// The game's command line: --help and --version; anything else is refused.
#pragma once

#include <iosfwd>

namespace tarnvik {

// The exit status of a command line that names something unknown.
inline constexpr int UsageErrorStatus = 2;

// Handles the arguments after the program name. Returns -1 when the game
// should start (no arguments), otherwise the status to exit with: 0 after
// printing the help or the version to out, UsageErrorStatus after a short
// error and the help hint on err.
int HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err);

}  // namespace tarnvik
