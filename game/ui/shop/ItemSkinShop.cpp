/*
 * Runs one card of the character shop: it picks the buttons that fit the item's state, carries out
 * their taps and refreshes the preview. Init turns the item's data and the player's record into
 * visible buttons, and a tap goes through OnClickBtnBehaviour to a purchase, a claim, a video
 * request, or Use and Remove. The shared class handles payment and unlocking, then calls hooks
 * such as AfterCoinUnlock and AfterVideo, where the skin, hat, pet and skill cards update the
 * preview and the layout. Player data is looked up anew for each step, and the equipped state is
 * stored before the views are refreshed.
 */
#include "game/ui/shop/ItemSkinShop.h"

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/ads/WaitingRewardVideo.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"
#include "game/player/Player.h"
#include "game/player/SkinCharacterController.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"
#include "game/ui/shop/ShopCharacter.h"
#include "game/ui/shop/ShopRewards.h"

#include <fmt/format.h>

using namespace drift;

namespace {
constexpr float kButtonGap = 6;
} // namespace

Image* ItemSkinShop::ImgBg() {
    if (!imgBg) imgBg = GetComponent<Image>();
    return imgBg.get();
}

// The enum value is the index into listBtnBehavior. A value past the end of the list, or an empty
// slot, gives null, so callers check the result.
Button* ItemSkinShop::ButtonOf(TypeButtonBehavior behaviour) const {
    const auto i = static_cast<std::size_t>(behaviour);
    return i < listBtnBehavior.size() ? listBtnBehavior[i].get() : nullptr;
}

void ItemSkinShop::Awake() {
    if (btnView) btnView->onClick.AddListener(this, &ItemSkinShop::OnClickBtnView);
    for (std::size_t i = 0; i < listBtnBehavior.size(); ++i)
        if (Button* button = listBtnBehavior[i].get()) {
            // Each listener captures its own copy of the slot number, which is cast back to
            // TypeButtonBehavior on a tap. The list must therefore stay in the enum's order.
            const int behaviour = static_cast<int>(i);
            button->onClick.AddListener(*this,
                                        [this, behaviour] { OnClickBtnBehaviour(behaviour); });
        }
}

void ItemSkinShop::Start() {
    if (auto* ui = UiController::Main(); ui && !shopCharacter)
        shopCharacter = dynamic_cast<ShopCharacter*>(ui->ShopCharater.get());
}

// Looks the shop up on demand, so a tap or a hook also works when Start has not run or found no
// shop then. It can still return null, which is why callers test it.
ShopCharacter* ItemSkinShop::Shop() {
    if (!shopCharacter) Start();
    return shopCharacter.get();
}

PlayerDataManager* ItemSkinShop::Data() const {
    auto* gm = GameManager::Instance;
    return gm ? gm->GetPlayerDataManager() : nullptr;
}

bool ItemSkinShop::IsOwned() const {
    PlayerDataManager* data = Data();
    return data && data->GetUnlockSkin(Type(), Id());
}

bool ItemSkinShop::IsEquipped() const {
    PlayerDataManager* data = Data();
    return data && data->GetIdEquipSkin(Type()) == Id();
}

// Free means no unlock flag at all and not yet owned. Once claimed, the item stops being free, and
// the same USE button equips it instead.
bool ItemSkinShop::IsFree() const {
    return dataShop.typeUnlock == TypeUnlockSkin::NONE && !IsOwned();
}

void ItemSkinShop::ShowButton(TypeButtonBehavior behaviour) {
    if (Button* button = ButtonOf(behaviour)) button->gameObject().SetActive(true);
}

// The shared icon ignores whether the item is equipped; ItemHat overrides this to pick between two
// icons.
Sprite ItemSkinShop::IconSprite(bool) const {
    PlayerDataManager* data = Data();
    return data && data->dataTexture ? data->dataTexture->GetIcon(Type(), Id()) : Sprite{};
}

void ItemSkinShop::SetBackground(bool equipped) {
    PlayerDataManager* data = Data();
    const DataTexture* icons = data ? data->dataTexture : nullptr;
    Image* bg = ImgBg();
    if (!icons || !bg) return;
    // Sprite 1 is the equipped background and sprite 0 the plain one. If the list is too short,
    // the card keeps the background it has.
    const std::size_t sprite = equipped ? 1 : 0;
    if (sprite < icons->ListSprBgItemShops.size()) bg->sprite = icons->ListSprBgItemShops[sprite];
}

