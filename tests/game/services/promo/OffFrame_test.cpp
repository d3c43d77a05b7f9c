// Work off the frame: a job dropped before its work is done (its routine stopped) does not wait
// for the work while the game runs; the work still runs to its end and is let go afterwards.
#include "game/services/promo/OffFrame.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

using namespace std::chrono_literals;

TEST(OffFrame, DroppingAnUnfinishedJobDoesNotWaitForItsWork) {
    drift::Engine engine; // running: a drop is on a frame
    std::promise<void> release;
    std::shared_future<void> gate = release.get_future().share();
    auto finished = std::make_shared<std::atomic<bool>>(false);
    auto& abandoned = offframe_detail::Abandoned::Get().entries;
    const std::size_t before = abandoned.size();
    {
        auto job = StartOffFrame([gate, finished] {
            gate.wait_for(10s); // a drop that waited would come back only after this
            *finished = true;
            return 1;
        });
        EXPECT_FALSE(job->ready());
    }
    EXPECT_FALSE(*finished) << "the drop waited for the work";
    EXPECT_EQ(abandoned.size(), before + 1);

    release.set_value();
    for (int i = 0; i < 500 && !*finished; ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(*finished);
    // The next job lets the finished one go.
    auto next = StartOffFrame([] { return 2; });
    EXPECT_EQ(next->take(), 2);
    EXPECT_EQ(abandoned.size(), before);
}

} // namespace
