// The command line: --help and --version print and end the program, no
// argument or one saved game starts the game, anything else is refused with
// status 2.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "CommandLine.h"

using namespace tarnvik;

TEST(CommandLine, OptionsPrintOrRefuse) {
    struct Case {
        std::vector<const char*> arguments;
        int status;
        const char* out;  // a part of standard output, or "" for none
        const char* err;  // a part of standard error, or "" for none
        const char* file = "";  // the saved game to open
    };
    const Case cases[] = {
        {{}, -1, "", ""},
        {{"--help"}, 0, "Usage: tarnvik [OPTION]", ""},
        {{"-h"}, 0, "--version", ""},
        {{"--version"}, 0, "tarnvik " TARNVIK_VERSION "\n", ""},
        {{"--version", "--bogus"}, 0, "tarnvik " TARNVIK_VERSION, ""},
        {{"--bogus"}, 2, "", "tarnvik: unrecognised option '--bogus'\nTry 'tarnvik --help' for more information.\n"},
        {{"-x"}, 2, "", "unrecognised option '-x'"},
        {{"--help=yes"}, 2, "", "unrecognised option '--help=yes'"},
        {{"game.gam"}, -1, "", "", "game.gam"},
        {{"/tmp/two words.gam"}, -1, "", "", "/tmp/two words.gam"},
        {{"--", "-odd.gam"}, -1, "", "", "-odd.gam"},
        {{"--", "--help"}, -1, "", "", "--help"},
        {{"-"}, 2, "", "unrecognised option '-'"},
        {{"--"}, 2, "", "tarnvik: '--' names no saved game\nTry 'tarnvik --help'"},
        {{""}, 2, "", "the name of the saved game is empty"},
        {{"a.gam", "b.gam"}, 2, "", "unexpected argument 'b.gam' (one saved game at a time)"},
        {{"a.gam", "--help"}, 2, "", "unexpected argument '--help'"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv{"/usr/games/tarnvik"};
        argv.insert(argv.end(), c.arguments.begin(), c.arguments.end());
        std::ostringstream out, err;
        std::string file = "left from before";
        const int status = HandleCommandLine(static_cast<int>(argv.size()), argv.data(), out, err, file);
        const std::string what = c.arguments.empty() ? "(none)" : c.arguments.back();
        EXPECT_EQ(status, c.status) << what;
        EXPECT_EQ(file, c.file) << what;
        if (*c.out)
            EXPECT_NE(out.str().find(c.out), std::string::npos) << what << ": " << out.str();
        else
            EXPECT_EQ(out.str(), "") << what;
        if (*c.err)
            EXPECT_NE(err.str().find(c.err), std::string::npos) << what << ": " << err.str();
        else
            EXPECT_EQ(err.str(), "") << what;
    }
}
