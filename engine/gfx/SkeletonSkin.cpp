/*
 * Turns a skin name into the sprite path of the object's SpriteRenderer, adding that component
 * when it is missing; the animation calls only record state and leave the sprite as it is.
 */
#include "engine/gfx/SkeletonSkin.h"

#include "engine/gfx/SpriteRenderer.h"

#include <fmt/format.h>

namespace drift {

void SkeletonSkin::Awake() {
    if (skin_.empty()) skin_ = initialSkin;
    Apply();
}

void SkeletonSkin::SetSkin(const std::string& name) {
    skin_ = name;
    Apply();
}

void SkeletonSkin::SetToSetupPose() {
    animation_.clear();
    loop_ = false;
    ++setupPoses_;
}

void SkeletonSkin::SetAnimation(const std::string& name, bool loop) {
    animation_ = name;
    loop_ = loop;
}

void SkeletonSkin::Apply() {
    auto* sr = GetComponent<SpriteRenderer>();
    if (!sr) sr = gameObject().AddComponent<SpriteRenderer>();
    if (skin_.empty()) {
        sr->sprite.clear();
        return;
    }
    std::string path = spritePattern;
    // A pattern without "{0}" gets the name appended: "art/" with "red" gives "art/red".
    auto at = path.find("{0}");
    if (at != std::string::npos)
        path.replace(at, 3, skin_);
    else
        path += skin_;
    sr->sprite = path;
}

} // namespace drift
