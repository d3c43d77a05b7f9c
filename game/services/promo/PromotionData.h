#pragma once
// The promotion server's answer: the maker's other apps, each with a creative (a picture, an
// animated GIF or a video) and its store link. Read by field name from JSON; unknown fields are
// ignored, and a field that is missing or of the wrong type reads as its empty value.
#include "engine/core/EnumNames.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class CreativeType { Image = 0, Gif = 1, Video = 2 };
constexpr auto EnumNamesOf(CreativeType) {
    return drift::EnumNameTable<CreativeType>(
        {{CreativeType::Image, "Image"}, {CreativeType::Gif, "Gif"}, {CreativeType::Video, "Video"}});
}

// Where a panel stands; the name goes into the store link.
enum class TypeMoreGamePanel {
    SceneMainHome = 0,
    SceneChoose = 1,
    Pause_SceneLevel = 2,
    EndGame_SceneLevel = 3,
    Reborn_SceneLevel = 4
};
constexpr auto EnumNamesOf(TypeMoreGamePanel) {
    return drift::EnumNameTable<TypeMoreGamePanel>(
        {{TypeMoreGamePanel::SceneMainHome, "SceneMainHome"},
         {TypeMoreGamePanel::SceneChoose, "SceneChoose"},
         {TypeMoreGamePanel::Pause_SceneLevel, "Pause_SceneLevel"},
         {TypeMoreGamePanel::EndGame_SceneLevel, "EndGame_SceneLevel"},
         {TypeMoreGamePanel::Reborn_SceneLevel, "Reborn_SceneLevel"}});
}

// One app to promote.
struct PromotionConfig {
    int Version = 0; // of the creative: a change downloads it again
    int Id = 0;      // part of the picture's cache file name
    std::string PackageName;
    std::string Name;
    std::string Description;
    std::string Icon;
    std::string Bonus;
    std::int64_t Platform = 0;
    std::string Url;      // the store page
    std::string Creative; // the picture's or video's address
    CreativeType Type = CreativeType::Image;

    const std::string& OpenURL() const { return Url; }
};

struct AppPromotion {
    std::string PackageName;
    std::string Name;
    std::string Description;
    std::string Icon;
    std::string Bonus;
    std::int64_t Platform = 0;
    std::string Url;
    std::vector<PromotionConfig> App;
};

// Nothing, with `error` saying where, when the text is not a JSON object (or nests deeper than
// an answer ever does). Entries of "App" that are not objects are left out.
std::optional<AppPromotion> ParseAppPromotion(std::string_view text, std::string& error);
