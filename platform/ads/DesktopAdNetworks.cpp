// The desktop's simulated advert network. Loads answer after `ads_load_seconds` (real time) and
// fill with the mode's rate ("ads": fill, none, flaky, offline; `ads_fill_rate` and
// `ads_failure_rate` override it). A full-screen advert is drawn over the game in the art's style:
// a made-up product of the game's world, a countdown of `ads_video_seconds` and then a close
// button. A rewarded video pays out only when its countdown has run to the end; closing it
// earlier (its skip button, or Escape) pays nothing. The banner sits in the band at the bottom
// that the game keeps free of the board, and changes its product every 30 s. Every impression
// is paid a simulated revenue in US dollars, half as much when adverts are not personalised.
// One full-screen advert is on screen at a time, whichever of the two SDKs asked for it.
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "platform/DesktopServices.h"
#include "platform/MainThread.h"
#include "platform/PlatformSettings.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <random>

namespace drift::platform {

namespace {

constexpr int kBannerOrder = 4000;     // over every screen of the game
constexpr int kFullScreenOrder = 5000; // over the banner too
constexpr double kBannerRefreshSeconds = 30;
constexpr double kAppOpenMaxSeconds = 3; // an app-open advert lets the player in sooner

constexpr Color kInk = Color::Hex(0x2D3047);
constexpr Color kCream = Color::Hex(0xFFF4DE);
constexpr Color kGreen = Color::Hex(0x3DD68C);

// The chances run from 0 to 1: fillRate that a load is answered with an advert, failureRate that a
// loaded full-screen advert fails when it is shown. The initial values are those of the "fill"
// mode.
struct NetworkConfig {
    std::string mode;
    double fillRate = 1;
    double failureRate = 0;
    double loadSeconds = 0.5;
    double videoSeconds = 5;
    bool offline = false;
    std::string country;
};

// The mode sets the rates first and the two rate settings override them after, so "flaky" with
// ads_fill_rate at 0.8 fills 80 % of the loads and still fails 25 % of the shows.
NetworkConfig ReadConfig(const PlatformSettings& settings) {
    NetworkConfig config;
    config.mode = settings.Get("ads");
    if (config.mode == "none") {
        config.fillRate = 0;
    } else if (config.mode == "flaky") {
        // Half of the loads fill and three quarters of those play, so about 0.5 * 0.75 = 37.5 % of
        // the requests end in an advert on screen.
        config.fillRate = 0.5;
        config.failureRate = 0.25;
    } else if (config.mode == "offline") {
        config.offline = true;
    } else if (config.mode != "fill") {
        Log::Warn("Unknown advert mode \"{}\" (fill, none, flaky, offline): every request fills",
                  config.mode);
        // Initialize logs the mode, so it must name the one in force.
        config.mode = "fill";
    }
    // A setting left at its default must not count, or it would replace the rate the mode just
    // chose. Values outside 0 to 1 are clamped: 1.5 becomes 1.
    auto rate = [&](const char* key, double& out) {
        if (settings.SourceOf(key) != "default")
            out = std::clamp(settings.GetNumber(key), 0.0, 1.0);
    };
    rate("ads_fill_rate", config.fillRate);
    rate("ads_failure_rate", config.failureRate);
    config.loadSeconds = std::max(0.0, settings.GetNumber("ads_load_seconds"));
    config.videoSeconds = std::max(0.0, settings.GetNumber("ads_video_seconds"));
    // Either the mode or the general setting takes the network offline, and Load then fails before
    // it looks at the fill rate.
    config.offline = config.offline || settings.GetBool("offline");
    config.country = settings.Get("ads_country");
    return config;
}

// The house's advertisers: products of the game's world.
struct Creative {
    const char* sprite;
    const char* name;
    const char* tagline;
    Color colour;
};
constexpr Creative kCreatives[] = {
    {"art/ads/sprout_soda.svg", "SPROUT SODA", "The fizz that grows on you", Color::Hex(0x3DD68C)},
    {"art/ads/slide_skates.svg", "SLIDE SKATES", "Stop only where you want to",
     Color::Hex(0x4DA3FF)},
    {"art/ads/maze_munch.svg", "MAZE MUNCH", "The cereal with a way out", Color::Hex(0xFF9F43)},
    {"art/ads/pot_polish.svg", "POT POLISH", "For pots too pretty to smash", Color::Hex(0xFF6B6B)},
};

// Revenue of one impression in US dollars, as a network would pay it.
std::pair<double, double> RevenueRange(AdFormat format) {
    // Low and high end, in that order, for Paid to draw between. Without personalised adverts Paid
    // halves the result, so a rewarded video then brings 0.004 to 0.0125.
    switch (format) {
    case AdFormat::Rewarded:
    case AdFormat::RewardedInterstitial:
        return {0.008, 0.025};
    case AdFormat::Interstitial:
        return {0.004, 0.012};
    case AdFormat::AppOpen:
        return {0.003, 0.009};
    default:
        return {0.0002, 0.0008};
    }
}

// --- drawing

GameObject* Rect(const char* name, GameObject* parent, Vec2 anchor, Vec2 position, Vec2 size) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    // Both anchors at one point make the size a fixed one and the position an offset from that
    // point, so {1, 1} with {-90, -90} lies inside the top right corner.
    rect->SetAnchors(anchor, anchor);
    rect->SetSize(size);
    rect->SetAnchoredPosition(position);
    return object;
}

Image* Picture(GameObject* object, const std::string& sprite, Color colour, bool takesTaps) {
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->color = colour;
    image->preserveAspect = !sprite.empty();
    image->raycastTarget = takesTaps;
    return image;
}

Text* Words(GameObject* object, const std::string& words, float size, Color colour, bool bold) {
    auto* text = object->AddComponent<Text>();
    text->text = words;
    text->fontSize = size;
    text->color = colour;
    text->bold = bold;
    // Labels lie over buttons, and one that took taps would keep them from the button beneath.
    text->raycastTarget = false;
    return text;
}

GameObject* RootCanvas(const char* name, int order) {
    GameObject* root = GameObject::Create(name);
    root->AddComponent<RectTransform>()->StretchToParent();
    root->AddComponent<Canvas>()->sortingOrder = order;
    root->DontDestroyOnLoad();
    return root;
}

// A full-screen advert on screen: counts down in real time (the game is paused under it),
// then offers its close button; a rewarded one can be skipped before that, unpaid.
class DesktopAdvertView final : public Behaviour {
public:
    float remaining = 5;
    bool rewarded = false;
    Ref<Text> countdown;
    Ref<Text> note;
    Ref<GameObject> closeButton;
    Ref<GameObject> skipButton;
    std::function<void()> finished;   // the countdown reached its end
    std::function<void(bool)> closed; // the player closed it; whether it ran to the end
    std::function<void()> clicked;    // a tap on the product
    std::function<void()> gone;       // destroyed without a close (the engine shut down)

