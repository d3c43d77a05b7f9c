#pragma once
// One slot of the more-games panel: an app's name, description and creative, and its store link
// on a tap. A creative is a picture or an animated GIF (decoded off the frame, cached under
// AppPromotion/Image) or a video (played looped and muted by the slot's video player, cached
// under AppPromotion/Video). A creative is downloaded again only when the server raises its
// version, stored per package under "TavrelPromoVersion_<package>".
//
// The slot moves None, Loading, Playing; LoadInfo puts it back to None. Its content shows only
// once the creative is ready.
#include "engine/core/Callback.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/gfx/Pictures.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/services/promo/PromotionData.h"
#include "platform/http/HttpClient.h"
#include "platform/video/VideoPlayer.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

class AppInfoItem : public drift::Behaviour {
public:
    enum class State { None = 0, Loading = 1, Playing = 2 };

    static constexpr const char* kVersionKeyPrefix = "TavrelPromoVersion_";
    // Largest creative downloaded: a picture or GIF, a video.
    static constexpr std::size_t kMaxPictureBytes = 4u << 20;
    static constexpr std::size_t kMaxVideoBytes = 16u << 20;

    drift::Ref<drift::GameObject> gAds; // the content, shown once a creative is ready
    drift::Ref<drift::Image> Icon;      // shows the creative
    drift::Ref<drift::Text> Name;
    drift::Ref<drift::Text> Des; // optional
    drift::Ref<drift::Button> btnOpen;
    std::optional<PromotionConfig> config;
    std::unique_ptr<drift::platform::IVideoPlayer> videoPlayer; // made in Awake when missing
    TypeMoreGamePanel typeMoreGamePanel = TypeMoreGamePanel::EndGame_SceneLevel;
    State nowState = State::None;

    // "TavrelPromoVersion_" and the config's package ("TavrelPromoVersion_" alone without one).
    std::string TavrelPromoVersionKey() const;
    // The version of the creative cached for the config's package (0 when none).
    int Version() const;
    void SetVersion(int version);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void LoadInfo(PromotionConfig info, TypeMoreGamePanel type);
    // Opens the store link (bound to the slot's button).
    void OnOpenButtonClick();
    // Starts loading the creative: only with a config, in state None, while active.
    void LoadData();
    void OnLoadImageComplete(drift::PictureFrames frames);
    void OnVideoReady(drift::platform::IVideoPlayer& player);

    // "{Url}&c={own package}&af_adset={panel kind}&af_ad={creative type}".
    static std::string StoreLink(const PromotionConfig& config, TypeMoreGamePanel type);
    static std::string VersionKey(const std::string& packageName);

private:
    struct Download {
        bool done = false;
        drift::platform::HttpResponse response;
    };
    drift::Routine LoadImage();
    drift::Routine LoadVideo();
    // Writes a downloaded creative to its cache file off the frame, then stores its version.
    drift::Routine SaveCreative(std::filesystem::path file,
                                std::shared_ptr<const std::string> bytes, std::string packageName,
                                int version);
    std::shared_ptr<Download> StartDownload(const std::string& url, std::size_t maxBytes);
    void CancelDownload();
    // Points the player at a source; an older source's prepare never reaches the slot.
    void PrepareVideo(const std::string& source);
    void ShowContent();
    void SetShown(bool shown);

    drift::LivePicture picture_;
    drift::PictureFrames frames_;
    std::size_t frame_ = 0;
    float frameClock_ = 0;
    drift::platform::IHttpClient::RequestId download_ = 0;
    std::unique_ptr<drift::Lifetime> prepareLife_;
};