// Can run again on the same card, as the Remove methods do, so it first hides all buttons and
// resets the background before showing what fits now. Ownership is decided first, then free items,
// and only then the ways to pay.
void ItemSkinShop::Init(const DataShop& data) {
    dataShop = data;
    for (auto& button : listBtnBehavior)
        if (button) button->gameObject().SetActive(false);
    if (txtCoin) txtCoin->SetText(std::to_string(data.numberCoinUnlock));
    if (txtUse) txtUse->SetText(IsFree() ? "FREE" : "USE");
    PlayerDataManager* player = Data();
    const bool owned = IsOwned();
    // Equipped counts only together with owned, so a stored id alone never brings up the REMOVE
    // button.
    const bool equipped = owned && IsEquipped();
    if (icon) icon->sprite = IconSprite(equipped);
    if (txtName && player && player->dataTexture)
        txtName->SetText(player->dataTexture->GetName(Type(), Id()));
    SetBackground(false);

    if (owned) {
        if (equipped) {
            ShowButton(TypeButtonBehavior::REMOVE);
            SetBackground(true);
            OnInitEquipped();
        } else {
            ShowButton(TypeButtonBehavior::USE);
        }
    } else if (IsFree()) {
        ShowButton(TypeButtonBehavior::USE);
    } else {
        // The unlock ways are flags and are tested one by one: an item with both COIN and VIDEO
        // shows two buttons, which LayoutButtons then sets side by side.
        if (HasFlag(data.typeUnlock, TypeUnlockSkin::SPIN)) ShowButton(TypeButtonBehavior::SPIN);
        if (HasFlag(data.typeUnlock, TypeUnlockSkin::COIN))
            ShowButton(TypeButtonBehavior::UNLOCK_BY_COIN);
        if (HasFlag(data.typeUnlock, TypeUnlockSkin::VIDEO)) {
            ShowButton(TypeButtonBehavior::UNLOCK_BY_VIDEO);
            const int watched = player ? player->GetNumberWatchVideoSkin(Type(), Id()) : 0;
            if (txtVideo) txtVideo->SetText(fmt::format("{}/{}", watched, data.numberVideoUnlock));
        }
    }
    // Comes last, since the widths depend on which buttons were switched on above.
    LayoutButtons();
}

// Shares the strip's width equally among the visible buttons, with kButtonGap between them. For a
// strip 206 wide and two buttons, each gets (206 - 6) / 2 = 100, and their positions are -103 + 50
// = -53 and -53 + 106 = 53, measured from the strip's middle.
void ItemSkinShop::LayoutButtons() {
    std::vector<RectTransform*> shown;
    float width = 0;
    for (auto& button : listBtnBehavior)
        if (button && button->gameObject().activeSelf())
            if (auto* rect = button->GetComponent<RectTransform>()) shown.push_back(rect);
    // With no buttons the division below would be by zero.
    if (shown.empty()) return;
    // The width is read from the first button's parent, so all the buttons are expected to sit in
    // the same strip.
    if (auto* strip = shown.front()->gameObject().parent()) width = UISize(*strip).x;
    const float each = (width - kButtonGap * static_cast<float>(shown.size() - 1)) /
                       static_cast<float>(shown.size());
    for (std::size_t i = 0; i < shown.size(); ++i) {
        shown[i]->SetSize({each, shown[i]->sizeDelta.y});
        shown[i]->SetAnchoredPosition(
            {-width / 2 + each / 2 + static_cast<float>(i) * (each + kButtonGap), 0});
    }
}

void ItemSkinShop::OnClickBtnBehaviour(int idBehaviour) {
    UiSound::Button();
    switch (static_cast<TypeButtonBehavior>(idBehaviour)) {
    case TypeButtonBehavior::SPIN:
        // The shop is closed before the wheel opens.
        if (ShopCharacter* shop = Shop()) shop->OnBackPressed();
        if (auto* ui = UiController::Main()) ui->OpenLuckyWheel();
        break;
    case TypeButtonBehavior::UNLOCK_BY_COIN:
        UnlockByCoin();
        break;
    case TypeButtonBehavior::UNLOCK_BY_VIDEO:
        // An item that is owned already must not cost the player another video.
        if (IsOwned()) break;
        WaitingRewardVideo::Request(gameObject(), VideoPlacement(),
                                    {this, &ItemSkinShop::OnRewardedVideo});
        break;
    case TypeButtonBehavior::REMOVE:
        Log::Info("Shop: {} {} taken off", EnumName(Type()), Id());
        Remove();
        break;
    case TypeButtonBehavior::USE:
        // USE has two meanings: it claims a free item, or equips an owned one. An item that is
        // neither is left alone.
        if (IsFree()) {
            ClaimFree();
        } else if (IsOwned()) {
            Log::Info("Shop: {} {} equipped", EnumName(Type()), Id());
            Use();
        }
        break;
    // Init never shows this button; an equipped item gets REMOVE.
    case TypeButtonBehavior::EQUIPPED:
        break;
    }
}

