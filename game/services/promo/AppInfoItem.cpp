/*
 * Runs one slot of the more-games panel: loads an app's creative, shows it, and opens the app's
 * store link when the button is clicked. LoadInfo gives the slot its app and LoadData starts the
 * fitting routine; the state goes from None to Loading and, once a picture or video is ready, to
 * Playing. Both routines try the cached file first, then the creative's address, and record the
 * version of a fresh download last. Decoding and cache writing go through StartOffFrame while the
 * routine checks for the result once a frame.
 */
#include "game/services/promo/AppInfoItem.h"

#include "engine/core/Engine.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "game/core/GameContext.h"
#include "game/services/promo/MoreGamePanel.h"
#include "game/services/promo/OffFrame.h"
#include "game/services/promo/PromoCache.h"
#include "game/ui/UiSound.h"
#include "platform/Services.h"
#include "platform/http/UrlPolicy.h"

#include <fmt/format.h>

#include <system_error>

using drift::Log::Info;
using drift::platform::UrlForLog;

namespace {

// Either frames is set or error says why not. unreadable separates a file that could not be read
// from one whose content is no picture, because LoadImage deletes only the latter.
struct Decoded {
    std::optional<drift::PictureFrames> frames;
    std::string error;
    bool unreadable = false; // the file could not be read now (it may be fine)
};

Decoded DecodeBytes(const std::string& bytes) {
    Decoded d;
    d.frames = drift::Pictures::Decode(bytes, d.error);
    return d;
}

Decoded ReadAndDecode(const std::filesystem::path& file) {
    auto bytes = drift::Files::Read(file);
    if (!bytes) return {std::nullopt, "the file cannot be read", true};
    return DecodeBytes(*bytes);
}

drift::platform::Services* ServicesNow() {
    GameContext* context = GameContext::Current();
    return context ? &context->services : nullptr;
}

// An unset reference is skipped, so a slot may leave out widgets it does not use.
void SetActive(const drift::Ref<drift::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}
template <class T> void SetActive(const drift::Ref<T>& widget, bool active) {
    if (widget) widget->gameObject().SetActive(active);
}

} // namespace

// Takes the name rather than reading config, so SaveCreative can store the version for the app it
// downloaded.
std::string AppInfoItem::VersionKey(const std::string& packageName) {
    return kVersionKeyPrefix + packageName;
}

std::string AppInfoItem::TavrelPromoVersionKey() const {
    return VersionKey(config ? config->PackageName : std::string());
}

int AppInfoItem::Version() const {
    return drift::Settings::Main().GetInt(TavrelPromoVersionKey(), 0);
}

void AppInfoItem::SetVersion(int version) {
    drift::Settings::Main().SetInt(TavrelPromoVersionKey(), version);
}

// The pieces are joined with "&", so OpenURL() has to bring a query part of its own.
std::string AppInfoItem::StoreLink(const PromotionConfig& config, TypeMoreGamePanel type) {
    return fmt::format("{0}&c={1}&af_adset={2}&af_ad={3}", config.OpenURL(),
                       MoreGamePanel::kOwnPackage, drift::EnumName(type),
                       drift::EnumName(config.Type));
}

void AppInfoItem::Awake() {
    if (btnOpen) btnOpen->onClick.AddListener(this, &AppInfoItem::OnOpenButtonClick);
    // A player already set is kept. If none can be created, videoPlayer stays empty and LoadVideo
    // gives up at its first check.
    if (!videoPlayer)
        if (auto* services = ServicesNow(); services && services->video)
            videoPlayer = services->video->Create();
}

// A video that was playing is started again here because OnDisable stopped it; LoadData then does
// nothing, as the state is Playing. After an interrupted load the state is None and LoadData
// starts afresh.
void AppInfoItem::OnEnable() {
    if (nowState == State::Playing && videoPlayer && config && config->Type == CreativeType::Video)
        videoPlayer->Play();
    LoadData();
}

