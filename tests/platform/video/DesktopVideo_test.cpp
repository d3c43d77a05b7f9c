// The desktop video player on FFmpeg: an H.264 MP4 from a file is prepared, plays its frames in
// real time into its live picture and loops; what is not such a video (cut short, another
// format, no file, an address that is neither a file nor http(s)) never prepares and says why.
#include "engine/gfx/Pictures.h"
#include "platform/DesktopServices.h"
#include "platform/video/VideoDecoder.h"
#include "tools/promo/Creatives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <unistd.h>

namespace drift::platform {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

class DesktopVideoTest : public ::testing::Test {
protected:
    DesktopVideoTest() : folder_(fs::temp_directory_path() / ("drift-video-" + std::to_string(getpid()))) {
        fs::create_directories(folder_);
        services_ = MakeDesktopServices(PlatformSettings::Load("", nullptr, {}));
    }
    ~DesktopVideoTest() override {
        services_.reset();
        fs::remove_all(folder_);
    }

    std::string WriteFile(const std::string& name, const std::string& bytes) {
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return "file://" + (folder_ / name).string();
    }
    // Delivers the mailbox in real time until `done` or the budget is spent.
    template <class F> bool PumpUntil(F done, std::chrono::milliseconds budget = std::chrono::seconds(5)) {
        const auto start = Clock::now();
        while (Clock::now() - start < budget) {
            services_->mainThread->Deliver(std::chrono::duration<double>(Clock::now() - start).count());
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    Lifetime owner_;
    fs::path folder_;
    std::unique_ptr<Services> services_;
};

TEST_F(DesktopVideoTest, AFileIsPreparedThenPlaysItsFramesAndLoops) {
    const std::string mp4 = promo::MakeMp4(96, 64, 6, 30, 0); // 0.2 s
    ASSERT_FALSE(mp4.empty()) << "no H.264 encoder";
    auto player = services_->video->Create();
    player->SetSource(WriteFile("clip.mp4", mp4));
    bool prepared = false;
    player->Prepare({owner_, [&] { prepared = true; }});
    EXPECT_FALSE(prepared) << "never inside the call";
    EXPECT_EQ(player->Texture(), "");
    ASSERT_TRUE(PumpUntil([&] { return prepared; })) << player->Error();
    ASSERT_TRUE(player->IsPrepared());
    const auto* live = Pictures::FindLive(player->Texture());
    ASSERT_TRUE(live && live->picture);
    EXPECT_EQ(live->picture->width, 96);
    EXPECT_EQ(live->picture->height, 64);

    // Playing for 0.6 s shows new frames well past one pass through the 6 frames.
    player->Play();
    std::set<std::uint64_t> revisions;
    PumpUntil([&] {
        revisions.insert(Pictures::FindLive(player->Texture())->revision);
        return false;
    }, std::chrono::milliseconds(600));
    EXPECT_GT(revisions.size(), 8u) << "looped";
    EXPECT_TRUE(player->IsPlaying());
    EXPECT_EQ(player->Error(), "");

    player->Stop();
    services_->mainThread->Deliver(100); // frames already on their way
    const auto stopped = Pictures::FindLive(player->Texture())->revision;
    PumpUntil([] { return false; }, std::chrono::milliseconds(150));
    EXPECT_EQ(Pictures::FindLive(player->Texture())->revision, stopped);
}

TEST_F(DesktopVideoTest, WhatIsNoPlayableVideoNeverPreparesAndSaysWhy) {
    const std::string mp4 = promo::MakeMp4(64, 48, 4, 15, 1);
    ASSERT_FALSE(mp4.empty()) << "no H.264 encoder";
    const struct {
        const char* name;
        std::string source;
    } cases[] = {
        {"cut in half", WriteFile("half.mp4", mp4.substr(0, mp4.size() / 2))},
        {"a picture", WriteFile("picture.mp4", promo::MakePng(16, 16, 0))},
        {"text", WriteFile("text.mp4", "#EXTM3U\nfile:///etc/passwd\n")},
        {"empty", WriteFile("empty.mp4", "")},
        {"no such file", "file://" + (folder_ / "missing.mp4").string()},
        {"not a file or http(s)", "ftp://127.0.0.1/clip.mp4"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto player = services_->video->Create();
        bool prepared = false;
        player->SetSource(c.source);
        player->Prepare({owner_, [&] { prepared = true; }});
        EXPECT_TRUE(PumpUntil([&] { return !player->Error().empty(); }));
        EXPECT_FALSE(prepared);
        EXPECT_FALSE(player->IsPrepared());
        EXPECT_EQ(player->Texture(), "");
    }
}

TEST_F(DesktopVideoTest, ANewSourceForgetsAPrepareAskedForTheOldOne) {
    const std::string mp4 = promo::MakeMp4(32, 32, 3, 15, 2);
    ASSERT_FALSE(mp4.empty()) << "no H.264 encoder";
    auto player = services_->video->Create();
    int prepared = 0;
    player->SetSource(WriteFile("one.mp4", mp4));
    player->Prepare({owner_, [&] { ++prepared; }});
    player->SetSource(WriteFile("two.mp4", mp4));
    PumpUntil([] { return false; }, std::chrono::milliseconds(300));
    EXPECT_EQ(prepared, 0);
    EXPECT_FALSE(player->IsPrepared());
}

TEST(VideoDecoder, ScalesFramesDownToTheSideItIsGiven) {
    const std::string mp4 = promo::MakeMp4(400, 200, 2, 15, 0);
    ASSERT_FALSE(mp4.empty()) << "no H.264 encoder";
    std::string error;
    auto decoder = VideoDecoder::Open(std::make_shared<const std::string>(mp4), error, 100);
    ASSERT_TRUE(decoder) << error;
    auto frame = decoder->Next();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->picture->width, 100);
    EXPECT_EQ(frame->picture->height, 50);
    EXPECT_TRUE(decoder->Next());
    EXPECT_FALSE(decoder->Next()) << "two frames only";
    EXPECT_TRUE(decoder->Rewind());
    EXPECT_TRUE(decoder->Next());
}

} // namespace
} // namespace drift::platform
