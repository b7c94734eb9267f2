// Squares by name in the tests: "a8" is 0, "h1" is 63. No Qt.
#pragma once

#include <string_view>

namespace tarnvik::test {

// The engine square of a name such as "e4".
constexpr int Sq(std::string_view name) { return (7 - (name[1] - '1')) * 8 + (name[0] - 'a'); }

static_assert(Sq("a8") == 0 && Sq("h1") == 63 && Sq("e2") == 52 && Sq("e3") == 44);

}  // namespace tarnvik::test
