/*
 * Builds the character shop in code and runs it while it is open. Opening fills the tabs from the
 * shop table, dresses the preview in the equipped items and shows the hat tab; closing puts the
 * equipped items on the level's character. Tabs, cards and top buttons call back into the shop to
 * switch tabs, reload a list, change the previewed pet or show the coin notice. The pet methods
 * share currentPet and dictObjPets, a cache of previews by id in which no more than one is meant
 * to be active.
 */
#include "game/ui/shop/ShopCharacter.h"

#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/gfx/Animator.h"
#include "game/core/AmbientRest.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/DataTableLoader.h"
#include "game/data/PlayerDataManager.h"
#include "game/player/Character.h"
#include "game/player/CharacterAnimatorHashedKey.h"
#include "game/player/CharacterArt.h"
#include "game/player/FigureMotion.h"
#include "game/player/PetController.h"
#include "game/player/Player.h"
#include "game/player/SkinCharacterController.h"
#include "game/ui/UiSound.h"
#include "game/ui/UiWidgets.h"
#include "game/ui/shop/ShopLayout.h"

#include <algorithm>
#include <type_traits>

using namespace drift;

namespace {

// Null while there is no game manager. Callers then fall back to hat 0 and pet -1, or skip their
// work.
PlayerDataManager* PlayerData() {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

} // namespace

void ShopAnimationCharacter::Start() {
    PlayerDataManager* data = PlayerData();
    ChangeSkinAtShopAnim(data ? data->GetIdEquipSkin(TypeEquipment::HAT) : 0);
}

// The count rises on every call, even for the look already worn, so a repeated choice still
// registers as a fresh setup pose.
void ShopAnimationCharacter::ChangeSkinAtShopAnim(int idSkin) {
    skinName_ = std::string(PlayerSkinName(idSkin));
    ++setupPoses_;
    if (skinAnim) skinAnim->ChangeHat(idSkin);
}

// A table set on the shop wins over the game's own. Null means there is no data yet, and callers
// then leave the tabs as they are.
const DataShopSkin* ShopCharacter::Table() const {
    if (dataShopSkin) return dataShopSkin;
    PlayerDataManager* data = PlayerData();
    return data && data->Tables() ? &data->Tables()->shopSkin : nullptr;
}

// btnClose and listContents must be filled before this runs. A tab without its shop pointer still
// scrolls, but never updates the page dots.
void ShopCharacter::Awake() {
    UICanvasPopup::Awake();
    if (btnClose) btnClose->onClick.AddListener(this, &ShopCharacter::OnBackPressed);
    for (auto& tab : listContents)
        if (tab) tab->shop = this;
}

// The state is read before and after the base call, so the work hangs on a real change. Showing an
// open shop again keeps its tab and page, and hiding a closed one does not dress the level's
// character again.
void ShopCharacter::Show(bool _isShown, bool isHideMain) {
    const bool wasShown = isShow;
    UICanvas::Show(_isShown, isHideMain);
    if (!isShow) {
        DisableNotiNotEnoughtGold();
        if (wasShown) {
            DressLevelCharacter();
            Log::Info("Shop closed");
        }
        return;
    }
    if (wasShown) return;
    // Every tab is filled on opening: a tab left empty until one of its own cards reloads it
    // could never be used.
    if (const DataShopSkin* table = Table()) {
        // Filling comes before ActiveContentTab below, because each tab's Init sets the page count
        // that its Reset hands to the dots.
        Reload(0, table->listDataShopHats, true);
        Reload(1, table->listDataShopSkins, true);
        Reload(2, table->listDataShopPets, true);
        Reload(3, table->listDataShopSkills, true);
    }
    for (auto& top : listTabsTop)
        if (top) top->Init(this);
    if (skinCharacterController) skinCharacterController->Init();
    if (shopAnimChar) {
        PlayerDataManager* data = PlayerData();
        shopAnimChar->ChangeSkinAtShopAnim(data ? data->GetIdEquipSkin(TypeEquipment::HAT) : 0);
    }
    // Runs after the hat cards are filled, so the shop opens with no hat framed, whatever was
    // framed on the last visit.
    ReloadFrameTabHat();
    InitPet();
    ActiveContentTab(0);
    Log::Info("Shop opened");
}

void ShopCharacter::OnBackPressed() {
    UICanvas::OnBackPressed();
    UiSound::Button();
}

// The hat goes through the player, while the body skin and the pet are read again by the
// character's own Init calls. Without a level, a player or player data there is nobody to dress,
// and the call does nothing.
void ShopCharacter::DressLevelCharacter() {
    auto* gm = GameManager::Instance;
    LevelManager* level = gm ? gm->CurrentLevelManager() : nullptr;
    PlayerDataManager* data = PlayerData();
    if (!level || !level->player || !data) return;
    Player& player = *level->player;
    player.ChangeSkin(data->GetIdEquipSkin(TypeEquipment::HAT));
    if (auto* character = player.GetComponent<Character>()) {
        if (auto* skin = character->SkinCharacter()) skin->Init();
        character->InitPet();
    }
}

// Looks at each tab's own active flag, so the answer does not depend on whether the screen around
// it is active. Gives -1 when no tab is on.
int ShopCharacter::ActiveTabIndex() const {
    for (std::size_t i = 0; i < listContents.size(); ++i)
        if (listContents[i] && listContents[i]->gameObject().activeSelf())
            return static_cast<int>(i);
    return -1;
}

// Everything is switched off before the index is checked, so an index out of range, such as -1,
// leaves no tab open and no top button lit. A reopened tab starts again at its first page.
void ShopCharacter::ActiveContentTab(int idTab) {
    for (auto& tab : listContents)
        if (tab) tab->gameObject().SetActive(false);
    for (auto& top : listTabsTop)
        if (top) top->DisableTab();
    if (idTab < 0 || idTab >= static_cast<int>(listContents.size())) return;
    if (auto& tab = listContents[static_cast<std::size_t>(idTab)]) {
        tab->gameObject().SetActive(true);
        tab->Reset();
    }
    if (idTab < static_cast<int>(listTabsTop.size()))
        if (auto& top = listTabsTop[static_cast<std::size_t>(idTab)]) top->ActiveTab();
}

// Only the upper bound is checked, so callers must pass an index of 0 or more. With reset false
// the tab rebinds its cards but stays on the page the player is looking at.
void ShopCharacter::Reload(int tab, const std::vector<DataShop>& list, bool reset) {
    if (tab < static_cast<int>(listContents.size()))
        if (auto& content = listContents[static_cast<std::size_t>(tab)]) content->Init(list, reset);
}

void ShopCharacter::ReloadLayoutShopHat() {
    if (const DataShopSkin* table = Table()) Reload(0, table->listDataShopHats, false);
}
void ShopCharacter::ReloadLayoutShopSkin() {
    if (const DataShopSkin* table = Table()) Reload(1, table->listDataShopSkins, false);
}
void ShopCharacter::ReloadLayoutShopPet() {
    if (const DataShopSkin* table = Table()) Reload(2, table->listDataShopPets, false);
}
void ShopCharacter::ReloadLayoutShopSkill() {
    if (const DataShopSkin* table = Table()) Reload(3, table->listDataShopSkills, false);
}

// Hats are expected in the first content tab. If another kind of tab stands there, the cast gives
// null and no frame is touched.
void ShopCharacter::ReloadFrameTabHat() {
    const DataShopSkin* table = Table();
    if (!table || listContents.empty()) return;
    if (auto* hats = dynamic_cast<TabHat*>(listContents[0].get()))
        hats->RemoveAllSelectFrame(table->listDataShopHats);
}

// Each pet is created once and then reused; an entry whose object is gone is built again. The
// result is not activated here, so the caller must hide the other previews and show this one. Null
// means the pet has no template or there is nowhere to put it.
GameObject* ShopCharacter::PetPreview(int id) {
    if (auto it = dictObjPets.find(id); it != dictObjPets.end() && it->second)
        return it->second.get();
    const std::string path = CharacterArt::PetTemplate(id);
    if (path.empty() || !transPets || !Templates::Has(path)) return nullptr;
    GameObject* pet = Templates::Instantiate(path, transPets.get());
    if (!pet) return nullptr;
    // The preview stands in the middle of its box: its pet keeps to the ground at its feet.
    if (auto* controller = pet->GetComponent<PetController>())
        controller->ownerGround = {0, kPetGroundBelowCentre, 0};
    dictObjPets[id] = pet;
    return pet;
}

// Shows the pet being looked at, equipped or not. An id without a preview leaves the stage with no
// pet, since the old one is already hidden. Restarting the action routine gives the new pet its
// full first wait.
void ShopCharacter::ChangePet(int id) {
    for (auto& [petId, pet] : dictObjPets)
        if (pet) pet->SetActive(false);
    currentPet = PetPreview(id);
    if (currentPet) {
        currentPet->SetActive(true);
        if (auto* controller = currentPet->GetComponent<PetController>())
            controller->Init(previewCharacter.get());
    }
    MakePetDoActionRepeating();
}

// Goes back to the equipped pet, unlike ChangePet, and leaves the action routine as it was. The id
// -1 stands for no pet and leaves currentPet null.
void ShopCharacter::InitPet() {
    for (auto& [petId, pet] : dictObjPets)
        if (pet) pet->SetActive(false);
    currentPet = nullptr;
    PlayerDataManager* data = PlayerData();
    const int equipped = data ? data->GetIdEquipSkin(TypeEquipment::PET) : -1;
    if (equipped == -1) return;
    currentPet = PetPreview(equipped);
    if (!currentPet) return;
    currentPet->SetActive(true);
    if (auto* controller = currentPet->GetComponent<PetController>())
        controller->Init(previewCharacter.get());
}

// The running routine is stopped first; otherwise each change of pet would add another loop and
// the actions would come ever more often.
void ShopCharacter::MakePetDoActionRepeating() {
    if (petActions_) StopRoutine(petActions_);
    petActions_ = StartRoutine(PetActions());
}

// The first action comes after 10 seconds, then at 15, 20 and so on. The loop has no end of its
// own, and MakePetDoActionRepeating stops it before starting another. The pet is looked up at each
// action, so a change of currentPet needs no new routine. While resting, only the action is
// skipped and the waits go on.
Routine ShopCharacter::PetActions() {
    co_await Wait(kPetActionFirst);
    while (true) {
        if (!AmbientRest::Resting()) MakePetDoAction(); // a shop left alone keeps still
        co_await Wait(kPetActionEvery);
    }
}

void ShopCharacter::MakePetDoAction() {
    if (!currentPet) return;
    if (auto* controller = currentPet->GetComponent<PetController>())
        if (Animator* animator = controller->Animator())
            animator->SetTrigger(
                CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Action));
}

