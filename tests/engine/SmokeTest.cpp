/*
 * Builds a board on the heap and expects zero Ply before any setup.
 */
#include <gtest/gtest.h>

#include <memory>

#include "Tchs.h"

TEST(Engine, Constructs) {
    auto board = std::make_unique<tarnvik::TCBoard>();
    EXPECT_EQ(board->Ply, 0u);
}
