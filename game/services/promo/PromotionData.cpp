/*
 * Parses the promotion server's JSON into an AppPromotion. The readers are lenient about fields: a
 * missing or wrongly typed one becomes an empty string or 0. Only broken JSON, too deep nesting or
 * a root that is not an object fails the whole answer.
 */
#include "game/services/promo/PromotionData.h"

#include <nlohmann/json.hpp>

#include <limits>
#include <stdexcept>

namespace {

using nlohmann::json;

// An answer is two levels deep; anything much deeper is not one.
constexpr int kMaxDepth = 16;

std::string Text(const json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::int64_t Long(const json& object, const char* key) {
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return 0;
    // Unsigned values above the signed maximum would turn negative when read as signed, so they
    // count as 0.
    if (it->is_number_unsigned() &&
        it->get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return 0;
    return it->get<std::int64_t>();
}

int Int(const json& object, const char* key) {
    const std::int64_t v = Long(object, key);
    // Out of range gives 0, not a cut-off value: 3000000000 reads as 0.
    return v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()
               ? 0
               : static_cast<int>(v);
}

// The fields the answer's root and its apps share.
template <class T> void ReadShared(const json& o, T& t) {
    t.PackageName = Text(o, "PackageName");
    t.Name = Text(o, "Name");
    t.Description = Text(o, "Description");
    t.Icon = Text(o, "Icon");
    t.Bonus = Text(o, "Bonus");
    t.Platform = Long(o, "Platform");
    t.Url = Text(o, "Url");
}

PromotionConfig ReadConfig(const json& o) {
    PromotionConfig c;
    ReadShared(o, c);
    c.Version = Int(o, "Version");
    c.Id = Int(o, "Id");
    c.Creative = Text(o, "Creative");
    // Cast without a range check, so Type can hold a number that matches no CreativeType.
    c.Type = static_cast<CreativeType>(Int(o, "Type"));
    return c;
}

} // namespace

std::optional<AppPromotion> ParseAppPromotion(std::string_view text, std::string& error) {
    json root;
    try {
        root = json::parse(text, [](int depth, json::parse_event_t, json&) {
            // Throwing stops the parse at once, whereas returning false would only drop the value
            // and read on. The catch below reports it like a syntax error.
            if (depth > kMaxDepth) throw std::length_error("nested deeper than " + std::to_string(kMaxDepth));
            return true;
        });
    } catch (const std::exception& e) {
        error = e.what();
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = "the answer is not a JSON object";
        return std::nullopt;
    }
    AppPromotion p;
    ReadShared(root, p);
    // A missing App list still succeeds, with no apps; entries that are not objects are skipped
    // without losing the rest.
    if (auto apps = root.find("App"); apps != root.end() && apps->is_array())
        for (const json& entry : *apps) {
            if (!entry.is_object()) continue;
            p.App.push_back(ReadConfig(entry));
        }
    return p;
}