void ItemSkinShop::UnlockByCoin() {
    auto* gm = GameManager::Instance;
    PlayerDataManager* data = Data();
    // A second tap on a card that has just been bought must not charge again.
    if (!gm || !data || IsOwned()) return;
    const int price = dataShop.numberCoinUnlock;
    // Having exactly the price is enough: with a price of 500, 499 coins bring up the notice and
    // 500 go on to the charge.
    if (gm->Profile().GetGold() < price) {
        if (ShopCharacter* shop = Shop()) shop->ActiveNotiNotEnoughtGold(*this);
        return;
    }
    // Charged first: an unlock only follows coins that were really taken.
    if (!gm->Profile().AddGold(-price, CoinSource())) return;
    data->SetUnlockSkin(Type(), Id());
    Log::Info("Shop: {} {} bought for {} coins", EnumName(Type()), Id(), price);
    ShopRewards::RaisePurchase(Type(), Id(), "coin", price);
    if (ShopCharacter* shop = Shop()) shop->Celebrate();
    AfterCoinUnlock();
}

// Unlocks without charging coins and ends in the same hook as a coin purchase. It does not store
// the item as equipped; that takes a further tap on USE.
void ItemSkinShop::ClaimFree() {
    PlayerDataManager* data = Data();
    if (!data) return;
    RewardEndGame reward;
    reward.Type = Type();
    reward.Id = Id();
    ShopRewards::ShowPrize(reward);
    data->SetUnlockSkin(Type(), Id());
    Log::Info("Shop: {} {} claimed free", EnumName(Type()), Id());
    if (ShopCharacter* shop = Shop()) shop->Celebrate();
    AfterCoinUnlock();
}

// Counts one rewarded video toward the item; the amount is ignored. Ownership is checked again
// because the item may have been unlocked while the video was playing. When the count cannot be
// added, nothing else happens.
void ItemSkinShop::OnRewardedVideo(int /*amount*/) {
    PlayerDataManager* data = Data();
    if (!data || IsOwned()) return;
    int watched = 0;
    if (!data->AddNumberWatchVideoSkin(Type(), Id(), &watched)) return;
    Log::Info("Shop: video {}/{} for {} {}", watched, dataShop.numberVideoUnlock, EnumName(Type()),
              Id());
    // With three videos required, counts 1 and 2 only refresh the card, and count 3 unlocks the
    // item. AfterVideo runs in either case.
    if (watched >= dataShop.numberVideoUnlock) {
        data->SetUnlockSkin(Type(), Id());
        ShopRewards::RaisePurchase(Type(), Id(), "video", dataShop.numberVideoUnlock);
        if (ShopCharacter* shop = Shop()) shop->Celebrate();
    }
    AfterVideo();
}

// The overrides call this first for the click sound, then show their own kind of preview.
void ItemSkinShop::OnClickBtnView() {
    UiSound::Button();
}

// Skins: the preview's body.

void ItemSkin::OnClickBtnView() {
    ItemSkinShop::OnClickBtnView();
    if (ShopCharacter* shop = Shop()) shop->Preview().ChangeSkin(TypeEquipment::SKIN, Id());
}

void ItemSkin::AfterCoinUnlock() {
    if (ShopCharacter* shop = Shop()) {
        shop->Preview().ChangeSkin(TypeEquipment::SKIN, Id());
        shop->ReloadLayoutShopSkin();
    }
}

void ItemSkin::Remove() {
    // The record gets -1 for no skin, while the preview is given 0 as the body to show.
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::SKIN, -1);
    if (ShopCharacter* shop = Shop()) shop->Preview().ChangeSkin(TypeEquipment::SKIN, 0);
    Init(dataShop);
}