void AppInfoItem::OnDisable() {
    // Deactivation stopped the loading routine: the next enable starts it again.
    if (nowState == State::Loading) {
        CancelDownload();
        prepareLife_.reset();
        nowState = State::None;
    }
    // Playing is left as it is: the decoded frames are kept, and OnEnable needs that state to
    // resume a video.
    if (videoPlayer) videoPlayer->Stop();
}

void AppInfoItem::OnDestroy() {
    CancelDownload();
    // Work left by routines stopped earlier (a decode, a cache write) ends before the game does.
    if (drift::Engine::Get().shuttingDown()) offframe_detail::Abandoned::Get().WaitAll();
}

void AppInfoItem::Update() {
    // Only a picture with several frames has anything to advance; for a video frames_ is empty,
    // cleared by LoadInfo.
    if (nowState != State::Playing || frames_.frames.size() < 2) return;
    frameClock_ += drift::Time::unscaledDeltaTime();
    bool changed = false;
    // A long step can pass several frames: with frames of 0.1 s, a clock of 0.25 s moves on two
    // and keeps 0.05 s. A frame lasting 0 would never reduce the clock, so it ends the loop
    // instead of spinning for ever.
    while (frameClock_ >= frames_.seconds[frame_] && frames_.seconds[frame_] > 0) {
        frameClock_ -= frames_.seconds[frame_];
        frame_ = (frame_ + 1) % frames_.frames.size();
        changed = true;
    }
    if (changed) picture_.Set(frames_.frames[frame_]);
}

void AppInfoItem::LoadInfo(PromotionConfig info, TypeMoreGamePanel type) {
    // Whatever the slot was loading belongs to its old app.
    StopAllRoutines();
    CancelDownload();
    prepareLife_.reset();
    frames_ = {};
    picture_.Set(nullptr);

    config = std::move(info);
    // LoadData starts only from None. On an inactive object it returns at once, and OnEnable loads
    // the app later.
    nowState = State::None;
    SetActive(gAds, false);
    if (Name) Name->SetText(config->Name);
    SetActive(Name, false);
    SetActive(Icon, false);
    if (Des) {
        Des->SetText(config->Description);
        SetActive(Des, false);
    }
    typeMoreGamePanel = type;
    if (videoPlayer) {
        videoPlayer->SetAutoplay(false);
        videoPlayer->Stop();
    }
    LoadData();
}

void AppInfoItem::LoadData() {
    if (!config || nowState != State::None || !gameObject().activeInHierarchy()) return;
    switch (config->Type) {
    case CreativeType::Video:
        StartRoutine(LoadVideo());
        break;
    case CreativeType::Image:
    case CreativeType::Gif:
        StartRoutine(LoadImage());
        break;
    }
}

void AppInfoItem::OnOpenButtonClick() {
    if (!config) return;
    auto* services = ServicesNow();
    if (!services || !services->urls || !services->urls->Open(StoreLink(*config, typeMoreGamePanel)))
        Info("More games: the store link of {} was not opened ({})", config->PackageName,
             UrlForLog(config->OpenURL()));
    UiSound::Button();
}

// Starts a GET and returns a record that the calling routine watches until done. The record is
// shared with the completion, so it stays valid even if the routine is stopped and its frame
// destroyed.
std::shared_ptr<AppInfoItem::Download> AppInfoItem::StartDownload(const std::string& url,
                                                                  std::size_t maxBytes) {
    auto pending = std::make_shared<Download>();
    auto* services = ServicesNow();
    if (services && services->http)
        download_ = services->http->Get({.url = url, .maxBytes = maxBytes},
                                        {*this, [pending](const drift::platform::HttpResponse& r) {
                                             pending->response = r;
                                             pending->done = true;
                                         }});
    // Without a client or a request id no completion can be expected, so the record is ended here;
    // otherwise the caller would wait for ever.
    if (!services || !services->http || download_ == 0) {
        pending->response.error = drift::platform::HttpError::Network;
        pending->response.message = "no HTTP client";
        pending->done = true;
    }
    return pending;
}

