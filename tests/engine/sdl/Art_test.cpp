// The art is drawn as SVG and drawn by SDL_image, whose SVG reader skips what it does not know
// without a word. These tests render every file the way the game does and check what the reader
// would silently drop.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build must define DRIFT_SOURCE_ASSETS as a string; the art is read from that folder.
const fs::path kArt = fs::path(DRIFT_SOURCE_ASSETS) / "art";

std::vector<fs::path> AllSvgs() {
    std::vector<fs::path> files;
    // Throws if the folder does not exist, so a wrong path fails the test instead of giving an
    // empty list.
    for (const auto& e : fs::recursive_directory_iterator(kArt))
        if (e.is_regular_file() && e.path().extension() == ".svg") files.push_back(e.path());
    return files;
}

std::string ReadText(const fs::path& p) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // string, not an error.
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string Relative(const fs::path& p) {
    // Forward slashes on every platform, so failure messages read the same everywhere.
    return fs::relative(p, kArt).generic_string();
}

// The pieces the game and its data tables name.
std::vector<std::string> RequiredArt() {
    std::vector<std::string> names;
    // Splits the list at white space and puts the folder before each word: "board" and "floor
    // wall" give "board/floor" and "board/wall". The compiler joins adjacent literals, so a piece
    // that is continued on the next line must end in a space, or two names would fuse into one.
    auto add = [&](const std::string& folder, const std::string& list) {
        std::istringstream words(list);
        for (std::string w; words >> w;)
            names.push_back(folder + "/" + w);
    };
    add("board",
        "floor wall wall_top character target target_broken box gate_closed gate_open "
        "character_hurt hint_arrow vent button button_pressed blocker_up blocker_down spikes_up "
        "spikes_down enemy bullet vent_active teleporter escalator bdgate_closed "
        "bdgate_open popgate_down popgate_up ");
    add("board", "robot_spike_up robot_spike_down robot_spike_left "
                 "robot_face_down robot_face_up robot_face_side robot_gun gun_down gun_up gun_side "
                 "explosion bullet_hit dust spark belt whirl shadow ");
    add("ui", "button_primary button_secondary button_video button_disabled button_round panel "
              "popup card card_equipped coin coin_pile key key_slot video spin gear shop_bag "
              "wheel wheel_pointer gift play close lobby_background loading_cover logo "
              "hint skip reset hand glow timer_ring "
              "level_tile level_tile_won level_tile_current badge_lock badge_check dot_active "
              "dot_inactive switch_on switch_off star_full star_empty music sound vibrate "
              "button_spin card_frame tab tab_active dot podium preview_light badge "
              "bar_track milestone milestone_done ");
    add("board", "pip vent_in vent_out bdgate_leaf bdgate_frame blocker_lights");
    for (int i = 0; i <= 9; ++i)
        names.push_back("skins/hat_" + std::to_string(i));
    for (int i = 0; i <= 9; ++i)
        names.push_back("skins/look_" + std::to_string(i));
    for (int i = 0; i <= 5; ++i)
        names.push_back("skins/body_" + std::to_string(i));
    for (int i = 0; i <= 9; ++i)
        names.push_back("items/hat_" + std::to_string(i));
    for (int i = 0; i <= 5; ++i)
        names.push_back("items/skin_" + std::to_string(i));
    // Pets are numbered from 1 to 6, unlike the other numbered families here, which start at 0.
    for (int i = 1; i <= 6; ++i)
        names.push_back("items/pet_" + std::to_string(i));
    for (int i = 0; i <= 3; ++i)
        names.push_back("items/skill_" + std::to_string(i));
    return names;
}

// Expects instead of asserting, so that one run lists every missing file.
TEST(Art, EveryNamedPieceExists) {
    for (const std::string& name : RequiredArt())
        EXPECT_TRUE(fs::is_regular_file(kArt / (name + ".svg"))) << name << ".svg is missing";
}

