/*
 * Deals promoted apps from a server's JSON list to the panel's slots, and builds the widgets that
 * show them. Start picks where the list comes from: the static `data` an earlier panel filled, a
 * request, or the cached text. A list from any of them goes through HandleData, which filters a
 * copy and gives random entries to the slots. Update repeats that deal on a timer, while
 * LateUpdate keeps the empty text in step with creatives that finish loading in between. Slots
 * must be in listGames before Start, which hides them.
 */
#include "game/services/promo/MoreGamePanel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Settings.h"
#include "game/core/GameContext.h"
#include "game/services/promo/PackageUtils.h"
#include "game/ui/UiSound.h"
#include "platform/Services.h"

#include <fmt/format.h>

std::optional<AppPromotion> MoreGamePanel::data;

// Gives PromoteDefault when the key is not set. If that is empty too, OnLoadAdData returns at once
// and `data` stays as it was.
std::string MoreGamePanel::TavrelPromoJsonCache() const {
    return drift::Settings::Main().GetString(kCacheKey, PromoteDefault);
}

void MoreGamePanel::SetTavrelPromoJsonCache(const std::string& text) {
    drift::Settings::Main().SetString(kCacheKey, text);
}

std::string MoreGamePanel::RequestUrl(const std::string& baseAddress) {
    std::string base = baseAddress;
    // kRequestPath begins with a slash, so the base must not end in one: "host//" becomes "host",
    // then "host/api/...". The path's {0} is filled with kOwnPackage and {1} with 0.
    while (!base.empty() && base.back() == '/')
        base.pop_back();
    return base + fmt::format(kRequestPath, kOwnPackage, 0);
}

void MoreGamePanel::Awake() {
    UICanvasPopup::Awake();
    if (btnClose) btnClose->onClick.AddListener(this, &MoreGamePanel::OnClickBtnClose);
}

void MoreGamePanel::Start() {
    type = TypeMoreGamePanel::EndGame_SceneLevel;
    // Hidden until HandleData gives them an app, so a first list shorter than listGames leaves no
    // blank cards.
    for (auto& slot : listGames)
        if (slot) slot->gameObject().SetActive(false);
    if (data) {
        HandleData();
    } else {
        GameContext* context = GameContext::Current();
        if (context && context->services.network && context->services.network->IsReachable())
            Request();
        else
            OnLoadAdData(TavrelPromoJsonCache());
    }
    // Counted from now even if a request is still under way, so the first reshuffle may follow a
    // late answer by less than a full period.
    nextReshuffle_ = drift::Time::unscaledTime() + timeToLoadPromo;
    UpdateEmptyText();
}

// Needs a current GameContext, which Start checks before calling. A missing address, a failed
// response and an unreadable answer each end with a log line, leaving `data` and the cached text
// untouched.
void MoreGamePanel::Request() {
    auto& services = GameContext::Current()->services;
    const std::string base = services.settings.Get("promo_url");
    if (base.empty()) {
        drift::Log::Info("More games: no promotion server is set (promo_url)");
        return;
    }
    services.http->Get(
        {.url = RequestUrl(base), .maxBytes = kMaxAnswerBytes},
        {*this, [this](const drift::platform::HttpResponse& r) {
             if (!r.ok()) {
                 drift::Log::Info("More games: the promotion list could not be fetched: {}",
                                  r.message.empty() ? "HTTP status " + std::to_string(r.status)
                                                    : r.message);
                 return;
             }
             // Only an answer that reads as a list replaces the one kept for offline starts.
             std::string error;
             // The parsed list is dropped here: OnLoadAdData parses the text again from the
             // settings, so fresh and cached answers take the same path.
             if (!ParseAppPromotion(r.body, error)) {
                 drift::Log::Warn("More games: the promotion list is unreadable: {}", error);
                 return;
             }
             SetTavrelPromoJsonCache(r.body);
             OnLoadAdData(TavrelPromoJsonCache());
         }});
}