void AppInfoItem::CancelDownload() {
    // 0 stands for no request, so a repeated call does nothing.
    if (download_ == 0) return;
    if (auto* services = ServicesNow(); services && services->http) services->http->Cancel(download_);
    download_ = 0;
}

drift::Routine AppInfoItem::LoadImage() {
    if (!config || nowState != State::None) co_return;
    nowState = State::Loading;
    // A copy, so name, version and address stay together across the waits below.
    const PromotionConfig info = *config;
    const std::optional<std::filesystem::path> file = PromoCache::ImageFile(info);
    std::error_code ec;
    // A file on disk is used only if its stored version matches exactly: with 3 stored and 4 in
    // the config it is passed over and the creative is downloaded.
    if (file && std::filesystem::exists(*file, ec) && Version() == info.Version) {
        auto job = StartOffFrame([path = *file] { return ReadAndDecode(path); });
        while (!job->ready())
            co_await drift::NextFrame();
        Decoded cached = job->take();
        if (cached.frames) {
            OnLoadImageComplete(std::move(*cached.frames));
            co_return;
        }
        // A failed read says nothing about the content, so the file stays. The state remains
        // Loading until OnDisable or LoadInfo resets it.
        if (cached.unreadable) {
            Info("More games: the cached picture of {} cannot be read now", info.PackageName);
            co_return;
        }
        // Read but not a picture: a damaged file would hide the app for good, so it goes and
        // the creative is downloaded again.
        drift::Log::Warn("More games: the cached picture of {} is damaged ({}); downloading it again",
                         info.PackageName, cached.error);
        std::filesystem::remove(*file, ec);
    }
    if (info.Creative.empty()) {
        Info("More games: {} has no creative", info.PackageName);
        co_return;
    }
    auto download = StartDownload(info.Creative, kMaxPictureBytes);
    while (!download->done)
        co_await drift::NextFrame();
    // The request is over; a cleared id keeps later clean-up from cancelling it.
    download_ = 0;
    if (!download->response.ok()) {
        Info("More games: the picture of {} could not be downloaded: {}", info.PackageName,
             download->response.message.empty() ? "HTTP status " + std::to_string(download->response.status)
                                                 : download->response.message);
        nowState = State::None;
        co_return;
    }
    // Shared by the decode job and the cache write, so stopping the routine does not take the
    // bytes away from a job still running.
    auto bytes = std::make_shared<const std::string>(std::move(download->response.body));
    auto decode = StartOffFrame([bytes] { return DecodeBytes(*bytes); });
    while (!decode->ready())
        co_await drift::NextFrame();
    Decoded fresh = decode->take();
    if (!fresh.frames) {
        Info("More games: the creative of {} is not a picture: {}", info.PackageName, fresh.error);
        nowState = State::None;
        co_return;
    }
    // Shown before the cache write, so the picture does not wait for the disk.
    OnLoadImageComplete(std::move(*fresh.frames));
    if (!file) {
        Info("More games: the creative of {} is not cached: its package name is no file name",
             info.PackageName);
        co_return;
    }
    co_await SaveCreative(*file, bytes, info.PackageName, info.Version);
}