    // BuildFullScreen creates the buttons without hiding either, so this first pass hides those
    // that are not yet due.
    void Start() override { Refresh(); }

    void Update() override {
        // Once the countdown has ended this block is skipped, so finished runs once and a reward
        // is paid once.
        if (!finished_) {
            remaining -= Time::unscaledDeltaTime();
            if (remaining <= 0) {
                finished_ = true;
                if (finished) finished();
            }
            Refresh();
        }
        // Tested after the countdown, so Back pressed in the frame that ends it counts as watched
        // to the end. An unrewarded advert ignores Back until then.
        if (Input::GetKeyDown(Key::Back) && (finished_ || rewarded)) Close();
    }

    void Close() {
        if (closed_) return;
        // Set before the callback and the destruction: a second tap returns above, and OnDestroy
        // sees an ordinary close and leaves gone alone.
        closed_ = true;
        if (closed) closed(finished_);
        Object::Destroy(&gameObject());
    }

    void OnDestroy() override {
        if (!closed_ && gone) gone();
    }

private:
    void Refresh() {
        // Rounds up, so 2.1 seconds left reads 3 and the last second reads 1 to its end, not 0.
        const int seconds = static_cast<int>(std::ceil(std::max(0.0f, remaining)));
        if (countdown)
            countdown->text =
                finished_ ? "" : (rewarded ? "Reward in " : "Close in ") + std::to_string(seconds);
        if (closeButton) closeButton->SetActive(finished_);
        // skipButton and note are built only for rewarded adverts, so the reference is tested
        // first; skip and close are never made active together.
        if (skipButton) skipButton->SetActive(!finished_ && rewarded);
        if (note && rewarded)
            note->text = finished_ ? "Reward earned! Close the advert to collect it."
                                   : "Watch to the end for your reward";
    }

