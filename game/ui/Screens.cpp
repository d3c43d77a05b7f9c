#include "game/ui/Screens.h"

#include "engine/core/Engine.h"
#include "engine/core/Templates.h"
#include "engine/core/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/LoadingCover.h"
#include "game/ui/PopupDialogCanvas.h"
#include "game/ui/UIPopUpTop.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"
#include "game/ui/WaitingCanvas.h"

#include <string>

using namespace drift;

namespace {

// The palette of the art.
constexpr Color kInk = Color::Hex(0x2D3047);
constexpr Color kCream = Color::Hex(0xFFF4DE);
constexpr Color kGold = Color::Hex(0xFFC93C);
constexpr Color kWhite = Color::White();

// Anchors given as one point of the parent (0..1), the widget's pivot at that point.
struct Place {
    Vec2 anchor{0.5f, 0.5f};
    Vec2 position{};
    Vec2 size{100, 100};
    Vec2 pivot{0.5f, 0.5f};
};

GameObject* Widget(const std::string& name, GameObject* parent, const Place& place) {
    GameObject* object = GameObject::Create(name, parent);
    auto* rect = object->AddComponent<RectTransform>();
    rect->SetAnchors(place.anchor, place.anchor);
    rect->pivot = place.pivot;
    rect->SetSize(place.size);
    rect->SetAnchoredPosition(place.position);
    return object;
}

GameObject* Stretched(const std::string& name, GameObject* parent) {
    GameObject* object = GameObject::Create(name, parent);
    object->AddComponent<RectTransform>()->StretchToParent();
    return object;
}

Image* AddImage(GameObject* object, const std::string& sprite, Color color = kWhite,
                bool takesTaps = false) {
    auto* image = object->AddComponent<Image>();
    image->sprite = sprite;
    image->color = color;
    image->preserveAspect = true;
    image->raycastTarget = takesTaps;
    return image;
}

Text* AddText(GameObject* object, const std::string& text, float size, Color color = kWhite,
              bool bold = true) {
    auto* label = object->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->bold = bold;
    label->raycastTarget = false;
    return label;
}

Text* Label(GameObject* parent, const std::string& name, const Place& place,
            const std::string& text, float size, Color color = kWhite) {
    return AddText(Widget(name, parent, place), text, size, color);
}

Button* MakeButton(GameObject* parent, const std::string& name, const Place& place,
                   const std::string& background) {
    GameObject* object = Widget(name, parent, place);
    auto* image = AddImage(object, background, kWhite, true);
    auto* button = object->AddComponent<Button>();
    button->targetGraphic = image;
    return button;
}

// A round icon button with its caption under it.
Button* IconButton(GameObject* parent, const std::string& name, Vec2 anchor, Vec2 position,
                   const std::string& icon, const std::string& caption) {
    Button* button =
        MakeButton(parent, name, {anchor, position, {170, 172}}, "art/ui/button_round.svg");
    AddImage(Widget("Icon", &button->gameObject(), {{0.5f, 0.5f}, {0, 8}, {104, 104}}), icon);
    Label(&button->gameObject(), "Caption", {{0.5f, 0}, {0, -34}, {240, 56}}, caption, 40, kWhite)
        ->gameObject();
    return button;
}

GameObject* RootCanvas(const std::string& name, int order) {
    GameObject* object = GameObject::Create(name);
    object->AddComponent<RectTransform>()->StretchToParent();
    object->AddComponent<Canvas>()->sortingOrder = order;
    return object;
}

// The three key slots of a strip, left to right.
std::vector<Ref<Image>> KeySlots(GameObject* strip, float slot, float spacing) {
    std::vector<Ref<Image>> slots;
    for (int i = 0; i < 3; ++i) {
        GameObject* key = Widget("Key" + std::to_string(i + 1), strip,
                                 {{0.5f, 0.5f}, {(i - 1) * spacing, 0}, {slot, slot}});
        slots.push_back(AddImage(key, "art/ui/key_slot.svg"));
    }
    return slots;
}

// Decorations of the lobby: they bob or turn forever and ignore the game's time scale.
class UiLoopMotion : public Behaviour {
public:
    enum class Kind { Bob, Pulse, Spin };
    Kind kind = Kind::Bob;
    float amount = 18;
    float period = 1.2f;