void ItemSkin::Use() {
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::SKIN, Id());
    // Equipping needs the same refresh as buying: the preview wears the skin and the tab is
    // reloaded.
    AfterCoinUnlock();
}

// Hats: the character's look.

Sprite ItemHat::IconSprite(bool equipped) const {
    PlayerDataManager* data = Data();
    if (!data || !data->dataTexture) return {};
    return equipped ? data->dataTexture->GetIconHatEquipped(Id())
                    : data->dataTexture->GetIconHat(Id());
}

// Hats keep the plain background even when equipped; their icon shows the difference instead.
void ItemHat::SetBackground(bool) {
    ItemSkinShop::SetBackground(false);
}

// Laying out the equipped hat's card also dresses the player of the current level, if there is
// one, so Init has an effect outside the shop.
void ItemHat::OnInitEquipped() {
    auto* gm = GameManager::Instance;
    LevelManager* level = gm ? gm->CurrentLevelManager() : nullptr;
    if (level && level->player) level->player->ChangeSkin(Id());
}

// Shared by a view tap, a counted video and Use. The frame is switched on after ReloadFrameTabHat,
// so this card ends up framed whatever that call does to the tab's frames.
void ItemHat::View() {
    if (ShopCharacter* shop = Shop()) {
        shop->shopAnimChar->ChangeSkinAtShopAnim(Id());
        shop->ReloadFrameTabHat();
    }
    if (backFrame) backFrame->SetActive(true);
}

void ItemHat::OnClickBtnView() {
    ItemSkinShop::OnClickBtnView();
    View();
}

void ItemHat::AfterCoinUnlock() {
    if (ShopCharacter* shop = Shop()) {
        shop->Preview().ChangeSkin(TypeEquipment::HAT, Id());
        shop->ReloadLayoutShopHat();
    }
}

// Runs after each counted video, so the hat is tried on even while videos are still owed.
void ItemHat::AfterVideo() {
    View();
    if (ShopCharacter* shop = Shop()) shop->ReloadLayoutShopHat();
}

void ItemHat::Remove() {
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::HAT, -1);
    if (ShopCharacter* shop = Shop()) {
        shop->Preview().ChangeSkin(TypeEquipment::HAT, -1);
        shop->ReloadLayoutShopHat();
    }
}

void ItemHat::Use() {
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::HAT, Id());
    View();
    if (ShopCharacter* shop = Shop()) shop->ReloadLayoutShopHat();
}

// Pets: the pet beside the preview.

void ItemPet::OnClickBtnView() {
    ItemSkinShop::OnClickBtnView();
    if (ShopCharacter* shop = Shop()) shop->ChangePet(Id());
}

void ItemPet::AfterCoinUnlock() {
    if (ShopCharacter* shop = Shop()) {
        shop->ChangePet(Id());
        shop->ReloadLayoutShopPet();
    }
}

void ItemPet::Remove() {
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::PET, -1);
    // InitPet is given no id, so the cleared choice is stored before it is called.
    if (ShopCharacter* shop = Shop()) shop->InitPet();
    Init(dataShop);
}

void ItemPet::Use() {
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::PET, Id());
    AfterCoinUnlock();
}

// Skills: shown on their cards only; the preview has nothing to wear for them.

void ItemSkill::OnClickBtnView() {
    ItemSkinShop::OnClickBtnView();
    if (ShopCharacter* shop = Shop()) shop->Preview().ChangeSkin(TypeEquipment::SKILL, Id());
}

// Buying a skill does not change which one is equipped, so redrawing this card is enough.
void ItemSkill::AfterCoinUnlock() {
    Init(dataShop);
}

void ItemSkill::Remove() {
    // Taking a skill off leaves the first one, not none.
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::SKILL, 0);
    if (ShopCharacter* shop = Shop()) shop->Preview().ChangeSkin(TypeEquipment::SKILL, 0);
    Init(dataShop);
}

void ItemSkill::Use() {
    if (PlayerDataManager* data = Data()) data->SetIdEquipSkin(TypeEquipment::SKILL, Id());
    if (ShopCharacter* shop = Shop()) {
        shop->Preview().ChangeSkin(TypeEquipment::SKILL, Id());
        // Equipping affects two cards, the skill put on and the one it replaces, so the tab is
        // reloaded rather than this card alone.
        shop->ReloadLayoutShopSkill();
    }
}
