#pragma once
// Video players for tests: a player becomes prepared, or fails, when the test says so (through
// the main thread's mailbox); the players made are listed while they live. A prepared player
// shows a small grey picture of its own.
#include "engine/gfx/Pictures.h"
#include "platform/MainThread.h"
#include "platform/video/VideoPlayer.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace drift::platform {

class FakeVideoPlayers final : public IVideoPlayers {
public:
    class Player final : public IVideoPlayer {
    public:
        Player(FakeVideoPlayers& owner) : owner_(owner) { owner_.players.push_back(this); }
        ~Player() override { std::erase(owner_.players, this); }

        std::string source;
        bool autoplay = false, playing = false;
        // Script: the prepare asked for completes at the next frame (not at all when the
        // player is gone or has a new source by then).
        void FinishPrepare() {
            owner_.mainThread_.Post([state = std::weak_ptr<State>(state_)] {
                auto s = state.lock();
                if (!s || !s->asked) return;
                s->prepared = true;
                auto frame = std::make_shared<Picture>();
                frame->width = frame->height = 2;
                frame->rgba.assign(16, 128);
                s->picture.Set(frame);
                if (auto done = std::move(s->done)) done();
            });
        }
        // Script: the prepare asked for fails at the next frame, as a file that does not decode.
        void FailPrepare(std::string error) {
            owner_.mainThread_.Post([state = std::weak_ptr<State>(state_), error] {
                if (auto s = state.lock(); s && s->asked) {
                    s->error = error;
                    s->done.reset();
                }
            });
        }

        void SetSource(const std::string& urlOrFile) override {
            source = urlOrFile;
            state_ = std::make_shared<State>();
        }
        void Prepare(Callback<void()> prepared) override {
            state_->asked = true;
            state_->done = std::move(prepared);
        }
        bool IsPrepared() const override { return state_->prepared; }
        std::string Error() const override { return state_->error; }
        void SetAutoplay(bool value) override { autoplay = value; }
        void Play() override { playing = true; }
        void Stop() override { playing = false; }
        bool IsPlaying() const override { return playing; }
        std::string Texture() const override {
            return state_->prepared ? state_->picture.name() : "";
        }

    private:
        struct State {
            bool asked = false, prepared = false;
            std::string error;
            Callback<void()> done;
            LivePicture picture;
        };
        FakeVideoPlayers& owner_;
        std::shared_ptr<State> state_ = std::make_shared<State>();
    };

    explicit FakeVideoPlayers(MainThread& mainThread) : mainThread_(mainThread) {}
    std::vector<Player*> players;
    std::unique_ptr<IVideoPlayer> Create() override { return std::make_unique<Player>(*this); }

private:
    MainThread& mainThread_;
};

} // namespace drift::platform
