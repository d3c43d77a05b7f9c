#pragma once
// A skinned figure: the skin chosen by name and a setup pose to return to. The figure is drawn
// as the sprite of its skin on the object's SpriteRenderer: spritePattern with "{0}" replaced by
// the skin's name (e.g. "art/skins/{0}").
#include "engine/core/Object.h"

#include <string>

namespace drift {

class SkeletonSkin : public Component {
public:
    std::string spritePattern = "art/skins/{0}";
    std::string initialSkin = "default";

    // An empty or unknown name keeps the figure drawable: the sprite path is still built, and a
    // missing image draws nothing rather than failing.
    void SetSkin(const std::string& name);
    const std::string& skinName() const { return skin_; }
    // Back to the rest pose: the current animation is cleared and the pose counter moves on.
    void SetToSetupPose();
    void SetAnimation(const std::string& name, bool loop);
    const std::string& animationName() const { return animation_; }
    bool animationLoops() const { return loop_; }
    int setupPoseCount() const { return setupPoses_; }

    void Awake() override;

private:
    void Apply();
    std::string skin_;
    std::string animation_;
    bool loop_ = false;
    int setupPoses_ = 0;
};

} // namespace drift
