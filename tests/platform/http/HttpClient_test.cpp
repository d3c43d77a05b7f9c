// The rules every HTTP client keeps (they live in the interface's base): answers reach the game
// in the frame's delivery point, never inside the call; owners, cancel and shutdown drop them;
// bad addresses and headers never reach a transport; size and type limits judge every answer.
#include "platform/http/FakeHttpClient.h"
#include "platform/http/HttpSystem.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace drift;
using namespace drift::platform;

namespace {

// Checks the shared request rules through FakeHttpClient, with scripted answers and counted frames
// in place of a network and a clock. A test sets the answer for an address and its delay in
// frames, asks for it, and steps the engine to have it delivered. The fixture's completion records
// each response with the current frame and the last Update and FixedUpdate that the listener saw,
// which shows where in the frame the delivery fell. Tests that need another owner or a special
// completion call the client directly.
const std::string kUrl = "https://config.example/v1";

class Listener : public Behaviour {
public:
    long lastUpdate = -1, lastFixed = -1;
    void Update() override { lastUpdate = Time::frameCount(); }
    void FixedUpdate() override { lastFixed = Time::frameCount(); }
};

struct Delivery {
    HttpResponse response;
    long frame;
    long updateSeenThisFrame; // the listener's last Update frame when the answer arrived
    long fixedSeenThisFrame;
};

class HttpRules : public ::testing::Test {
protected:
    // Before the engine, which hands it answers until its end.
    std::unique_ptr<FakeHttpClient> http = std::make_unique<FakeHttpClient>();
    Engine engine;
    Listener* owner = nullptr;
    std::vector<Delivery> delivered;

    void SetUp() override {
        HttpSystem::Install(engine, *http);
        owner = GameObject::Create("owner")->AddComponent<Listener>();
        engine.StepFrames(1);
    }

    // Without `who`, the fixture's listener owns the request. The note reads the frames of that
    // listener even when another object is the owner, so it must outlive the delivery.
    IHttpClient::RequestId Get(HttpRequest request, const Object* who = nullptr) {
        auto note = [this](const HttpResponse& r) {
            delivered.push_back({r, Time::frameCount(), owner->lastUpdate, owner->lastFixed});
        };
        return http->Get(std::move(request), {who ? *who : *owner, note});
    }
    IHttpClient::RequestId Get(const std::string& url) { return Get(HttpRequest{.url = url}); }
};

TEST_F(HttpRules, AnswerArrivesAfterItsFramesBeforePhysicsAndUpdate) {
    // With a delay of 2, a request made in frame N gets nothing in N+1 and N+2 and is answered in
    // N+3. At that moment the last Update seen is still that of N+2.
    http->Answer(kUrl, HttpResponse{.status = 200, .body = "{}"}, 2);
    Get(kUrl);
    EXPECT_TRUE(delivered.empty()) << "never inside Get";
    long asked = Time::frameCount();
    engine.StepFrames(2);
    EXPECT_TRUE(delivered.empty());
    engine.StepFrames(1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].frame, asked + 3);
    EXPECT_EQ(delivered[0].updateSeenThisFrame, asked + 2) << "before this frame's Update";
    // Less-than and not an exact frame, so the check also holds when the frame before ran no fixed
    // step.
    EXPECT_LT(delivered[0].fixedSeenThisFrame, asked + 3) << "before this frame's physics";
    EXPECT_TRUE(delivered[0].response.ok());
    EXPECT_EQ(delivered[0].response.url, kUrl);
}