void ShopCharacter::SetupTabBottom(int currentTab, int countTab) {
    SetupTabDots(listObjTabBottom, currentTab, countTab);
}

// One notice serves all cards: it moves under the card that asked and is centred there, wherever
// it was before. The old timer must be killed first. With taps at 0 and 1 second, the first timer
// would hide the second notice at 1.6 seconds; restarted, it stays until 2.6.
void ShopCharacter::ActiveNotiNotEnoughtGold(ItemSkinShop& card) {
    if (!objNotEnoughtGold) return;
    objNotEnoughtGold->SetParent(&card.gameObject(), false);
    objNotEnoughtGold->transform().SetLocalPosition({0, 0, 0});
    objNotEnoughtGold->SetActive(true);
    objNotEnoughtGold->transform().SetAsLastSibling();
    // The notice goes by itself after a moment, as its close button does at once.
    noticeTimer_.Kill();
    noticeTimer_ = Tweens::DelayedCall(
        *this, kNoticeSeconds, [this] { DisableNotiNotEnoughtGold(); }, true);
    Log::Info("Shop: not enough coins for {} {}", EnumName(card.Type()), card.dataShop.idSkin);
}

// Called by the timer, by a tap on the notice and when the shop closes. Killing the timer keeps an
// early dismissal from being followed by a late second one.
void ShopCharacter::DisableNotiNotEnoughtGold() {
    noticeTimer_.Kill();
    if (objNotEnoughtGold) objNotEnoughtGold->SetActive(false);
}

