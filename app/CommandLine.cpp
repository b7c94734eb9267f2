/*
 * Turns the program's arguments into one of two outcomes: start the game window, perhaps with a
 * record to replay, or print something and exit. Only the first argument is tested as an option,
 * so whatever follows --help or --version is ignored. Each refusal prints its own line on err,
 * then falls through to the shared hint and status at the end.
 */
#include "CommandLine.h"

#include <ostream>
#include <string>
#include <string_view>

#ifndef TARNVIK_VERSION
#define TARNVIK_VERSION "unknown"
#endif

namespace tarnvik {

namespace {

constexpr std::string_view HelpText =
    "Usage: tarnvik [OPTION]\n"
    "  or:  tarnvik [--] FILE.gam\n"
    "Tarnvik, a chess variant in which captured pieces change sides and can be\n"
    "dropped back onto the board. Without options the game window opens; with a\n"
    "saved game (FILE.gam) it opens showing the replay of that game.\n"
    "\n"
    "  -h, --help     show this help and exit\n"
    "      --version  show the version and exit\n"
    "\n"
    "Settings are kept in $XDG_CONFIG_HOME/tarnvik/Tarnvik.ini\n"
    "(~/.config/tarnvik/Tarnvik.ini) and saved games in\n"
    "$XDG_DATA_HOME/tarnvik/Replays/ (~/.local/share/tarnvik/Replays/). A game\n"
    "whose folder holds a Tarnvik.ini and is writable keeps both beside its\n"
    "executable instead (portable mode).\n";

}  // namespace

int HandleCommandLine(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                      std::string& recordFile) {
    // Cleared before the first return, so a string the caller has used before holds no old path
    // after a help text or a refusal.
    recordFile.clear();
    if (argc <= 1) return -1;
    const std::string_view first = argv[1];
    if (first == "-h" || first == "--help") {
        out << HelpText;
        return 0;
    }
    if (first == "--version") {
        out << "tarnvik " << TARNVIK_VERSION << '\n';
        return 0;
    }
    // One saved game, after "--" when its name starts with a dash.
    const bool endOfOptions = first == "--";
    // "tarnvik -- -x.gam" has argc 3 and fileAt 2, so -x.gam is taken as a file; "tarnvik -x.gam"
    // has fileAt 1 and is refused below as an option.
    const int fileAt = endOfOptions ? 2 : 1;
    if (fileAt < argc) {
        const std::string_view file = argv[fileAt];
        if (!endOfOptions && !file.empty() && file[0] == '-') {
            err << "tarnvik: unrecognised option '" << file << "'\n";
        } else if (file.empty()) {
            err << "tarnvik: the name of the saved game is empty\n";
        } else if (fileAt + 1 < argc) {
            // With "a.gam b.gam", argc is 3 and fileAt 1, so b.gam is named here and neither file
            // is opened.
            err << "tarnvik: unexpected argument '" << argv[fileAt + 1] << "' (one saved game at a time)\n";
        } else {
            recordFile = file;
            return -1;
        }
    } else {
        err << "tarnvik: '--' names no saved game\n";
    }
    err << "Try 'tarnvik --help' for more information.\n";
    return UsageErrorStatus;
}

}  // namespace tarnvik
