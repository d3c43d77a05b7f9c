// The program drawn offscreen: `drift --headless --frames N --screenshot out.png` writes the last
// frame, and says so when it cannot.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

int RunDrift(const std::string& args, const fs::path& log) {
    fs::path bin = DRIFT_TEST_BINARY_DIR;
    std::string cmd = "env -u DISPLAY SDL_AUDIODRIVER=dummy '" + (bin / "drift").string() +
                      "' --assets '" + (bin / "assets").string() + "' " + args + " > '" +
                      log.string() + "' 2>&1";
    int status = std::system(cmd.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(Screenshot, HeadlessRunWritesTheLastFrameAsPng) {
    fs::path bin = DRIFT_TEST_BINARY_DIR;
    ASSERT_TRUE(fs::exists(bin / "drift")) << "build the drift program first";
    fs::path scratch = fs::temp_directory_path() / ("drift-shot-" + std::to_string(::getpid()));
    fs::create_directories(scratch / "data");
    fs::path png = scratch / "out.png";

    ASSERT_EQ(RunDrift("--headless --frames 30 --data-dir '" + (scratch / "data").string() +
                           "' --screenshot '" + png.string() + "'",
                       scratch / "log.txt"),
              0);
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(s->w, 540);
    EXPECT_EQ(s->h, 960);
    // The first level's board is drawn: the middle of the frame holds several colours.
    std::set<Uint32> colours;
    auto* px = static_cast<const Uint32*>(s->pixels);
    for (int y = 300; y < 660; y += 6)
        for (int x = 150; x < 390; x += 6)
            colours.insert(px[y * (s->pitch / 4) + x] & 0xffffff);
    EXPECT_GT(colours.size(), 8u);
    SDL_FreeSurface(s);
    SDL_FreeSurface(loaded);

    // A picture that cannot be written fails the run instead of passing quietly.
    fs::path bad = scratch / "no-such-folder" / "out.png";
    EXPECT_NE(RunDrift("--headless --frames 2 --data-dir '" + (scratch / "data").string() +
                           "' --screenshot '" + bad.string() + "'",
                       scratch / "log2.txt"),
              0);
    EXPECT_FALSE(fs::exists(bad));
    // With the write's own reason, not whatever SDL last complained about.
    std::ifstream log2(scratch / "log2.txt");
    const std::string said((std::istreambuf_iterator<char>(log2)), {});
    EXPECT_NE(said.find("could not be written: create failed: No such file or directory"),
              std::string::npos)
        << said;
    std::error_code ec;
    fs::remove_all(scratch, ec);
}

} // namespace
