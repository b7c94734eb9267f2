// A conversation with a program over its standard input and output, for the
// tests of tarnvik-engine and tarnvik-match.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "EngineProcess.h"
#include "Uci.h"

namespace tooltest {

using namespace tarnvik;

// Every wait is bounded so that a hanging engine fails the test instead of
// stopping the suite; none of them is a timing check.
constexpr int WaitLimitMs = 30000;

class TEngineSession {
public:
    explicit TEngineSession(const std::string& command) {
        std::string error;
        Started = Process.Start(command, &error);
        EXPECT_TRUE(Started) << error;
    }

    void Send(const std::string& line) { EXPECT_TRUE(Process.Send(line)) << line; }

    // The lines up to and including the first whose first word is `word`;
    // fails the test when the engine ends or stays silent.
    std::vector<std::string> ReadUntil(const std::string& word, int limitMs = WaitLimitMs) {
        std::vector<std::string> lines;
        const auto deadline = TEngineProcess::TClock::now() + std::chrono::milliseconds(limitMs);
        std::string line;
        for (;;) {
            const TEngineProcess::TReadResult r = Process.ReadLine(line, deadline);
            if (r != TEngineProcess::TReadResult::Line) {
                ADD_FAILURE() << "no '" << word << "' line; "
                              << (r == TEngineProcess::TReadResult::Closed ? "the program ended" : "no answer");
                return lines;
            }
            lines.push_back(line);
            const std::vector<std::string_view> words = SplitWords(line);
            if (!words.empty() && words[0] == word) return lines;
        }
    }

    // The move of the bestmove line that ends `lines`.
    static std::string BestMove(const std::vector<std::string>& lines) {
        if (lines.empty()) return "";
        const std::vector<std::string_view> words = SplitWords(lines.back());
        return words.size() > 1 && words[0] == "bestmove" ? std::string(words[1]) : "";
    }

    TEngineProcess Process;
    bool Started = false;
};

}  // namespace tooltest