    bool finished_ = false;
    bool closed_ = false;
};

Button* TapArea(GameObject* object, Image* graphic, std::function<void()> onClick) {
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = graphic;
    button->onClick.AddListener(*button, std::move(onClick));
    return button;
}

// Returns the view before its callbacks exist: Present fills them in afterwards, and the tap
// handlers look them up at tap time, so a tap on the product without one does nothing.
DesktopAdvertView* BuildFullScreen(const Creative& creative, bool rewarded, float seconds) {
    Engine::Get().BeginBatch();
    GameObject* root = RootCanvas("DesktopAdvert", kFullScreenOrder);
    auto* view = root->AddComponent<DesktopAdvertView>();
    view->remaining = seconds;
    view->rewarded = rewarded;

    GameObject* backdrop = GameObject::Create("Backdrop", root);
    backdrop->AddComponent<RectTransform>()->StretchToParent();
    Picture(backdrop, "", kCream, true); // nothing under the advert takes taps

    // With centred pivots, heights are measured from the middle of the canvas: the stage reaches
    // from 680 to -320, the name from -380 to -500, the tagline down to -580 and the button from
    // -615 to -745, so none covers another.
    GameObject* stage = Rect("Stage", root, {0.5f, 0.5f}, {0, 180}, {960, 1000});
    Picture(stage, "", creative.colour, false);
    GameObject* product = Rect("Product", stage, {0.5f, 0.5f}, {0, 0}, {800, 800});
    Image* productImage = Picture(product, creative.sprite, Color::White(), true);
    TapArea(product, productImage, [view] {
        if (view->clicked) view->clicked();
    });
    Words(Rect("Name", root, {0.5f, 0.5f}, {0, -440}, {1000, 120}), creative.name, 96, kInk, true);
    Words(Rect("Tagline", root, {0.5f, 0.5f}, {0, -540}, {1000, 80}), creative.tagline, 54, kInk,
          false);
    GameObject* cta = Rect("FindOutMore", root, {0.5f, 0.5f}, {0, -680}, {620, 130});
    TapArea(cta, Picture(cta, "", kGreen, true), [view] {
        if (view->clicked) view->clicked();
    });
    Words(Rect("Label", cta, {0.5f, 0.5f}, {0, 0}, {600, 110}), "FIND OUT MORE", 56, Color::White(),
          true);

    GameObject* badge = Rect("AdBadge", root, {0, 1}, {90, -80}, {120, 70});
    Picture(badge, "", kInk, false);
    Words(Rect("Label", badge, {0.5f, 0.5f}, {0, 0}, {120, 70}), "AD", 44, Color::White(), true);
    GameObject* countdown = Rect("Countdown", root, {0.5f, 1}, {0, -80}, {600, 80});
    view->countdown = Words(countdown, "", 52, kInk, true);

    GameObject* close = Rect("BtnCloseAdvert", root, {1, 1}, {-90, -90}, {120, 120});
    TapArea(close, Picture(close, "art/ui/close.svg", Color::White(), true),
            [view] { view->Close(); });
    view->closeButton = close;
    if (rewarded) {
        // Shares the top right corner with the close button; Refresh shows one of them at a time.
        GameObject* skip = Rect("BtnSkipAdvert", root, {1, 1}, {-130, -90}, {220, 90});
        Image* skipImage = Picture(skip, "", Color::Hex(0xA9B4C6), true);
        TapArea(skip, skipImage, [view] { view->Close(); });
        Words(Rect("Label", skip, {0.5f, 0.5f}, {0, 0}, {220, 90}), "SKIP", 44, Color::White(),
              true);
        view->skipButton = skip;
        view->note = Words(Rect("Note", root, {0.5f, 0}, {0, 150}, {1000, 80}), "", 46, kInk, true);
    }
    Engine::Get().EndBatch();
    return view;
}

// The banner: the product's colour in the bottom band, its picture, name and tagline.
GameObject* BuildBanner(const Creative& creative, std::function<void()> clicked) {
    Engine::Get().BeginBatch();
    GameObject* root = RootCanvas("DesktopBanner", kBannerOrder);
    GameObject* band = GameObject::Create("Banner", root);
    auto* rect = band->AddComponent<RectTransform>();
    // The anchors span the canvas from left to right, so the size adds 0 to that width; the pivot
    // at the bottom edge lets the band rise its 150 units from there.
    rect->SetAnchors({0, 0}, {1, 0});
    rect->pivot = {0.5f, 0};
    rect->SetSize({0, kBannerReferenceHeight});
    rect->SetAnchoredPosition({0, 0});
    TapArea(band, Picture(band, "", creative.colour, true), std::move(clicked));
    // The picture and the font sizes scale with the height. At 150 the picture is 135 square
    // around x = 90 and ends at 157.5, and the texts begin at 180, since their centre is 510 and
    // their width 660.
    const float h = kBannerReferenceHeight;
    Picture(Rect("Product", band, {0, 0.5f}, {h * 0.6f, 0}, {h * 0.9f, h * 0.9f}), creative.sprite,
            Color::White(), false);
    auto* name = Words(Rect("Name", band, {0, 0.5f}, {h * 1.2f + 330, h * 0.18f}, {660, h * 0.45f}),
                       creative.name, h * 0.36f, kInk, true);
    name->alignment = TextAnchor::MiddleLeft;
    auto* tagline =
        Words(Rect("Tagline", band, {0, 0.5f}, {h * 1.2f + 330, -h * 0.22f}, {660, h * 0.4f}),
              creative.tagline, h * 0.24f, kInk, false);
    tagline->alignment = TextAnchor::MiddleLeft;
    GameObject* badge = Rect("AdBadge", band, {1, 0.5f}, {-70, 0}, {90, 56});
    Picture(badge, "", kInk, false);
    Words(Rect("Label", badge, {0.5f, 0.5f}, {0, 0}, {90, 56}), "AD", 34, Color::White(), true);
    Engine::Get().EndBatch();
    return root;
}

// --- the network both SDKs share

class DesktopAdNetwork {
public:
    using Emit = std::function<void(AdEvent)>;

