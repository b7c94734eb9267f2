// libFuzzer entry: any bytes as a game record, through the replay's own reader
// and the engine, with the checks of CheckRecordReplay.
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "ReplayCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The engine is large; one for the whole run, as the window has one.
    static const auto board = std::make_unique<tarnvik::TCBoard>();
    const std::string failure = tarnvik::test::CheckRecordReplay(*board, data, size);
    if (!failure.empty()) {
        std::fprintf(stderr, "record replay check failed: %s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