void MoreGamePanel::LateUpdate() {
    // After the slots' routines, which show the creatives.
    UpdateEmptyText();
}

void MoreGamePanel::Update() {
    // Zero or less turns reshuffling off. It also guards the loop below, which would never pass
    // `now` with such a step.
    if (timeToLoadPromo <= 0) return;
    const float now = drift::Time::unscaledTime();
    if (now < nextReshuffle_) return;
    // Missed periods are skipped, not made up. With a period of 20 and the next deal due at 40, an
    // Update at 95 steps through 60 and 80 to 100 and deals once.
    while (nextReshuffle_ <= now)
        nextReshuffle_ += timeToLoadPromo;
    if (gameObject().activeInHierarchy()) HandleData();
}

void MoreGamePanel::OnLoadAdData(const std::string& jsonData) {
    if (jsonData.empty()) return;
    std::string error;
    auto parsed = ParseAppPromotion(jsonData, error);
    if (!parsed) {
        drift::Log::Warn("More games: the promotion list is unreadable: {}", error);
        return;
    }
    // Replaced only after a successful parse, so bad text cannot wipe a good list. Being static,
    // it also spares panels started later a request.
    data = std::move(*parsed);
    HandleData();
}

// Works on a copy because dealing empties the list, and `data` must stay whole for the next
// reshuffle. When apps run out before slots, the remaining slots are left as they were.
void MoreGamePanel::HandleData() {
    if (!data || data->App.empty()) return;
    std::vector<PromotionConfig> list = data->App;
    // Runs from the back so that erasing shifts only entries already checked. The test comes
    // before the decrement, so the unsigned index stops at 0 and an empty list is skipped.
    for (std::size_t i = list.size(); i-- > 0;)
        if (PackageUtils::CheckInstalled(list[i].PackageName)) list.erase(list.begin() + i);
    for (auto& slot : listGames) {
        if (list.empty()) break;
        if (!slot) continue;
        const int pick = drift::Random::Range(0, static_cast<int>(list.size()));
        PromotionConfig entry = std::move(list[pick]);
        // Taken out once dealt, so one entry cannot land in two slots of the same deal.
        list.erase(list.begin() + pick);
        // Given its app before it shows, so showing loads the new creative, not the old one.
        slot->LoadInfo(std::move(entry), type);
        slot->gameObject().SetActive(true);
    }
    UpdateEmptyText();
}

// A slot counts only when it is active on screen and its content is on. While the creatives are
// still loading, the empty text therefore stays up.
void MoreGamePanel::UpdateEmptyText() {
    if (!txtEmpty) return;
    bool any = false;
    for (auto& slot : listGames)
        any = any || (slot && slot->gameObject().activeInHierarchy() && slot->gAds &&
                      slot->gAds->activeSelf());
    // Text and content should be in opposite states, so equal flags mean the text is out of date.
    // SetActive is then called only on a change, not every frame.
    if (txtEmpty->gameObject().activeSelf() == any) txtEmpty->gameObject().SetActive(!any);
}

void MoreGamePanel::OnClickBtnClose() {
    Show(false, true);
    UiSound::Button();
}