    DesktopAdNetwork(MainThread& mainThread, NetworkConfig config)
        : mainThread_(mainThread), config_(std::move(config)), random_(std::random_device{}()) {}

    MainThread& mainThread() { return mainThread_; }
    const NetworkConfig& config() const { return config_; }

    void SetConsent(bool personalised) {
        if (personalised_ != personalised)
            Log::Info("Desktop adverts are {}personalised", personalised ? "" : "not ");
        personalised_ = personalised;
    }

    // The answer of a load after the network's latency: empty when it filled, else why not.
    void Load(std::function<void(std::optional<std::string>)> done) {
        // Answers through the mailbox even with a latency of 0, so done does not run inside Load.
        mainThread_.Post(
            [this, done = std::move(done)] {
                if (config_.offline)
                    done("no internet connection");
                else if (!Chance(config_.fillRate))
                    done("no fill");
                else
                    done(std::nullopt);
            },
            config_.loadSeconds);
    }

    // Draws the advert and reports Displayed and RevenuePaid, later RewardReceived (rewarded,
    // watched to the end) and Hidden; or DisplayFailed at once.
    void Present(AdEvent event, bool rewarded, float seconds, const Emit& emit) {
        auto fail = [&](const char* why) {
            event.kind = AdEvent::Kind::DisplayFailed;
            event.error = why;
            Log::Info("Desktop {} '{}' could not be shown: {}", EnumName(event.format),
                      event.placement, why);
            emit(event);
        };
        // Each refusal leaves before onScreen_ is set and a product is drawn, so it neither blocks
        // the next advert nor uses up a turn of the products.
        if (onScreen_) return fail("another advert is on screen");
        if (Chance(config_.failureRate)) return fail("the advert failed to play");
        if (!Engine::Exists()) return fail("there is no window to show it in");
        onScreen_ = true;
        const Creative& creative = NextCreative();
        Log::Info("Desktop {} '{}' shown: {}", EnumName(event.format), event.placement,
                  creative.name);
        DesktopAdvertView* view = BuildFullScreen(creative, rewarded, seconds);
        // The callbacks run long after Present has returned, so each that reports holds its own
        // copy of the event and of emit, which may refer to a temporary of the caller.
        view->finished = [event, rewarded, emit] {
            if (!rewarded) return;
            Log::Info("Desktop rewarded video '{}' paid out", event.placement);
            AdEvent reward = event;
            // Sent at the end of the countdown, not at the close, so the reward is emitted before
            // Hidden.
            reward.kind = AdEvent::Kind::RewardReceived;
            reward.amount = 1;
            emit(reward);
        };
        view->closed = [this, event, rewarded, emit](bool watched) {
            // Freed before Hidden goes out, so a listener that answers Hidden with another show
            // finds the screen free.
            onScreen_ = false;
            if (rewarded && !watched)
                Log::Info("Desktop rewarded video '{}' closed early: no reward", event.placement);
            AdEvent hidden = event;
            hidden.kind = AdEvent::Kind::Hidden;
            emit(hidden);
        };
        view->clicked = [event, emit] {
            AdEvent click = event;
            click.kind = AdEvent::Kind::Clicked;
            emit(click);
        };
        // Without this, a view destroyed unclosed would leave the flag set and Present would
        // refuse every later advert. No Hidden is emitted on this path.
        view->gone = [this] { onScreen_ = false; };
        event.kind = AdEvent::Kind::Displayed;
        emit(event);
        // The impression is paid as soon as the advert is up, so one closed early brings its
        // revenue all the same.
        Paid(event, emit);
    }

