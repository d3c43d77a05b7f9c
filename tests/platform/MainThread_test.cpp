// The main thread's mailbox: answers posted from any thread run only at delivery, on the
// delivering thread, oldest first; delays count real time; an owner-bound answer is dropped
// with its owner.
#include "platform/MainThread.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

using drift::platform::MainThread;

namespace {

// Drives a mailbox by hand: Post fills it from worker threads, from an answer that is being
// delivered and from the test itself, and Deliver takes the current time in seconds and runs what
// is due. The answers append to a list, so its content after each delivery shows what ran, what
// still waits and in which order.
TEST(MainThread, AnswersFromWorkersRunAtDeliveryOnTheDeliveringThreadInOrder) {
    MainThread mailbox;
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w)
        workers.emplace_back([&, w] {
            for (int i = 0; i < 50; ++i)
                mailbox.Post([&, w, i] {
                    // The two vectors need no lock: the workers only post, and this body runs
                    // later on the thread that delivers.
                    ran.push_back(std::to_string(w) + ":" + std::to_string(i));
                    threads.push_back(std::this_thread::get_id());
                });
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_TRUE(ran.empty()) << "nothing runs before the delivery";
    EXPECT_EQ(mailbox.Pending(), 200u);

    EXPECT_EQ(mailbox.Deliver(0), 200);
    ASSERT_EQ(ran.size(), 200u);
    for (std::thread::id id : threads)
        EXPECT_EQ(id, std::this_thread::get_id());
    // Each worker's answers keep their order.
    for (int w = 0; w < 4; ++w) {
        int next = 0;
        for (const std::string& entry : ran) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. Workers may interleave freely; only the order within one worker is checked.
            if (entry.rfind(std::to_string(w) + ":", 0) != 0) continue;
            EXPECT_EQ(entry, std::to_string(w) + ":" + std::to_string(next++));
        }
        // Without this count a worker whose answers were all lost would pass the loop above.
        EXPECT_EQ(next, 50);
    }
}

TEST(MainThread, AnAnswerPostedWhileDeliveringWaitsAndDelaysCountFromTheLastDelivery) {
    MainThread mailbox;
    // Sets the mailbox's time to 10, so the one second delay below falls due at 11.
    mailbox.Deliver(10.0); // the clock delays count from
    std::vector<std::string> ran;
    mailbox.Post([&] {
        ran.push_back("first");
        // Held for the next delivery, so an answer that posts itself again cannot keep one Deliver
        // running for ever.
        mailbox.Post([&] { ran.push_back("posted while delivering"); });
    });
    mailbox.Post([&] { ran.push_back("after 1 s"); }, 1.0);
    mailbox.Post([&] { throw std::runtime_error("broken answer"); });
    mailbox.Post([&] { ran.push_back("second"); });

    drift::Log::ClearRecent();
    mailbox.Deliver(10.0);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(drift::Log::Contains(drift::LogLevel::Error, "broken answer"))
        << "a throwing answer is logged and the others still run";
    // At 10.5 the nested answer runs, while the delayed one still has half a second to go.
    mailbox.Deliver(10.5);
    EXPECT_EQ(ran.size(), 3u);
    EXPECT_EQ(ran.back(), "posted while delivering");
    // Exactly 10 + 1: an answer is due at its time, not only after it.
    mailbox.Deliver(11.0);
    EXPECT_EQ(ran.back(), "after 1 s");
}

TEST(MainThread, AnAnswerBoundToAnOwnerIsDroppedOnceTheOwnerIsDestroyed) {
    drift::Engine engine;
    MainThread mailbox;
    drift::GameObject* kept = drift::GameObject::Create("kept");
    drift::GameObject* gone = drift::GameObject::Create("gone");
    std::vector<std::string> ran;
    mailbox.Post(drift::Callback<void()>(*kept, [&] { ran.push_back("kept"); }));
    mailbox.Post(drift::Callback<void()>(*gone, [&] { ran.push_back("gone"); }));
    // A completion made on the main thread and carried through a worker thread.
    drift::Callback<void(int)> done(*gone, [&](int) { ran.push_back("carried"); });
    // The worker only copies and posts the callback. Whether the owner still exists matters at
    // delivery, after the destruction below.
    std::thread([&mailbox, done] { mailbox.Post([done] { done(1); }); }).join();
    drift::Object::Destroy(gone);
    // Destroy is a request; the step lets the engine carry it out before the delivery.
    engine.Step(1.0f / 60);
    mailbox.Deliver(1);
    EXPECT_EQ(ran, std::vector<std::string>{"kept"});
}

} // namespace
