/*
 * Packs level lists and texts into checksummed records and reads them back. Both writers build a
 * payload and pass it to Frame; both readers pass the bytes to Unframe first and then check the
 * payload's own length field. A reader returns a complete value or nothing, never a partial list.
 */
#include "game/data/BinarySerializer.h"

#include <array>

namespace BinarySerializer {
namespace {

constexpr std::string_view kMagic = "DRBS";
constexpr std::uint8_t kFormatVersion = 1;
// Magic, version, kind and length make 10 bytes, so the length sits at offset 6 and the smallest
// record, with its trailer, is 14 bytes.
constexpr std::size_t kHeaderSize = 4 + 1 + 1 + 4;
constexpr std::size_t kTrailerSize = 4;
// Far above any real list; keeps a damaged length from asking for gigabytes.
constexpr std::uint32_t kMaxPayload = 16u * 1024u * 1024u;

void PutU32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The caller must ensure that four bytes exist from `at` on. Going through unsigned char keeps a
// byte such as 0xFF from being sign-extended over the higher bits.
std::uint32_t GetU32(std::string_view in, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + i])) << (8 * i);
    return v;
}

std::string Frame(RecordKind kind, const std::string& payload) {
    std::string out;
    out.reserve(kHeaderSize + payload.size() + kTrailerSize);
    out.append(kMagic);
    out.push_back(static_cast<char>(kFormatVersion));
    out.push_back(static_cast<char>(kind));
    PutU32(out, static_cast<std::uint32_t>(payload.size()));
    out.append(payload);
    PutU32(out, Crc32(payload));
    return out;
}

// The payload of a well-formed record of the given kind, or nothing.
std::optional<std::string_view> Unframe(std::string_view bytes, RecordKind kind) {
    // Has to come first: the checks below read fixed offsets up to 9.
    if (bytes.size() < kHeaderSize + kTrailerSize) return std::nullopt;
    if (bytes.substr(0, 4) != kMagic) return std::nullopt;
    if (static_cast<std::uint8_t>(bytes[4]) != kFormatVersion) return std::nullopt;
    if (static_cast<std::uint8_t>(bytes[5]) != static_cast<std::uint8_t>(kind)) return std::nullopt;
    const std::uint32_t length = GetU32(bytes, 6);
    if (length > kMaxPayload || bytes.size() != kHeaderSize + length + kTrailerSize)
        return std::nullopt;
    // A view into the caller's bytes, so it must not outlive them.
    std::string_view payload = bytes.substr(kHeaderSize, length);
    if (GetU32(bytes, kHeaderSize + length) != Crc32(payload)) return std::nullopt;
    return payload;
}

} // namespace

std::uint32_t Crc32(std::string_view bytes) {
    // Built once, on the first call. Entry 128 shifts down to 1 in seven steps, and the eighth
    // gives 0xEDB88320.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (char ch : bytes)
        crc = table[(crc ^ static_cast<unsigned char>(ch)) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::string Serialize(const std::vector<LevelSelectorData>& list) {
    std::string payload;
    // An entry takes 6 bytes, a u32 level and two flag bytes, so three entries make a payload of
    // 22.
    payload.reserve(4 + list.size() * 6);
    PutU32(payload, static_cast<std::uint32_t>(list.size()));
    for (const auto& entry : list) {
        PutU32(payload, static_cast<std::uint32_t>(entry.level));
        payload.push_back(entry.reached ? 1 : 0);
        payload.push_back(entry.won ? 1 : 0);
    }
    return Frame(RecordKind::LevelList, payload);
}

std::string Serialize(std::string_view text) {
    std::string payload;
    PutU32(payload, static_cast<std::uint32_t>(text.size()));
    payload.append(text);
    return Frame(RecordKind::Text, payload);
}

std::optional<std::vector<LevelSelectorData>> DeserializeLevelList(std::string_view bytes) {
    auto payload = Unframe(bytes, RecordKind::LevelList);
    if (!payload || payload->size() < 4) return std::nullopt;
    const std::uint32_t count = GetU32(*payload, 0);
    // Checked before reserve, so a count that disagrees with the payload allocates nothing.
    if (payload->size() != 4 + static_cast<std::size_t>(count) * 6) return std::nullopt;
    std::vector<LevelSelectorData> list;
    list.reserve(count);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::size_t at = 4 + static_cast<std::size_t>(i) * 6;
        const auto reached = static_cast<unsigned char>((*payload)[at + 4]);
        const auto won = static_cast<unsigned char>((*payload)[at + 5]);
        // A flag byte other than 0 or 1 rejects the whole list.
        if (reached > 1 || won > 1) return std::nullopt;
        list.push_back({static_cast<int>(GetU32(*payload, at)), reached == 1, won == 1});
    }
    return list;
}

std::optional<std::string> DeserializeText(std::string_view bytes) {
    auto payload = Unframe(bytes, RecordKind::Text);
    if (!payload || payload->size() < 4) return std::nullopt;
    // The text carries its own length inside the payload: 5 characters give a payload of 9 bytes
    // and a record of 23.
    const std::uint32_t length = GetU32(*payload, 0);
    if (payload->size() != 4 + static_cast<std::size_t>(length)) return std::nullopt;
    return std::string(payload->substr(4));
}

} // namespace BinarySerializer