    // A paid impression of the format, reported as the SDK's revenue event.
    void Paid(AdEvent event, const Emit& emit) {
        auto [low, high] = RevenueRange(event.format);
        event.kind = AdEvent::Kind::RevenuePaid;
        event.revenue = std::uniform_real_distribution<double>(low, high)(random_) *
                        (personalised_ ? 1.0 : 0.5);
        emit(event);
    }

    // The counter is shared by banners and full-screen adverts, which take the four products in
    // turn; the fifth call, with index 4 % 4 = 0, starts over.
    const Creative& NextCreative() { return kCreatives[nextCreative_++ % std::size(kCreatives)]; }

private:
    // The draw lies in [0, 1), so a chance of 1 always comes true and one of 0 never does.
    bool Chance(double p) { return std::uniform_real_distribution<double>(0, 1)(random_) < p; }

    MainThread& mainThread_;
    NetworkConfig config_;
    std::mt19937 random_;
    bool personalised_ = true;
    bool onScreen_ = false;
    std::size_t nextCreative_ = 0;
};

// App-open adverts cover the screen too but come through DesktopAppOpenAds, so the mediation does
// not count them here.
bool FullScreen(AdFormat format) {
    return format == AdFormat::Interstitial || format == AdFormat::Rewarded ||
           format == AdFormat::RewardedInterstitial;
}

// The listener of one SDK, reached only at delivery time.
class Listener {
public:
    explicit Listener(MainThread& mainThread) : mainThread_(mainThread) {}
    void Set(AdListener listener) { listener_ = std::move(listener); }
    void Emit(const AdEvent& event) {
        // The event is copied into the queue, so the sender may change its own afterwards. The
        // listener is looked up at delivery: one set in the meantime gets the event, and with none
        // it is dropped.
        mainThread_.Post([this, event] {
            if (listener_) listener_(event);
        });
    }
    DesktopAdNetwork::Emit Emitter() {
        return [this](AdEvent event) { Emit(event); };
    }

private:
    MainThread& mainThread_;
    AdListener listener_;
};

class DesktopAdMediation final : public IAdMediation {
public:
    explicit DesktopAdMediation(std::shared_ptr<DesktopAdNetwork> network)
        : network_(std::move(network)), listener_(network_->mainThread()) {}

    void Initialize(const std::string& /*userId*/, Callback<void()> initialized) override {
        Log::Info("Desktop advert network started ({})", network_->config().mode);
        network_->mainThread().Post([initialized = std::move(initialized)] { initialized(); });
    }
    void SetConsent(bool personalised) override { network_->SetConsent(personalised); }
    void SetListener(AdListener listener) override { listener_.Set(std::move(listener)); }

