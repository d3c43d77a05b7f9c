#pragma once
// Assets read through SDL's file calls. On Android a relative path opens a file inside the app
// package, so the same source reads the packaged assets there (with an empty prefix) and the
// assets folder on the desktop (with the folder as prefix).
#include "engine/core/Assets.h"

#include <string>

namespace drift::sdl {

class SdlAssetSource : public AssetSource {
public:
    explicit SdlAssetSource(std::string prefix) : prefix_(std::move(prefix)) {}
    std::optional<std::string> Read(const std::string& relative, size_t limit) override;
    bool Exists(const std::string& relative) override;

private:
    std::string Full(const std::string& relative) const;
    std::string prefix_;
};

} // namespace drift::sdl
