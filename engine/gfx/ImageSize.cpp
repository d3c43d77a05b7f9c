#include "engine/gfx/ImageSize.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace drift {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

// The value of attribute `name` inside one start tag, or nothing.
std::optional<std::string_view> Attribute(std::string_view tag, std::string_view name) {
    size_t i = 0;
    while (i < tag.size()) {
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        size_t start = i;
        while (i < tag.size() && tag[i] != '=' && !IsSpace(tag[i]) && tag[i] != '>')
            ++i;
        std::string_view key = tag.substr(start, i - start);
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || tag[i] != '=') {
            if (i == start) ++i; // a stray character: step over it
            continue;
        }
        ++i;
        while (i < tag.size() && IsSpace(tag[i]))
            ++i;
        if (i >= tag.size() || (tag[i] != '"' && tag[i] != '\'')) return std::nullopt;
        char quote = tag[i++];
        size_t end = tag.find(quote, i);
        if (end == std::string_view::npos) return std::nullopt;
        if (key == name) return tag.substr(i, end - i);
        i = end + 1;
    }
    return std::nullopt;
}

// A number at the front of `s`, moving `s` past it.
std::optional<float> Number(std::string_view& s) {
    while (!s.empty() && (IsSpace(s.front()) || s.front() == ','))
        s.remove_prefix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    float v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc()) return std::nullopt;
    s.remove_prefix(static_cast<size_t>(end - s.data()));
    return v;
}

// A width or height in pixels at 96 per inch, as SDL_image reads it. 0 for a percentage (which
// SDL_image takes as absent, so the viewBox decides); nothing for what we do not read the same
// way (em, ex, malformed), and then the caller decodes.
std::optional<float> Length(std::string_view s) {
    auto v = Number(s);
    if (!v) return std::nullopt;
    while (!s.empty() && IsSpace(s.back()))
        s.remove_suffix(1);
    struct Unit {
        std::string_view name;
        float pixels;
    };
    constexpr Unit units[] = {{"", 1},          {"px", 1},           {"pt", 96.0f / 72},
                              {"pc", 96.0f / 6}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f},
                              {"in", 96.0f},     {"%", 0}};
    for (const Unit& u : units)
        if (s == u.name) return *v * u.pixels;
    return std::nullopt;
}

std::optional<Vec2> SvgSize(std::string_view text) {
    // The root element is the first tag that is not a declaration, instruction or comment.
    size_t at = 0;
    for (;;) {
        at = text.find('<', at);
        if (at == std::string_view::npos) return std::nullopt;
        std::string_view rest = text.substr(at);
        if (rest.starts_with("<!--")) {
            at = text.find("-->", at);
            if (at == std::string_view::npos) return std::nullopt;
            continue;
        }
        if (rest.starts_with("<?") || rest.starts_with("<!")) {
            ++at;
            continue;
        }
        break;
    }
    std::string_view rest = text.substr(at + 1);
    if (!rest.starts_with("svg") || rest.size() < 4 || !(IsSpace(rest[3]) || rest[3] == '>'))
        return std::nullopt;
    size_t close = rest.find('>');
    if (close == std::string_view::npos) return std::nullopt;
    std::string_view tag = rest.substr(3, close - 3);

    float w = 0, h = 0;
    for (auto [name, out] : {std::pair{"width", &w}, std::pair{"height", &h}})
        if (auto a = Attribute(tag, name)) {
            auto px = Length(*a);
            if (!px) return std::nullopt;
            *out = *px;
        }
    if (!(w > 0) || !(h > 0)) {
        // Without a size of its own the image is as large as its viewBox.
        auto box = Attribute(tag, "viewBox");
        if (!box) return std::nullopt;
        std::string_view s = *box;
        auto x = Number(s), y = Number(s), bw = Number(s), bh = Number(s);
        if (!x || !y || !bw || !bh) return std::nullopt;
        if (!(w > 0)) w = *bw;
        if (!(h > 0)) h = *bh;
    }
    if (!(w > 0) || !(h > 0)) return std::nullopt;
    // SDL_image makes the picture whole pixels, rounding up.
    return Vec2{std::ceil(w - 1e-4f), std::ceil(h - 1e-4f)};
}

std::optional<Vec2> PngSize(std::string_view b) {
    constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    if (b.size() < 24 || b.substr(0, 8) != signature || b.substr(12, 4) != "IHDR")
        return std::nullopt;
    auto u32 = [&](size_t i) {
        std::uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k)
            v = (v << 8) | static_cast<unsigned char>(b[i + k]);
        return v;
    };
    std::uint32_t w = u32(16), h = u32(20);
    if (w == 0 || h == 0) return std::nullopt;
    return Vec2{static_cast<float>(w), static_cast<float>(h)};
}

} // namespace

std::optional<Vec2> ImageNativeSize(std::string_view bytes) {
    if (auto png = PngSize(bytes)) return png;
    return SvgSize(bytes);
}

} // namespace drift