    void Load(AdFormat format) override {
        if (!FullScreen(format)) return; // banners load when they are shown
        network_->Load([this, format](std::optional<std::string> error) {
            AdEvent event{.format = format, .adUnit = Unit(format), .networkName = "desktop"};
            if (error) {
                event.kind = AdEvent::Kind::LoadFailed;
                event.error = *error;
            } else {
                // Set before the event is queued, so IsReady is already true when the listener
                // hears Loaded. One advert per format is held: a second load adds none.
                ready_[format] = true;
                event.kind = AdEvent::Kind::Loaded;
            }
            listener_.Emit(event);
        });
    }
    bool IsReady(AdFormat format) const override {
        auto it = ready_.find(format);
        return it != ready_.end() && it->second;
    }
    void Show(AdFormat format, const std::string& placement) override {
        AdEvent event{.format = format,
                      .placement = placement,
                      .adUnit = Unit(format),
                      .networkName = "desktop"};
        if (format == AdFormat::Banner) return ShowBanner();
        if (!FullScreen(format)) return;
        if (!IsReady(format)) {
            event.kind = AdEvent::Kind::DisplayFailed;
            event.error = "no advert is loaded";
            listener_.Emit(event);
            return;
        }
        // Cleared before Present, whose outcome is not looked at: an advert that fails to display
        // is used up as well, and the format has to be loaded again.
        ready_[format] = false;
        const bool rewarded =
            format == AdFormat::Rewarded || format == AdFormat::RewardedInterstitial;
        network_->Present(event, rewarded, static_cast<float>(network_->config().videoSeconds),
                          listener_.Emitter());
    }
    void Hide(AdFormat format) override {
        if (format != AdFormat::Banner) return;
        bannerWanted_ = false;
        // Outdates the load or refresh still in the mailbox: the first Show makes generation 1,
        // Hide 2 and the next Show 3, so a refresh posted under 1 finds a mismatch and ends its
        // chain.
        ++bannerGeneration_;
        if (banner_) Object::Destroy(banner_.get());
        Log::Info("Desktop banner hidden");
    }
    std::string CountryCode() const override { return network_->config().country; }

private:
    static std::string Unit(AdFormat format) {
        return std::string("desktop-") + (format == AdFormat::Interstitial ? "interstitial"
                                          : format == AdFormat::Rewarded   ? "rewarded"
                                          : format == AdFormat::Banner     ? "banner"
                                                                           : "other");
    }

    // The banner loads, shows and then refreshes itself every 30 s with another product, each
    // refresh a paid impression; a failed load is tried again at the next refresh.
    void ShowBanner() {
        // A banner already wanted keeps its cycle; a repeated Show would otherwise start a new
        // load and a paid impression ahead of time.
        if (bannerWanted_) return;
        bannerWanted_ = true;
        LoadBanner(++bannerGeneration_);
    }
    void LoadBanner(int generation) {
        network_->Load([this, generation](std::optional<std::string> error) {
            // Checked before anything is emitted, so a banner hidden while loading gives no event,
            // no picture and no further refresh.
            if (generation != bannerGeneration_) return;
            AdEvent event{.format = AdFormat::Banner,
                          .adUnit = Unit(AdFormat::Banner),
                          .networkName = "desktop"};
            if (error || !Engine::Exists()) {
                event.kind = AdEvent::Kind::LoadFailed;
                event.error = error ? *error : "there is no window to show it in";
                listener_.Emit(event);
            } else {
                // Only a load that filled replaces the banner on screen; after a failed one the
                // old product stays until a later refresh.
                if (banner_) Object::Destroy(banner_.get());
                const Creative& creative = network_->NextCreative();
                banner_ = BuildBanner(creative, [this] {
                    listener_.Emit({.kind = AdEvent::Kind::Clicked,
                                    .format = AdFormat::Banner,
                                    .adUnit = Unit(AdFormat::Banner),
                                    .networkName = "desktop"});
                });
                Log::Info("Desktop banner shown: {}", creative.name);
                event.kind = AdEvent::Kind::Loaded;
                listener_.Emit(event);
                event.kind = AdEvent::Kind::Displayed;
                listener_.Emit(event);
                network_->Paid(event, listener_.Emitter());
            }
            // Posted after success and failure alike, from the load's answer, so the latency adds
            // to the interval: with a loadSeconds of 0.5 the product changes about every 30.5 s.
            network_->mainThread().Post(
                [this, generation] {
                    if (generation == bannerGeneration_) LoadBanner(generation);
                },
                kBannerRefreshSeconds);
        });
    }