TEST(Art, UsesOnlyWhatTheSvgReaderDraws) {
    // Text, filters, style sheets, references, clipping, masks and embedded images are skipped.
    const std::regex unsupported(
        R"(<(text|filter|style|use|clipPath|mask|image|pattern|symbol|foreignObject)\b|\bclip-path=|\bfilter=|\bmask=)");
    // Group 1 of both patterns is the bare name: id="g" and url(#g) each give g, so they can be
    // compared directly. The re delimiter is needed here because the pattern contains a bracket
    // followed by a quote, which would end a plain raw string.
    const std::regex definition(R"re(\bid="([^"]+)")re");
    const std::regex reference(R"re(url\(#([^)]+)\))re");
    for (const fs::path& p : AllSvgs()) {
        SCOPED_TRACE(Relative(p));
        std::string text = ReadText(p);
        std::smatch m;
        EXPECT_FALSE(std::regex_search(text, m, unsupported)) << "uses " << m.str();
        // A gradient must come before the first shape that uses it, or the shape is not drawn.
        std::set<std::string> defined;
        for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it)
            defined.insert((*it)[1]);
        for (std::sregex_iterator it(text.begin(), text.end(), reference), end; it != end; ++it) {
            std::string id = (*it)[1];
            std::size_t at = std::size_t(it->position());
            // An id that is never defined gives npos, the largest value, so the order check below
            // fails as well. A definition at 40 and a use at 200 pass.
            std::size_t def = text.find("id=\"" + id + "\"");
            EXPECT_TRUE(defined.count(id)) << "url(#" << id << ") is not defined";
            EXPECT_LT(def, at) << "url(#" << id << ") is used before it is defined";
        }
        // Files directly in the ui folder may have any size; the others must contain this exact
        // viewBox text, spacing included.
        if (p.parent_path().filename() != "ui") {
            EXPECT_NE(text.find(R"(viewBox="0 0 128 128")"), std::string::npos)
                << "a cell is 128 x 128";
        }
    }
}

TEST(Art, EveryFileRendersWithSdlImage) {
    std::vector<fs::path> files = AllSvgs();
    // Without this an empty or half-filled folder would leave the loop little to check, and the
    // test would pass.
    ASSERT_GE(files.size(), RequiredArt().size());
    for (const fs::path& p : files) {
        SCOPED_TRACE(Relative(p));
        SDL_Surface* loaded = IMG_Load(p.string().c_str());
        ASSERT_NE(loaded, nullptr) << IMG_GetError();
        // RGBA32 fixes the order of the bytes in memory whatever the machine's endianness, so
        // alpha is the fourth byte of each pixel. The conversion makes a new surface, so the
        // loaded one can be freed at once.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
        ASSERT_NE(rgba, nullptr) << SDL_GetError();
        EXPECT_GT(rgba->w, 0);
        EXPECT_GT(rgba->h, 0);
        long visible = 0, opaque = 0;
        for (int y = 0; y < rgba->h; ++y) {
            // Rows are pitch bytes apart, which can be more than 4 * w, so the row start must not
            // be worked out from the width.
            const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x) {
                // Each comparison adds 0 or 1. The lower limit leaves out the faintest pixels; the
                // higher one counts nearly solid ones, so a piece drawn as a mere haze fails the
                // second check.
                visible += row[4 * x + 3] >= 32;
                opaque += row[4 * x + 3] > 200;
            }
        }
        // Even the smallest piece covers a tenth of its box (a look drawn over the character's
        // body, like the sprout, a thirtieth); a file that draws nearly nothing has lost its
        // shapes.
        const bool overlay = p.filename().string().rfind("look_", 0) == 0;
        // At 128 x 128 there are 16384 pixels, so more than 1638 must be visible, or more than 546
        // for a look. The cast makes the product a long before it can overflow an int.
        EXPECT_GT(visible, long(rgba->w) * rgba->h / (overlay ? 30 : 10));
        EXPECT_GT(opaque, 0);
        SDL_FreeSurface(rgba);
    }
}

} // namespace
