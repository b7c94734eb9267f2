// Record files: the bytes of a TRecordStream to a file and back, with the
// safe file functions (only regular files are read, never blocking and within
// a size limit; a save replaces the old file in one step and never goes
// through a link).
#pragma once

#include <cstdint>
#include <string>

#include "GameRecord.h"
#include "SafeFile.h"

namespace tarnvik {

// The largest file accepted as a record. A game ends at MaxGamePlies plies, so
// its record holds at most 4 * 2000 + 1 bytes (bytes left over by take-backs
// lie inside what was once written); anything near this size is not a game.
constexpr std::uint64_t MaxRecordBytes = std::uint64_t{1} << 20;

// Reads the record file at path into record, positioned at its first byte.
// On a fault record is unchanged.
TFileFault ReadRecordFile(const std::string& path, TRecordStream& record);

// Writes every byte of record, from the first to the last, as the file at
// path. On a fault an old file there is unchanged.
TFileFault WriteRecordFile(const std::string& path, const TRecordStream& record);

}  // namespace tarnvik
