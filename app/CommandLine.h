// The game's command line: --help, --version and a saved game to replay;
// anything else is refused.
#pragma once

#include <iosfwd>
#include <string>

namespace tarnvik {

// The exit status of a command line that names something unknown.
inline constexpr int UsageErrorStatus = 2;

// Handles the arguments after the program name. Returns -1 when the game
// should start (no arguments, or one saved game, whose path is then put in
// recordFile as given), otherwise the status to exit with: 0 after printing
// the help or the version to out, UsageErrorStatus after a short error and
// the help hint on err.
int HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                      std::string& recordFile);

}  // namespace tarnvik
