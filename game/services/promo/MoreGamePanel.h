#pragma once
// The more-games panel: a few of the maker's other apps from the promotion server, each in a
// slot (AppInfoItem) with its creative and store link. Apps installed on the device are left
// out and the others dealt to the slots at random, again every `timeToLoadPromo` seconds of real
// time while the panel is shown.
//
// The list is fetched once per process from the "promo_url" setting's server; an answer that
// reads as a promotion list is kept in the settings ("TavrelPromoJsonCache") for starts without
// a network. A failed request shows nothing and leaves the cache alone.
//
// The lobby opens it as a popup (Build, under the popups' canvas); another screen with room
// puts one inside its own layout with BuildInto.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"
#include "game/services/promo/AppInfoItem.h"
#include "game/services/promo/PromotionData.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/UiWidgets.h"

#include <optional>
#include <string>
#include <vector>

class MoreGamePanel : public UICanvasPopup {
public:
    static constexpr const char* kCacheKey = "TavrelPromoJsonCache";
    // The game's own package id, sent to the server and in the store links.
    static constexpr const char* kOwnPackage = "com.lumo.vantor.drift";
    static constexpr const char* kRequestPath = "/api/cross_promotion?PackageName={0}&Platform={1}";
    static constexpr std::size_t kMaxAnswerBytes = 512u << 10;
    static constexpr int kSlots = 3;

    std::vector<drift::Ref<AppInfoItem>> listGames; // display order
    // The parsed answer, shared by every panel for the life of the process.
    static std::optional<AppPromotion> data;
    std::string PromoteDefault; // the answer used when nothing is cached
    TypeMoreGamePanel type = TypeMoreGamePanel::EndGame_SceneLevel;
    float timeToLoadPromo = 20; // seconds of real time between reshuffles
    drift::Ref<drift::Text> txtEmpty; // shown while no slot shows an app
    drift::Ref<drift::Button> btnClose;

    std::string TavrelPromoJsonCache() const;
    void SetTavrelPromoJsonCache(const std::string& text);
    // The promotion request's address for a server's base address.
    static std::string RequestUrl(const std::string& baseAddress);

    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;

    void OnLoadAdData(const std::string& jsonData);
    void HandleData();
    void OnClickBtnClose();

    // The lobby's popup under a popups canvas: the panel's card on a dimmed background, closed by
    // it, by the close button or by Escape. Inactive until shown.
    static MoreGamePanel* Build(drift::GameObject& canvas);
    // A panel card placed inside another screen; it works while that screen is shown.
    static MoreGamePanel* BuildInto(drift::GameObject* parent, const UiWidgets::Place& place);

private:
    void Request();
    void UpdateEmptyText();
    float nextReshuffle_ = 0;
};