    void OnEnable() override {
        Tweens::Kill(gameObject(), true);
        Transform& t = transform();
        if (kind == Kind::Spin) return;
        Tween tween = kind == Kind::Bob
                          ? Tweens::LocalMove(t, t.localPosition() + Vec3(0, amount, 0), period / 2)
                          : Tweens::Scale(t, t.localScale() * (1 + amount), period / 2);
        tween.SetEase(Ease::InOutQuad).SetLoops(-1, LoopType::Yoyo).SetUpdate(true);
    }
    void Update() override {
        if (kind != Kind::Spin) return;
        Vec3 e = transform().localEulerAngles();
        e.z -= amount * Time::unscaledDeltaTime();
        transform().SetLocalEulerAngles(e);
    }
};

// The pressed look of a full-screen button, shown on a graphic of its own: a full-screen
// button cannot shrink without the whole screen moving.
class UiPressTint : public Behaviour {
public:
    Ref<Button> button;
    Ref<Graphic> graphic;
    Color normal = Color::White();

    void LateUpdate() override {
        if (!button || !graphic) return;
        const Color tint = button->currentTint();
        graphic->color = {normal.r * tint.r, normal.g * tint.g, normal.b * tint.b, normal.a};
    }
};

void AddMotion(GameObject* object, UiLoopMotion::Kind kind, float amount, float period) {
    auto* motion = object->AddComponent<UiLoopMotion>();
    motion->kind = kind;
    motion->amount = amount;
    motion->period = period;
}

void BuildBackdrop() {
    GameObject* backdrop = RootCanvas("Backdrop", Screens::kBackdropOrder);
    AddImage(Stretched("LobbyBackground", backdrop), "art/ui/lobby_background.svg")
        ->preserveAspect = false;
}

UiMainLobby* BuildLobby(GameObject* canvas) {
    GameObject* root = Stretched("UiMainLobby", canvas);
    root->SetActive(false);
    auto* lobby = root->AddComponent<UiMainLobby>();

    // The play area covers the screen behind the other buttons, the level included: tapping
    // the board starts it. Its pressed look shows on the call to play under the board.
    GameObject* area = Stretched("PlayArea", root);
    auto* areaImage = AddImage(area, "", Color::Clear(), true);
    areaImage->preserveAspect = false;
    auto* play = area->AddComponent<Button>();
    play->targetGraphic = areaImage;
    play->pressedScale = 1;
    GameObject* call = Widget("TapToPlay", area, {{0.5f, 0}, {0, 150}, {640, 120}});
    auto* tint = area->AddComponent<UiPressTint>();
    tint->button = play;
    tint->graphic = AddText(call, "TAP TO PLAY", 68, kWhite);
    AddMotion(call, UiLoopMotion::Kind::Pulse, 0.06f, 1.1f);
    lobby->btnHide = play;

    lobby->btnLuckySpin =
        IconButton(root, "BtnLuckySpin", {0, 1}, {130, -400}, "art/ui/spin.svg", "SPIN");
    lobby->btnSkin =
        IconButton(root, "BtnSkin", {0, 1}, {130, -640}, "art/ui/shop_bag.svg", "SHOP");
    lobby->btnSetting =
        IconButton(root, "BtnSetting", {1, 1}, {-130, -400}, "art/ui/gear.svg", "SETTINGS");
    lobby->btnGift = IconButton(root, "BtnGift", {1, 1}, {-130, -640}, "art/ui/gift.svg", "GIFT");
    // The gift is paid by a video: a small video badge on its corner.
    AddImage(Widget("VideoBadge", &lobby->btnGift->gameObject(), {{1, 0}, {-6, 40}, {74, 74}}),
             "art/ui/video.svg");

    // Play arrows on both sides of the call point at it.
    GameObject* left = Widget("AnimationLeft", area, {{0.5f, 0}, {-420, 150}, {110, 110}});
    AddImage(left, "art/ui/play.svg");
    AddMotion(left, UiLoopMotion::Kind::Bob, 14, 0.9f);
    GameObject* right = Widget("AnimationRight", area, {{0.5f, 0}, {420, 150}, {110, 110}});
    AddImage(right, "art/ui/play.svg");
    right->transform().SetLocalScale({-1, 1, 1});
    AddMotion(right, UiLoopMotion::Kind::Bob, 14, 0.9f);
    lobby->AnimationLeft = left;
    lobby->AnimationRight = right;

    // The key strip: three slots on a panel under the top bar, clear of the board.
    GameObject* strip = Widget("KeyStrip", root, {{0.5f, 1}, {0, -250}, {400, 130}});
    AddImage(strip, "art/ui/panel.svg", Color{1, 1, 1, 0.92f})->preserveAspect = false;
    lobby->listImgKeys = KeySlots(strip, 100, 120);
    return lobby;
}

UiTop* BuildTopBar(GameObject* canvas) {
    GameObject* root = Stretched("UiTop", canvas);
    root->SetActive(false);
    auto* top = root->AddComponent<UiTop>();

    // One row along the top edge, left to right: coins, the level label, the slot the key strip
    // slides into, the level selector.
    GameObject* coins = Widget("Coins", root, {{0, 1}, {24, -40}, {300, 116}, {0, 1}});
    AddImage(coins, "art/ui/panel.svg")->preserveAspect = false;
    GameObject* coinIcon = Widget("IconCoin", coins, {{0, 0.5f}, {56, 0}, {92, 92}});
    AddImage(coinIcon, "art/ui/coin.svg");
    top->transCoin = coinIcon;
    top->txtGold = Label(coins, "TxtGold", {{0, 0.5f}, {200, 0}, {196, 100}}, "0", 58, kInk);
    top->coinGameObject = coins;

    GameObject* frame = Widget("LevelFrame", root, {{0, 1}, {340, -40}, {320, 116}, {0, 1}});
    AddImage(frame, "art/ui/button_secondary.svg")->preserveAspect = false;
    top->textLevel =
        Label(frame, "TextLevel", {{0.5f, 0.5f}, {0, 4}, {300, 100}}, "LEVEL 1", 54, kWhite);
    top->textLevel->wrap = false;

    // The level selector at the top right.
    top->btnSelectLevel =
        MakeButton(root, "BtnSelectLevel", {{1, 1}, {-30, -40}, {120, 122}, {1, 1}},
                   "art/ui/button_round.svg");
    // Its icon: a two-by-two grid of level tiles.
    for (int i = 0; i < 4; ++i) {
        GameObject* tile =
            Widget("Tile" + std::to_string(i + 1), &top->btnSelectLevel->gameObject(),
                   {{0.5f, 0.5f}, {(i % 2 ? 17.0f : -17.0f), (i < 2 ? 23.0f : -11.0f)}, {28, 28}});
        AddImage(tile, "", kCream)->preserveAspect = false;
    }

    // The settings of the top bar: the lobby has its own button, so this one starts hidden.
    top->btnSetting = MakeButton(root, "BtnSetting", {{1, 1}, {-180, -40}, {120, 122}, {1, 1}},
                                 "art/ui/button_round.svg");
    AddImage(Widget("Icon", &top->btnSetting->gameObject(), {{0.5f, 0.5f}, {0, 6}, {78, 78}}),
             "art/ui/gear.svg");
    top->btnSetting->gameObject().SetActive(false);

    // The key strip slides down from above the screen into its slot when a key arrives.
    GameObject* keys =
        Widget("ObjKey", root, {{1, 1}, {-170, UiTop::kKeyStripHidden}, {236, 100}, {1, 1}});
    AddImage(keys, "art/ui/panel.svg")->preserveAspect = false;
    top->listImgKeys = KeySlots(keys, 62, 70);
    top->objKey = keys->GetComponent<RectTransform>();
    return top;
}

GameObject* BuildLoadingCover() {
    GameObject* canvas = RootCanvas("LoadingCanvas", Screens::kLoadingOrder);
    GameObject* cover = Stretched("Loading", canvas);
    // The cover swallows taps while a level loads.
    AddImage(cover, "art/ui/loading_cover.svg", kWhite, true)->preserveAspect = false;
    // The bar runs over the track drawn in the cover.
    GameObject* bar = Widget("Bar", cover, {{0.5f, 0}, {0, 392}, {688, 44}});
    auto* fill = AddImage(bar, "", kGold);
    fill->preserveAspect = false;
    fill->type = ImageType::Filled;
    fill->fillAmount = 0;
    fill->FillTo(1, 0.9f).SetEase(Ease::InOutQuad).SetLoops(-1).SetUpdate(true);
    Label(cover, "TextLoading", {{0.5f, 0}, {0, 300}, {800, 90}}, "LOADING...", 60, kWhite);
    cover->AddComponent<LoadingCover>();
    return cover;
}

void BuildWaitingCanvas(GameObject& root) {
    root.AddComponent<RectTransform>()->StretchToParent();
    root.AddComponent<Canvas>()->sortingOrder = Screens::kWaitingOrder;
    // Taps on the dim do nothing: the overlay closes when the wait is over.
    Button* dim = CreateDimmedBackground(root, 0.6f, "Dim");
    dim->pressedScale = 1;
    GameObject* spinner = Widget("Spinner", &root, {{0.5f, 0.5f}, {0, 60}, {180, 180}});
    AddImage(spinner, "art/ui/coin.svg");
    AddMotion(spinner, UiLoopMotion::Kind::Spin, 240, 1);
    auto* waiting = root.AddComponent<WaitingCanvas>();
    waiting->text = Label(&root, "Text", {{0.5f, 0.5f}, {0, -110}, {900, 100}}, "", 56, kWhite);
}

void BuildDialogCanvas(GameObject& root) {
    root.AddComponent<RectTransform>()->StretchToParent();
    root.AddComponent<Canvas>()->sortingOrder = Screens::kDialogOrder;
    root.AddComponent<UIPopUpTop>();
    Button* dim = CreateDimmedBackground(root, 0.65f, "Dim");
    GameObject* panel = Widget("Panel", &root, {{0.5f, 0.5f}, {0, 0}, {760, 520}});
    AddImage(panel, "art/ui/panel.svg", kWhite, true)->preserveAspect = false;
    auto* dialog = root.AddComponent<PopupDialogCanvas>();
    dialog->text = Label(panel, "Text", {{0.5f, 0.5f}, {0, 70}, {680, 220}}, "", 72, kInk);
    Button* close = MakeButton(panel, "BtnClose", {{0.5f, 0}, {0, 110}, {340, 128}},
                               "art/ui/button_primary.svg");
    Label(&close->gameObject(), "Text", {{0.5f, 0.5f}, {0, 8}, {320, 100}}, "OK", 64, kWhite);
    dialog->btnClose = close;
    // Tapping outside the panel closes the dialog as well.
    dim->onClick.AddListener([dialog] { dialog->Hide(); });
}

} // namespace

namespace Screens {

void RegisterTemplates() {
    Templates::Register(WaitingCanvas::kTemplate, BuildWaitingCanvas);
    Templates::Register(PopupDialogCanvas::kTemplate, BuildDialogCanvas);
}

UiController* BuildMainScreens() {
    RegisterTemplates();
    BuildBackdrop();

    GameObject* screens = RootCanvas("ScreensCanvas", kScreensOrder);
    UiMainLobby* lobby = BuildLobby(screens);
    GameObject* topCanvas = RootCanvas("TopCanvas", kTopBarOrder);
    UiTop* top = BuildTopBar(topCanvas);
    // Later popups go here, above the top bar.
    RootCanvas("PopupsCanvas", kPopupsOrder)->AddComponent<UIPopUpTop>();
    GameObject* loading = BuildLoadingCover();

    GameObject* controllerObject = GameObject::Create("UiController");
    auto* ui = controllerObject->AddComponent<UiController>();
    ui->UiMainLobby = lobby;
    ui->UiTop = top;
    ui->Loading = loading;
    return ui;
}

} // namespace Screens
