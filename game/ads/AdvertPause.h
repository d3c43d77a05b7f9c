#pragma once
// Pauses the game under a full-screen advert: the time scale goes to 0 and every sound is muted
// from the advert's display until it closes, then both return to what they were (the settings
// screen may have paused the game already). Nested adverts count: the game resumes when the
// last one has closed. The installed game holds one (GameContext), so a new run starts unpaused.
class AdvertPause {
public:
    // The installed game's; none without one.
    static AdvertPause* Current();

    void Begin();
    void End();
    bool paused() const { return depth_ > 0; }

private:
    int depth_ = 0;
    float timeScale_ = 1;
    float masterVolume_ = 1;
};
