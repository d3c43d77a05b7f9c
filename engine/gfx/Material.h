#pragma once
// Named drawing values of a sprite, by property name, as a shader would take them: colours,
// floats and texture offsets. A material may be shared by many sprites (one look for every
// belt of a level); a property block overrides values for one sprite alone and leaves the
// shared material as it is.
//
// The renderer draws these names (any other name is kept for game code to read):
//   "_Color"       colour  multiplies the sprite's tint
//   "_Brightness"  float   multiplies red, green and blue (1 as drawn, 0 black)
//   "_Alpha"       float   multiplies the opacity
//   "_MainTex"     texture offset, in images: the picture scrolls inside the sprite and wraps
#include "engine/core/Math.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace drift {

class MaterialProperties {
public:
    void SetFloat(const std::string& name, float value);
    void SetColor(const std::string& name, Color value);
    void SetTextureOffset(const std::string& name, Vec2 value);

    // The value set under that name, if any.
    std::optional<float> FindFloat(const std::string& name) const;
    std::optional<Color> FindColor(const std::string& name) const;
    std::optional<Vec2> FindTextureOffset(const std::string& name) const;

    // The value set, or 0, white and (0, 0) when none is.
    float GetFloat(const std::string& name) const { return FindFloat(name).value_or(0); }
    Color GetColor(const std::string& name) const {
        return FindColor(name).value_or(Color::White());
    }
    Vec2 GetTextureOffset(const std::string& name) const {
        return FindTextureOffset(name).value_or(Vec2{});
    }

    bool empty() const { return floats_.empty() && colors_.empty() && offsets_.empty(); }
    void Clear();

private:
    // A sprite carries a handful of values at most; a short list beats a map.
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, Vec2>> offsets_;
};

class Material : public MaterialProperties {
public:
    explicit Material(std::string name = "Material") : name(std::move(name)) {}
    std::string name;
};

class MaterialPropertyBlock : public MaterialProperties {};

} // namespace drift
