#pragma once
// Where the more-games panel keeps its creatives, under the data folder:
// "AppPromotion/Image/<PackageName><Id>" for pictures (GIFs too) and
// "AppPromotion/Video/<PackageName>.mp4" for videos. A package name that could reach another
// folder (a path separator, a parent step, a NUL) is never a file name: such a creative is
// shown but not cached.
#include "game/services/promo/PromotionData.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace PromoCache {

// Whether a package name may be part of a file name.
bool IsSafeName(std::string_view packageName);

std::filesystem::path ImageFolder();
std::filesystem::path VideoFolder();
// The creative's cache file, or nothing when its package name is not safe.
std::optional<std::filesystem::path> ImageFile(const PromotionConfig& config);
std::optional<std::filesystem::path> VideoFile(const PromotionConfig& config);

// Any thread. Creates the folder when missing and replaces the file atomically; false (logged)
// when it could not.
bool Write(const std::filesystem::path& file, const std::string& bytes);

// "file:///..." for a cache file, as a video player takes it.
std::string FileAddress(const std::filesystem::path& file);

} // namespace PromoCache
