#pragma once
// The shop's item cards, one class per kind of item. A card shows its item's icon, price and
// video progress, and the actions its state allows: a locked item offers the wheel (SPIN), coins
// and videos as its row's unlock flags say (and claiming it when the row asks for nothing: a
// free item); an owned item offers USE, or REMOVE when it is the equipped one. The kinds differ
// in their icon, background, where their coins go, their video placement and what the preview
// does after each action; ItemSkinShop holds the rest.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "game/core/Types.h"
#include "game/data/DataTables.h"

#include <string>
#include <vector>

class PlayerDataManager;
class ShopCharacter;

// The card's action buttons, by index in listBtnBehavior. No card uses EQUIPPED.
enum class TypeButtonBehavior {
    SPIN = 0,
    UNLOCK_BY_COIN = 1,
    UNLOCK_BY_VIDEO = 2,
    REMOVE = 3,
    USE = 4,
    EQUIPPED = 5
};
constexpr int kCardButtonCount = 5;

class ItemSkinShop : public drift::Behaviour {
public:
    drift::Ref<drift::Image> icon;
    drift::Ref<drift::Image> imgBg; // looked up on the card itself when not set
    drift::Ref<drift::Button> btnView;
    std::vector<drift::Ref<drift::Button>> listBtnBehavior; // SPIN .. USE, in that order
    drift::Ref<drift::Text> txtVideo;                       // "watched/needed"
    drift::Ref<drift::Text> txtCoin;                        // the price
    drift::Ref<drift::Text> txtName;                        // the item's name under its picture
    drift::Ref<drift::Text> txtUse;                         // "USE", or "FREE" on an item to claim
    DataShop dataShop;
    drift::Ref<ShopCharacter> shopCharacter;

    // The kind of item the card sells.
    virtual TypeEquipment Type() const = 0;

    drift::Image* ImgBg();
    drift::Button* ButtonOf(TypeButtonBehavior behaviour) const;

    void Awake() override;
    void Start() override;

    // Shows the row's item in its current state (read from the player data every time).
    virtual void Init(const DataShop& data);
    // The preview shows this item.
    virtual void OnClickBtnView();
    virtual void OnClickBtnBehaviour(int idBehaviour);
    // A video watched for this item: counted, and the item is unlocked (and so equipped) on the
    // last one needed. The amount is not looked at.
    virtual void OnRewardedVideo(int amount);

    bool IsOwned() const;
    bool IsEquipped() const;
    // Not owned and asking for nothing: claimed with the USE button as a free reward.
    bool IsFree() const;

protected:
    // The kind's icon of the item (hats have one for the look being worn).
    virtual Sprite IconSprite(bool equipped) const;
    // The card's background: sprite 1 of the shop's backgrounds when equipped, else 0 (skins and
    // pets; hats keep 0, skills what the layout set).
    virtual void SetBackground(bool equipped);
    virtual void OnInitEquipped() {}
    virtual const char* CoinSource() const = 0;
    virtual const char* VideoPlacement() const = 0;
    // After the item was unlocked with coins, or was claimed free.
    virtual void AfterCoinUnlock() = 0;
    // After a video counted (and maybe unlocked it).
    virtual void AfterVideo() { AfterCoinUnlock(); }
    virtual void Remove() = 0;
    virtual void Use() = 0;

    ShopCharacter* Shop();
    PlayerDataManager* Data() const;
    int Id() const { return dataShop.idSkin; }

private:
    void UnlockByCoin();
    void ClaimFree();
    void ShowButton(TypeButtonBehavior behaviour);
    // The shown buttons share the card's button strip.
    void LayoutButtons();
};

class ItemSkin : public ItemSkinShop {
public:
    TypeEquipment Type() const override { return TypeEquipment::SKIN; }
    void OnClickBtnView() override;

protected:
    const char* CoinSource() const override { return "shop_skin"; }
    const char* VideoPlacement() const override { return "video_shop_skin"; }
    void AfterCoinUnlock() override;
    void Remove() override;
    void Use() override;
};

class ItemHat : public ItemSkinShop {
public:
    drift::Ref<drift::GameObject> backFrame; // the selection frame behind the card

    TypeEquipment Type() const override { return TypeEquipment::HAT; }
    void OnClickBtnView() override;

protected:
    Sprite IconSprite(bool equipped) const override;
    void SetBackground(bool equipped) override;
    // The level's character wears the equipped look.
    void OnInitEquipped() override;
    const char* CoinSource() const override { return "shop_skin_hat"; }
    const char* VideoPlacement() const override { return "video_shop_hat"; }
    void AfterCoinUnlock() override;
    void AfterVideo() override;
    void Remove() override;
    void Use() override;

private:
    void View();
};

class ItemPet : public ItemSkinShop {
public:
    TypeEquipment Type() const override { return TypeEquipment::PET; }
    void OnClickBtnView() override;

protected:
    const char* CoinSource() const override { return "shop_pet"; }
    const char* VideoPlacement() const override { return "video_shop_pet"; }
    void AfterCoinUnlock() override;
    void Remove() override;
    void Use() override;
};

class ItemSkill : public ItemSkinShop {
public:
    TypeEquipment Type() const override { return TypeEquipment::SKILL; }
    void OnClickBtnView() override;

protected:
    void SetBackground(bool) override {}
    const char* CoinSource() const override { return "shop_skill"; }
    // Skills share the pets' placement.
    const char* VideoPlacement() const override { return "video_shop_pet"; }
    void AfterCoinUnlock() override;
    void Remove() override;
    void Use() override;
};
