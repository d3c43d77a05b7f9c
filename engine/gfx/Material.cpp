/*
 * Stores named floats, colours and offsets in three separate lists, so one name can hold a value
 * of each type at once. Setters go through Put and finders through Look, both plain scans from the
 * front.
 */
#include "engine/gfx/Material.h"

namespace drift {

namespace {

// Overwriting in place keeps a name at most once per list, which is why Look can stop at its first
// match.
template <class T>
void Put(std::vector<std::pair<std::string, T>>& list, const std::string& name, T value) {
    for (auto& [n, v] : list)
        if (n == name) {
            v = value;
            return;
        }
    list.emplace_back(name, value);
}

template <class T>
std::optional<T> Look(const std::vector<std::pair<std::string, T>>& list, const std::string& name) {
    for (const auto& [n, v] : list)
        if (n == name) return v;
    // An empty result tells an unset name from one set to 0 or white.
    return std::nullopt;
}

} // namespace

void MaterialProperties::SetFloat(const std::string& name, float value) {
    Put(floats_, name, value);
}
void MaterialProperties::SetColor(const std::string& name, Color value) {
    Put(colors_, name, value);
}
void MaterialProperties::SetTextureOffset(const std::string& name, Vec2 value) {
    Put(offsets_, name, value);
}

std::optional<float> MaterialProperties::FindFloat(const std::string& name) const {
    return Look(floats_, name);
}
std::optional<Color> MaterialProperties::FindColor(const std::string& name) const {
    return Look(colors_, name);
}
std::optional<Vec2> MaterialProperties::FindTextureOffset(const std::string& name) const {
    return Look(offsets_, name);
}

void MaterialProperties::Clear() {
    floats_.clear();
    colors_.clear();
    offsets_.clear();
}

} // namespace drift