    // Declared before listener_, whose initialiser reads the main thread through network_.
    std::shared_ptr<DesktopAdNetwork> network_;
    Listener listener_;
    std::map<AdFormat, bool> ready_;
    Ref<GameObject> banner_;
    bool bannerWanted_ = false;
    int bannerGeneration_ = 0;
};

class DesktopAppOpenAds final : public IAppOpenAds {
public:
    DesktopAppOpenAds(std::shared_ptr<DesktopAdNetwork> network, std::vector<std::string> units)
        : network_(std::move(network)), listener_(network_->mainThread()),
          units_(std::move(units)) {
        // UnitCount is therefore at least 1, so a game that tries the units in order has one to
        // load even when the setting lists none.
        if (units_.empty()) units_.push_back("desktop-app-open");
    }

    void Initialize(Callback<void()> initialized) override {
        network_->mainThread().Post([initialized = std::move(initialized)] { initialized(); });
    }
    void SetConsent(bool personalised) override { network_->SetConsent(personalised); }
    void SetListener(AdListener listener) override { listener_.Set(std::move(listener)); }
    int UnitCount() const override { return static_cast<int>(units_.size()); }

    void Load(int unitIndex) override {
        if (unitIndex < 0 || unitIndex >= UnitCount()) {
            listener_.Emit({.kind = AdEvent::Kind::LoadFailed,
                            .format = AdFormat::AppOpen,
                            .error = "no app-open unit " + std::to_string(unitIndex)});
            return;
        }
        // Copied, so the answer names the unit it was asked for even when several loads are under
        // way.
        const std::string unit = units_[unitIndex];
        network_->Load([this, unit](std::optional<std::string> error) {
            AdEvent event{.format = AdFormat::AppOpen, .adUnit = unit, .networkName = "desktop"};
            if (error) {
                event.kind = AdEvent::Kind::LoadFailed;
                event.error = *error;
            } else {
                // Holds one advert: a later load that fills replaces the unit, while one that
                // fails leaves the earlier advert available.
                loadedUnit_ = unit;
                event.kind = AdEvent::Kind::Loaded;
            }
            listener_.Emit(event);
        });
    }
    bool IsAvailable() const override { return loadedUnit_.has_value(); }
    void Show() override {
        if (!loadedUnit_) {
            listener_.Emit({.kind = AdEvent::Kind::DisplayFailed,
                            .format = AdFormat::AppOpen,
                            .error = "no app-open advert is loaded"});
            return;
        }
        AdEvent event{
            .format = AdFormat::AppOpen, .adUnit = *loadedUnit_, .networkName = "desktop"};
        // The event has its copy of the unit by now. The advert counts as spent even if Present
        // then refuses it, and another has to be loaded.
        loadedUnit_.reset();
        // A videoSeconds of 5 is cut to 3, and one of 2 stays 2.
        const double seconds = std::min(network_->config().videoSeconds, kAppOpenMaxSeconds);
        network_->Present(event, false, static_cast<float>(seconds), listener_.Emitter());
    }

private:
    std::shared_ptr<DesktopAdNetwork> network_;
    Listener listener_;
    std::vector<std::string> units_;
    // Both the readiness flag and the name of the unit; empty means nothing to show.
    std::optional<std::string> loadedUnit_;
};

} // namespace

// Both SDKs share one network, and with it the on-screen flag, the consent and the turn of the
// products. The network is freed with the last of them.
DesktopAdverts MakeDesktopAdverts(MainThread& mainThread, const PlatformSettings& settings) {
    auto network = std::make_shared<DesktopAdNetwork>(mainThread, ReadConfig(settings));
    return {std::make_unique<DesktopAdMediation>(network),
            std::make_unique<DesktopAppOpenAds>(network, settings.GetList("app_open_units"))};
}

std::unique_ptr<IAdMediation> MakeDesktopAdMediation(MainThread& mainThread,
                                                     const PlatformSettings& settings) {
    // Makes both SDKs and keeps one; the shared pointer keeps the network alive for it. A separate
    // call to MakeDesktopAppOpenAds gets another network, with an on-screen flag of its own.
    return MakeDesktopAdverts(mainThread, settings).mediation;
}

std::unique_ptr<IAppOpenAds> MakeDesktopAppOpenAds(MainThread& mainThread,
                                                   const PlatformSettings& settings) {
    return MakeDesktopAdverts(mainThread, settings).appOpen;
}

} // namespace drift::platform
