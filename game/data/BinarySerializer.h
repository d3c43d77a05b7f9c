#pragma once
// The binary form of the progress files. Every file is one framed record:
//
//   "DRBS"  magic
//   u8      format version (1)
//   u8      record kind (1: list of level entries, 2: text)
//   u32     payload length
//   ...     payload
//   u32     CRC-32 of the payload
//
// Integers are little-endian. A record that is short, long, of another kind or whose checksum
// does not match reads as nothing, so a torn or foreign file is never taken for progress.
#include "game/data/LevelSelectorData.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BinarySerializer {

enum class RecordKind : std::uint8_t { LevelList = 1, Text = 2 };

std::string Serialize(const std::vector<LevelSelectorData>& list);
std::string Serialize(std::string_view text);

std::optional<std::vector<LevelSelectorData>> DeserializeLevelList(std::string_view bytes);
std::optional<std::string> DeserializeText(std::string_view bytes);

std::uint32_t Crc32(std::string_view bytes);

} // namespace BinarySerializer