void ShopCharacter::Celebrate() {
    if (!previewCharacter) return;
    if (auto* animator = previewCharacter->GetComponent<Animator>())
        animator->SetTrigger(
            CharacterAnimatorHashedKey::ToAnimatorHashedKey(CharacterAction::Victory));
}

// The layout.

namespace {

using namespace UiWidgets;

// The picture hangs from the card's top and the buttons stand on its bottom, so 360 - 262 - 86
// leaves a gap of 12 between them.
constexpr Vec2 kCardSize{320, 360};
constexpr float kPictureHeight = 262;
constexpr float kButtonsHeight = 86;
constexpr float kFaceWidth = 150;

// A button's face: what it shows, laid out for kFaceWidth and scaled down with a narrower button.
class ButtonFace : public Behaviour {
public:
    Ref<GameObject> face;
    // The width is measured every frame, after the updates, so the face follows a button resized
    // at run time. A button 75 wide scales its face by 0.5, while one 320 wide keeps it at 1, as
    // faces never grow.
    void LateUpdate() override {
        if (!face) return;
        const float width = UISize(gameObject()).x;
        const float k = std::min(1.0f, width / kFaceWidth);
        face->transform().SetLocalScale({k, k, 1});
    }
};

// A null label makes a button with a centred icon and no text, and its caption is ignored. With
// both, the icon covers -71 to -21 and the text box -26 to 74, which fits the face's 150. All
// buttons start hidden in the same place at full card width, so whoever shows several must also
// share out the strip.
Button* CardButton(GameObject* strip, const std::string& name, const std::string& background,
                   const std::string& iconArt, const std::string& caption, Text** label) {
    Button* button =
        MakeButton(strip, name, {{0.5f, 0.5f}, {0, 0}, {320, kButtonsHeight}}, background);
    button->GetComponent<Image>()->preserveAspect = false;
    GameObject* face =
        Widget("Face", &button->gameObject(), {{0.5f, 0.5f}, {0, 5}, {kFaceWidth, kButtonsHeight}});
    button->gameObject().AddComponent<ButtonFace>()->face = face;
    const bool hasText = label != nullptr;
    if (!iconArt.empty())
        AddImage(Widget("Icon", face, {{0.5f, 0.5f}, {hasText ? -46.0f : 0.0f, 0}, {50, 50}}),
                 iconArt);
    if (hasText) {
        const float x = iconArt.empty() ? 0.0f : 24.0f;
        const float w = iconArt.empty() ? kFaceWidth : kFaceWidth - 50;
        *label = Label(face, "Text", {{0.5f, 0.5f}, {x, 0}, {w, 70}}, caption, 32, kWhite);
        (*label)->wrap = false;
    }
    button->gameObject().SetActive(false);
    return button;
}

// Slots run left to right in two rows of three: slot 4 is column 1, row 1, so it sits at x 0, y
// -190. Steps of 340 and 380 leave 20 between cards both ways. Any slot past the second row would
// land on top of it, so a page must not hold more than six.
template <class Card> Card* MakeCard(GameObject& page, int slot) {
    const int column = slot % 3, row = slot / 3;
    GameObject* root =
        Widget("Card" + std::to_string(slot + 1), &page,
               {{0.5f, 0.5f}, {(column - 1) * 340.0f, row == 0 ? 190.0f : -190.0f}, kCardSize});
    auto* card = root->AddComponent<Card>();
    // Only hat cards have this member, so the check must be made at compile time. The frame is
    // created before the picture to lie behind it, and shows 15 at each side and 12 above and
    // below.
    if constexpr (std::is_same_v<Card, ItemHat>) {
        GameObject* frame =
            Widget("BackFrame", root, {{0.5f, 1}, {0, 12}, {350, kPictureHeight + 24}, {0.5f, 1}});
        AddImage(frame, "art/ui/card_frame.svg")->preserveAspect = false;
        frame->SetActive(false);
        card->backFrame = frame;
    }
    Button* picture =
        MakeButton(root, "Picture", {{0.5f, 1}, {0, 0}, {kCardSize.x, kPictureHeight}, {0.5f, 1}},
                   "art/ui/card.svg");
    card->imgBg = picture->GetComponent<Image>();
    card->imgBg->preserveAspect = false;
    card->btnView = picture;
    card->icon =
        AddImage(Widget("Icon", &picture->gameObject(), {{0.5f, 0.5f}, {0, 22}, {170, 170}}), "");
    card->txtName =
        Label(&picture->gameObject(), "Name", {{0.5f, 0}, {0, 34}, {290, 44}}, "", 30, kInk);

    GameObject* strip =
        Widget("Buttons", root, {{0.5f, 0}, {0, 0}, {kCardSize.x, kButtonsHeight}, {0.5f, 0}});
    // The spin and remove labels are not kept on the card. They are passed because a null label
    // would leave those buttons without a caption.
    Text* spin = nullptr;
    Text* coin = nullptr;
    Text* video = nullptr;
    Text* remove = nullptr;
    Text* use = nullptr;
    // Spin, coin, video, remove, use: code that picks a button by index depends on this order.
    card->listBtnBehavior = {
        CardButton(strip, "BtnSpin", "art/ui/button_spin.svg", "art/ui/spin.svg", "SPIN", &spin),
        CardButton(strip, "BtnCoin", "art/ui/button_primary.svg", "art/ui/coin.svg", "0", &coin),
        CardButton(strip, "BtnVideo", "art/ui/button_video.svg", "art/ui/video.svg", "0/0", &video),
        CardButton(strip, "BtnRemove", "art/ui/button_secondary.svg", "", "REMOVE", &remove),
        CardButton(strip, "BtnUse", "art/ui/button_primary.svg", "", "USE", &use)};
    card->txtCoin = coin;
    card->txtVideo = video;
    card->txtUse = use;
    return card;
}

// Builds a tab with its first pages ready and leaves it the means to make more. Each page is added
// to listPageItems and its cards to the tab's list in the same order, so a card's position gives
// its page and slot, which EnsureCards relies on when it continues the sequence.
template <class Tab, class Card>
Tab* MakeTab(GameObject* parent, const std::string& name, int pages) {
    GameObject* viewport = Stretched(name, parent);
    // The whole viewport takes drags, between the cards too.
    AddImage(viewport, "", Color::Clear(), true);
    GameObject* content = Stretched("Content", viewport);
    auto* scroll = viewport->AddComponent<ScrollSnap>();
    scroll->content = content->GetComponent<RectTransform>();
    // A page is a screen's width apart, so the next one never peeks in at the edge.
    scroll->pageWidth = 1080;
    auto* tab = viewport->AddComponent<Tab>();
    tab->rectTransParent = scroll->content;
    tab->scrollViewController = scroll;
    // Lets the shared tab code create cards of this tab's own type without knowing that type.
    tab->makeCard = [](GameObject& page, int slot) -> ItemSkinShop* {
        return MakeCard<Card>(page, slot);
    };
    for (int p = 0; p < pages; ++p) {
        GameObject* page = Stretched("Page" + std::to_string(p + 1), content);
        tab->listPageItems.push_back(page);
        for (int slot = 0; slot < TabEquipmentCharacter::kCardsPerPage; ++slot) {
            Card* card = MakeCard<Card>(*page, slot);
            if constexpr (std::is_same_v<Tab, TabHat>)
                tab->listItemHats.push_back(card);
            else
                tab->listItems.push_back(card);
        }
    }
    return tab;
}

} // namespace

