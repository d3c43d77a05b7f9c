/*
 * Turns actions into animator keys through a table shared by the whole process, filled one entry
 * at a time as actions are asked for.
 */
#include "game/player/CharacterAnimatorHashedKey.h"

#include "engine/gfx/Animator.h"

#include <array>
#include <optional>

namespace {
std::array<std::optional<int>, kCharacterActionCount> table;
} // namespace

int CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction action) {
    const auto index = static_cast<std::size_t>(action);
    // A negative value becomes a huge index in the cast, so it also lands here and is hashed
    // without being stored.
    if (index >= table.size()) return drift::Animator::StringToHash(drift::EnumName(action));
    std::optional<int>& key = table[index];
    if (!key) key = drift::Animator::StringToHash(drift::EnumName(action));
    return *key;
}

int CharacterAnimatorHashedKey::CachedCount() {
    int count = 0;
    for (const auto& key : table)
        count += key.has_value();
    return count;
}
