/*
 * Turns an app's package name into a cache path and writes creatives there. ImageFile and
 * VideoFile both check the name with IsSafeName before joining it to a folder, so callers must
 * handle an empty result.
 */
#include "game/services/promo/PromoCache.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"

#include <system_error>

namespace PromoCache {

bool IsSafeName(std::string_view name) {
    // The length 3 is needed: built from the literal alone, the view would end at the NUL and not
    // search for it.
    if (name.find_first_of(std::string_view("/\\\0", 3)) != std::string_view::npos) return false;
    // With no separator left, a parent step can only be the whole name.
    return name != ".." && name != ".";
}

std::filesystem::path ImageFolder() {
    return drift::Files::DataFolder() / "AppPromotion" / "Image";
}

std::filesystem::path VideoFolder() {
    return drift::Files::DataFolder() / "AppPromotion" / "Video";
}

std::optional<std::filesystem::path> ImageFile(const PromotionConfig& config) {
    if (!IsSafeName(config.PackageName)) return std::nullopt;
    // Package "a.b" with Id 12 gives "a.b12".
    return ImageFolder() / (config.PackageName + std::to_string(config.Id));
}

std::optional<std::filesystem::path> VideoFile(const PromotionConfig& config) {
    if (!IsSafeName(config.PackageName)) return std::nullopt;
    return VideoFolder() / (config.PackageName + ".mp4");
}

bool Write(const std::filesystem::path& file, const std::string& bytes) {
    std::error_code ec;
    // An existing folder is not an error, so repeated writes pass through here.
    std::filesystem::create_directories(file.parent_path(), ec);
    if (ec) {
        drift::Log::Info("More games: the folder {} could not be made: {}",
                         file.parent_path().string(), ec.message());
        return false;
    }
    return drift::Files::WriteAtomic(file, bytes);
}

std::string FileAddress(const std::filesystem::path& file) {
    return "file://" + std::filesystem::absolute(file).string();
}

} // namespace PromoCache