// Children are created from back to front: glow, podium, figure, then pets. Anything added between
// them changes what covers what.
ShopCharacter* ShopCharacter::Build(GameObject& canvas) {
    auto* shop = ScreenRoot<ShopCharacter>(canvas, "ShopCharacter");
    GameObject* panel = ShopLayout::TitledPanel(*shop, "SHOP", shop->btnClose);

    // The preview: the character on a podium, glowing in its body's colour, its pet beside it.
    GameObject* stage = Widget("Preview", panel, {{0.5f, 1}, {0, -125}, {980, 480}, {0.5f, 1}});
    GameObject* glow = Widget("Glow", stage, {{0.5f, 0}, {0, 20}, {520, 440}, {0.5f, 0}});
    AddImage(glow, "art/ui/preview_light.svg")->preserveAspect = false;
    AddImage(Widget("Podium", stage, {{0.5f, 0}, {0, 10}, {560, 150}, {0.5f, 0}}),
             "art/ui/podium.svg");
    // Anchored at the stage's centre, as the pets are, so that the figure and its pet measure
    // their positions from the same point.
    GameObject* figure = Widget("Character", stage, {{0.5f, 0.5f}, {0, 10}, {380, 380}});
    // Body and hat share one rig, and FigureMotion is given that rig rather than the figure, so
    // whatever moves it carries both together.
    GameObject* rig = Stretched("Rig", figure);
    GameObject* body = Stretched("Body", rig);
    AddImage(body, "");
    GameObject* hatAnchor = Stretched("HatAnchor", rig);
    auto* skin = figure->AddComponent<SkinCharacterController>();
    skin->renderer = body;
    skin->hatParentPosition = hatAnchor;
    skin->meshFov = glow;
    auto* character = figure->AddComponent<Character>();
    character->skinCharacter = skin;
    character->speed = 400;
    // It faces into the screen, so its pet keeps to the front half of the stage.
    character->forward = {0, 1, 0};
    // Skin and character refer to each other, so this link has to wait until both exist.
    skin->character = character;
    // Celebrate looks for the animator on the character's own object, so the two components must
    // stay together.
    auto* animator = figure->AddComponent<Animator>();
    CharacterArt::BuildFigureAnimator(*animator);
    auto* motion = figure->AddComponent<FigureMotion>();
    motion->animator = animator;
    motion->visual = rig;
    // The same height as the figure's rectangle above; change both together.
    motion->height = 380;
    auto* anim = figure->AddComponent<ShopAnimationCharacter>();
    anim->skinAnim = skin;
    GameObject* pets = Stretched("Pets", stage);
    shop->skinCharacterController = skin;
    shop->shopAnimChar = anim;
    shop->previewCharacter = character;
    shop->transPets = pets;

    // The top tabs and their content tabs.
    GameObject* tabs = Widget("Tabs", panel, {{0.5f, 1}, {0, -622}, {980, 110}, {0.5f, 1}});
    GameObject* contents = Widget("Contents", panel, {{0.5f, 0}, {0, 100}, {1020, 740}, {0.5f, 0}});
    // The position here is the tab's index everywhere else: in the Reload calls, in the names
    // below and in each top button's type. Hats start with two pages; any tab gets more when its
    // table needs them.
    shop->listContents = {MakeTab<TabHat, ItemHat>(contents, "TabHat", 2),
                          MakeTab<TabContentSkin, ItemSkin>(contents, "TabContentSkin", 1),
                          MakeTab<TabContentPet, ItemPet>(contents, "TabContentPet", 1),
                          MakeTab<TabContentSkill, ItemSkill>(contents, "TabContentSkill", 1)};
    const char* names[] = {"HAT", "SKIN", "PET", "SKILL"};
    // The centres fall at -367.5, -122.5, 122.5 and 367.5, so the 235 wide buttons stand 10 apart
    // and take 970 of the strip's 980.
    for (int i = 0; i < 4; ++i) {
        Button* button =
            MakeButton(tabs, std::string("Tab") + names[i],
                       {{0.5f, 0.5f}, {(i - 1.5f) * 245, 0}, {235, 110}}, "art/ui/tab.svg");
        button->GetComponent<Image>()->preserveAspect = false;
        Label(&button->gameObject(), "Text", {{0.5f, 0.5f}, {0, 4}, {220, 80}}, names[i], 42,
              kWhite);
        auto* top = button->gameObject().AddComponent<TabTopShopCharacter>();
        top->type = i;
        top->btnTab = button;
        top->imgButton = button->GetComponent<Image>();
        // The active picture must come first: ActiveTab takes entry 0 and DisableTab entry 1.
        top->listSprStateTabs = {"art/ui/tab_active.svg", "art/ui/tab.svg"};
        shop->listTabsTop.push_back(top);
    }
    // Page dots under the cards.
    GameObject* dots = Widget("Dots", panel, {{0.5f, 0}, {0, 55}, {400, 50}});
    // Centres at -129, -43, 43 and 129 leave 14 between the dots.
    for (int i = 0; i < 4; ++i) {
        GameObject* dot = Widget("Dot" + std::to_string(i + 1), dots,
                                 {{0.5f, 0.5f}, {(i - 1.5f) * 86, 0}, {72, 36}});
        auto* element = dot->AddComponent<ElementTabBottom>();
        element->imgIcon = AddImage(dot, element->listSprTab[1]);
        shop->listObjTabBottom.push_back(element);
    }

    // Not enough coins: a notice laid on the card that asked.
    Button* notice =
        MakeButton(panel, "NotEnoughGold", {{0.5f, 0.5f}, {0, 0}, {310, 150}}, "art/ui/panel.svg");
    notice->GetComponent<Image>()->preserveAspect = false;
    AddImage(Widget("Coin", &notice->gameObject(), {{0.5f, 1}, {0, -38}, {56, 56}}),
             "art/ui/coin.svg");
    Label(&notice->gameObject(), "Text", {{0.5f, 0}, {0, 44}, {290, 70}}, "NOT ENOUGH COINS", 32,
          kInk);
    // The whole notice is a button, so a tap anywhere on it dismisses it. The panel is its parent
    // only until a card first asks for it.
    notice->onClick.AddListener(shop, &ShopCharacter::DisableNotiNotEnoughtGold);
    notice->gameObject().SetActive(false);
    shop->objNotEnoughtGold = &notice->gameObject();
    return shop;
}
