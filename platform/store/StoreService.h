#pragma once
// The store: its in-app review flow (ask for a flow, then launch it) and the game's store page.
// Completions run on the main thread at the mailbox's delivery (MainThread.h).
#include "engine/core/Callback.h"

#include <cstdint>
#include <string>

namespace drift::platform {

// What a requested review flow hands back, to be given to the launch.
struct ReviewInfo {
    std::uint64_t id = 0;
};

struct ReviewResult {
    bool ok = false;
    std::string error{}; // the error's name when not ok
    ReviewInfo info{};   // of a successful request
};

class IStore {
public:
    virtual ~IStore() = default;
    virtual void RequestReviewFlow(Callback<void(const ReviewResult&)> done) = 0;
    virtual void LaunchReviewFlow(const ReviewInfo& info,
                                  Callback<void(const ReviewResult&)> done) = 0;
    // Opens the game's page of the store (the configured address); false when it could not.
    virtual bool OpenStorePage() = 0;
};

} // namespace drift::platform
