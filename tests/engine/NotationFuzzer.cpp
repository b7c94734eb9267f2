// libFuzzer entry for the position-notation readers (built with TARNVIK_FUZZ).
#include <memory>

#include "NotationCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static auto board = std::make_unique<tarnvik::TCBoard>();
    tarnvik::CheckNotationInput(*board, data, size);
    tarnvik::CheckFairyNotationInput(*board, data, size);
    return 0;
}