TEST_F(HttpRules, OwnerDestroyedDropsTheAnswerAndAbortsTheTransfer) {
    http->Answer(kUrl, HttpResponse{.status = 200}, 5);
    auto* other = GameObject::Create("other")->AddComponent<Listener>();
    Get(HttpRequest{.url = kUrl}, other);
    Get(kUrl);
    Object::Destroy(&other->gameObject());
    // Two frames are fewer than the delay of 5, so both transfers would still be in flight if the
    // destroyed owner's had not been aborted.
    engine.StepFrames(2);
    EXPECT_EQ(http->inFlight(), 1u) << "the destroyed owner's transfer is aborted";
    // Twelve frames in all, well past the delay, so an answer for the destroyed owner would have
    // shown up by now.
    engine.StepFrames(10);
    ASSERT_EQ(delivered.size(), 1u) << "only the living owner hears";
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(HttpRules, CancelDropsAnAnswerThatHasAlreadyArrived) {
    http->Answer(kUrl, HttpResponse{.status = 200});
    // Captured by reference and filled in after the first Get. This works because the completion
    // runs in a later frame, when the id is known; inside the call it would still be 0.
    IHttpClient::RequestId second = 0;
    http->Get({.url = kUrl}, {*owner, [&](const HttpResponse&) { http->Cancel(second); }});
    second = Get(kUrl);
    IHttpClient::RequestId third = Get(kUrl);
    // Cancelled before any frame, while the second is cancelled from within the delivery itself.
    http->Cancel(third);
    engine.StepFrames(3);
    EXPECT_TRUE(delivered.empty()) << "both answers were in the same batch as the first";
    EXPECT_EQ(http->pendingCount(), 0u);
}

TEST_F(HttpRules, ACompletionThatThrowsIsLoggedAndTheOthersStillRun) {
    http->Answer(kUrl, HttpResponse{.status = 200});
    Log::ClearRecent();
    // The throwing request goes first, so the delivery of the second shows that the exception did
    // not end the round.
    http->Get({.url = kUrl},
              {*owner, [](const HttpResponse&) { throw std::runtime_error("boom"); }});
    Get(kUrl);
    engine.StepFrames(1);
    EXPECT_EQ(delivered.size(), 1u);
    EXPECT_TRUE(Log::Contains(LogLevel::Error, "boom"));
}

TEST_F(HttpRules, BadAddressesAndHeadersNeverReachTheTransport) {
    struct Case {
        HttpRequest request;
        HttpError expected;
    };
    // Refused is for a readable address that may not be used, such as a file or plain http to a
    // public host. InvalidRequest is for an address that can't be read, or for a header name or
    // value that would break the request's format.
    const Case cases[] = {
        {{.url = "file:///etc/passwd"}, HttpError::Refused},
        {{.url = "http://example.com/config"}, HttpError::Refused},
        {{.url = "not an address"}, HttpError::InvalidRequest},
        // An ETag a hostile server sent back must not smuggle a header into the request.
        {{.url = kUrl, .headers = {{"If-None-Match", "\"v1\"\r\nX-Evil: 1"}}},
         HttpError::InvalidRequest},
        {{.url = kUrl, .headers = {{"Bad Name", "x"}}}, HttpError::InvalidRequest},
        {{.url = kUrl, .method = "POST", .contentType = "text/plain\nX-Evil: 1"},
         HttpError::InvalidRequest},
    };
    for (const auto& c : cases) {
        delivered.clear();
        // The content type is a field of its own and not one of the headers, so its line break
        // needs a case that goes through Post. The zeros stand in for frame numbers that this test
        // does not read.
        if (c.request.method == "POST")
            http->Post(c.request, {*owner, [this](const HttpResponse& r) {
                                       delivered.push_back({r, 0, 0, 0});
                                   }});
        else
            Get(c.request);
        EXPECT_TRUE(delivered.empty()) << "answered on the next frame, not inside the call";
        engine.StepFrames(1);
        ASSERT_EQ(delivered.size(), 1u) << c.request.url;
        EXPECT_EQ(delivered[0].response.error, c.expected) << c.request.url;
        EXPECT_FALSE(delivered[0].response.message.empty());
    }
    // Nobody to hear the answer: nothing is sent at all.
    auto gone = std::make_unique<Lifetime>();
    // Built while its owner is still alive, since it takes a reference, and used only after the
    // owner has gone.
    IHttpClient::Completion orphan(*gone, [this](const HttpResponse& r) {
        delivered.push_back({r, 0, 0, 0});
    });
    gone.reset();
    // An id of 0 means that no request was made, both for an owner that has gone and for an empty
    // completion.
    EXPECT_EQ(http->Get({.url = kUrl}, std::move(orphan)), 0u);
    EXPECT_EQ(http->Get({.url = kUrl}, nullptr), 0u);
    // Covers the whole test: none of the bad requests above reached the transport either.
    EXPECT_TRUE(http->requests().empty());
}

TEST_F(HttpRules, EveryAnswerIsJudgedBySizeAndExpectedType) {
    struct Case {
        const char* name;
        HttpResponse answer;
        HttpRequest request;
        HttpError expected;
    };
    // The body is not empty by default, so an empty one in a refused answer shows that it was
    // removed.
    auto typed = [](int status, const char* type, std::string body = "x") {
        return HttpResponse{.status = status, .headers = {{"content-type", type}}, .body = body};
    };
    // The size limit is inclusive: with a maximum of 10, ten bytes pass and eleven fail. Types are
    // compared without regard to case or parameters, and one ending in a slash accepts its whole
    // family, so "image/" takes image/png but not imagery/png. The 404 gives no error despite its
    // type, so callers must still look at the status.
    const Case cases[] = {
        {"over the size limit",
         typed(200, "application/json", std::string(11, 'x')),
         {.maxBytes = 10},
         HttpError::TooLarge},
        {"at the size limit",
         typed(200, "application/json", std::string(10, 'x')),
         {.maxBytes = 10},
         HttpError::None},
        {"html where json is expected",
         typed(200, "text/html"),
         {.expectType = "application/json"},
         HttpError::WrongContent},
        {"no type where json is expected",
         HttpResponse{.status = 200, .body = "{}"},
         {.expectType = "application/json"},
         HttpError::WrongContent},
        {"json with parameters",
         typed(200, "Application/JSON; charset=utf-8"),
         {.expectType = "application/json"},
         HttpError::None},
        {"a picture of the image family",
         typed(200, "image/png"),
         {.expectType = "image/"},
         HttpError::None},
        {"a family is not a prefix of words",
         typed(200, "imagery/png"),
         {.expectType = "image/"},
         HttpError::WrongContent},
        {"an error page is judged by its status only",
         typed(404, "text/html"),
         {.expectType = "application/json"},
         HttpError::None},
    };
    for (const auto& c : cases) {
        delivered.clear();
        // Replaces the answer of the case before, as all cases share one address.
        http->Answer(kUrl, c.answer);
        HttpRequest request = c.request;
        request.url = kUrl;
        Get(request);
        engine.StepFrames(1);
        ASSERT_EQ(delivered.size(), 1u) << c.name;
        const HttpResponse& r = delivered[0].response;
        EXPECT_EQ(r.error, c.expected) << c.name << ": " << r.message;
        if (c.expected != HttpError::None) {
            EXPECT_TRUE(r.body.empty()) << c.name;
        }
    }
}

TEST_F(HttpRules, ShutdownDropsEverythingAndAnswersLaterRequests) {
    // With a delay of 1 the answer would be due in the second frame, so five silent frames show
    // that it was dropped. The waiting request gets no error either, unlike the one made after
    // Shutdown.
    http->Answer(kUrl, HttpResponse{.status = 200}, 1);
    Get(kUrl);
    http->Shutdown();
    engine.StepFrames(5);
    EXPECT_TRUE(delivered.empty());
    Get(kUrl);
    engine.StepFrames(1);
    ASSERT_EQ(delivered.size(), 1u);
    EXPECT_EQ(delivered[0].response.error, HttpError::Shutdown);
}

} // namespace