drift::Routine AppInfoItem::LoadVideo() {
    if (!videoPlayer || !config || nowState != State::None) {
        Info("More games: no video player or nothing to play");
        co_return;
    }
    nowState = State::Loading;
    const PromotionConfig info = *config;
    const std::optional<std::filesystem::path> file = PromoCache::VideoFile(info);
    std::error_code ec;
    if (file && std::filesystem::exists(*file, ec) && Version() == info.Version) {
        PrepareVideo(PromoCache::FileAddress(*file));
        // Watching only IsPrepared would hang on a file that cannot play, so an error ends the
        // wait too. OnVideoReady, not this routine, moves the state to Playing.
        while (!videoPlayer->IsPrepared() && videoPlayer->Error().empty())
            co_await drift::NextFrame();
        if (videoPlayer->IsPrepared()) co_return;
        // A cached video that does not play would hide the app for good: it goes, and the
        // video is fetched again.
        drift::Log::Warn("More games: the cached video of {} does not play ({}); downloading it again",
                         info.PackageName, videoPlayer->Error());
        std::filesystem::remove(*file, ec);
    }
    if (info.Creative.empty()) {
        Info("More games: {} has no creative", info.PackageName);
        co_return;
    }
    // The player is given the address itself; the separate download further down only fills the
    // cache.
    PrepareVideo(info.Creative);
    while (!videoPlayer->IsPrepared() && videoPlayer->Error().empty())
        co_await drift::NextFrame();
    if (!videoPlayer->IsPrepared()) {
        Info("More games: the video of {} does not play: {}", info.PackageName, videoPlayer->Error());
        nowState = State::None;
        co_return;
    }
    if (!file) {
        Info("More games: the creative of {} is not cached: its package name is no file name",
             info.PackageName);
        co_return;
    }
    auto download = StartDownload(info.Creative, kMaxVideoBytes);
    while (!download->done)
        co_await drift::NextFrame();
    download_ = 0;
    // The video has already been prepared from its address, so a failure here costs only the
    // cached copy and the state is not reset.
    if (!download->response.ok()) {
        Info("More games: the video of {} could not be downloaded for the cache: {}",
             info.PackageName, download->response.message);
        co_return;
    }
    co_await SaveCreative(*file, std::make_shared<const std::string>(std::move(download->response.body)),
                          info.PackageName, info.Version);
}

// The parameters are values, so the coroutine's frame owns them across the waits and a later
// change of config cannot alter them.
drift::Routine AppInfoItem::SaveCreative(std::filesystem::path file,
                                         std::shared_ptr<const std::string> bytes,
                                         std::string packageName, int version) {
    auto write = StartOffFrame([file, bytes] { return PromoCache::Write(file, *bytes); });
    while (!write->ready())
        co_await drift::NextFrame();
    // The version marks the file as current, so it is stored only once the file is in place.
    if (write->take())
        drift::Settings::Main().SetInt(VersionKey(packageName), version);
    else
        Info("More games: the creative of {} could not be cached", packageName);
}

void AppInfoItem::PrepareVideo(const std::string& source) {
    // A new Lifetime replaces that of any earlier preparation. OnDisable and LoadInfo drop it so
    // that the completion for an old source does not make the slot visible.
    prepareLife_ = std::make_unique<drift::Lifetime>();
    videoPlayer->SetSource(source);
    videoPlayer->Prepare({*prepareLife_, [this] { OnVideoReady(*videoPlayer); }});
}

void AppInfoItem::SetShown(bool shown) {
    SetActive(gAds, shown);
    if (Des) SetActive(Des, shown);
    SetActive(Name, shown);
    SetActive(Icon, shown);
    if (Icon) Icon->color = drift::Color::White();
}

void AppInfoItem::OnLoadImageComplete(drift::PictureFrames frames) {
    frames_ = std::move(frames);
    frame_ = 0;
    frameClock_ = 0;
    picture_.Set(frames_.frames.empty() ? nullptr : frames_.frames.front());
    // Icon refers to picture_ by name, so Update can change the frame through picture_ alone.
    if (Icon) Icon->sprite = picture_.name();
    SetShown(true);
    nowState = State::Playing;
    if (config)
        Info("More games: {} shows its {} ({} frames)", config->PackageName,
             drift::EnumName(config->Type), frames_.frames.size());
}

void AppInfoItem::OnVideoReady(drift::platform::IVideoPlayer& player) {
    SetActive(gAds, true);
    nowState = State::Playing;
    // LoadInfo turned autoplay off for the new app; it comes back on only now that the video is
    // ready.
    player.SetAutoplay(true);
    player.Play();
    if (Icon) Icon->sprite = player.Texture();
    SetShown(true);
    if (config) Info("More games: {} shows its video", config->PackageName);
}