namespace {

using drift::GameObject;
using drift::Vec2;
using namespace UiWidgets;

// One slot: its content (the card, the creative, the texts and a "GET" mark) is the button.
AppInfoItem* BuildSlot(GameObject* card, int index, Vec2 size, float top) {
    GameObject* slotObject = Widget("Slot" + std::to_string(index + 1), card,
                                    {{0.5f, 1}, {0, top}, size, {0.5f, 1}});
    auto* slot = slotObject->AddComponent<AppInfoItem>();
    // The content is a child of the slot's object, so hiding it leaves the slot itself active and
    // able to load.
    GameObject* content = Stretched("Content", slotObject);
    auto* background = AddImage(content, "art/ui/card.svg", kWhite, true);
    background->preserveAspect = false;
    auto* open = content->AddComponent<drift::Button>();
    open->targetGraphic = background;
    // For the popup's 880 by 363 slot, the picture is 313 high and 376 wide, the texts start at
    // 434 and are 416 wide.
    const float picture = size.y - 50;
    auto* icon = AddImage(Widget("Creative", content, {{0, 0.5f}, {28, 0}, {picture * 1.2f, picture}, {0, 0.5f}}), "");
    const float textLeft = 28 + picture * 1.2f + 30, textWidth = size.x - textLeft - 30;
    auto* name = Label(content, "Name", {{0, 1}, {textLeft, -28}, {textWidth, 76}, {0, 1}}, "", 50, kInk);
    name->alignment = drift::TextAnchor::MiddleLeft;
    name->wrap = false;
    auto* des = Label(content, "Description", {{0, 1}, {textLeft, -110}, {textWidth, size.y - 220}, {0, 1}}, "", 34, kInk);
    des->alignment = drift::TextAnchor::UpperLeft;
    des->bold = false;
    GameObject* get = Widget("Get", content, {{1, 0}, {-28, 26}, {190, 72}, {1, 0}});
    AddImage(get, "art/ui/button_primary.svg")->preserveAspect = false;
    Label(get, "Text", {{0.5f, 0.5f}, {0, 4}, {180, 60}}, "GET", 40, kWhite);
    slot->gAds = content;
    slot->Icon = icon;
    slot->Name = name;
    slot->Des = des;
    slot->btnOpen = open;
    content->SetActive(false);
    return slot;
}

void BuildCard(MoreGamePanel& panel, GameObject* card, Vec2 size) {
    AddImage(card, "art/ui/panel.svg", kWhite, true)->preserveAspect = false;
    Label(card, "Title", {{0.5f, 1}, {0, -90}, {size.x - 200, 110}}, "MORE GAMES", 70, kInk);
    panel.txtEmpty = Label(card, "Empty", {{0.5f, 0.5f}, {0, 0}, {size.x - 120, 200}},
                           "No games to show right now", 46, kInk);
    const float top = 190, gap = 30;
    // Takes off 190 for the title, 60 at the bottom and the gaps between slots. A height of 1400
    // leaves 1090, about 363 per slot, with tops at -190, -583 and -977. A card of 310 or less
    // leaves the slots no height.
    const float slotHeight = (size.y - top - 60 - gap * (MoreGamePanel::kSlots - 1)) / MoreGamePanel::kSlots;
    for (int i = 0; i < MoreGamePanel::kSlots; ++i)
        panel.listGames.push_back(
            BuildSlot(card, i, {size.x - 80, slotHeight}, -top - i * (slotHeight + gap)));
}

} // namespace

MoreGamePanel* MoreGamePanel::Build(GameObject& canvas) {
    auto* panel = ScreenRoot<MoreGamePanel>(canvas, "MoreGamePanel");
    GameObject* root = &panel->gameObject();
    panel->btnBG = drift::CreateDimmedBackground(*root, 0.65f, "BG");
    const Vec2 size{960, 1400};
    GameObject* card = Widget("Card", root, {{0.5f, 0.5f}, {0, 60}, size});
    BuildCard(*panel, card, size);
    panel->btnClose = MakeButton(card, "BtnClose", {{1, 1}, {-70, -70}, {110, 110}}, "art/ui/close.svg");
    return panel;
}

MoreGamePanel* MoreGamePanel::BuildInto(GameObject* parent, const Place& place) {
    GameObject* card = Widget("MoreGamePanel", parent, place);
    // Built inactive, so the panel and its slots wake with their parts in place (a slot binds
    // its button when it wakes), even when the parent screen is already shown.
    card->SetActive(false);
    auto* panel = card->AddComponent<MoreGamePanel>();
    panel->isAutoSetSortingLayer = false;
    BuildCard(*panel, card, place.size);
    card->SetActive(true);
    return panel;
}
