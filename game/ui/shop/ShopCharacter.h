#pragma once
// The character shop: four tabs of item cards (HAT: the character's looks, SKIN: its body
// textures, PET, SKILL) from the shop table, and a preview of the character wearing what the
// player is looking at, its pet beside it. Items are unlocked with coins, videos or on the lucky
// wheel, then equipped or taken off; the level's character wears what is equipped.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Tween.h"
#include "game/data/DataTables.h"
#include "game/ui/ElementTabBottom.h"
#include "game/ui/UICanvasPopup.h"
#include "game/ui/shop/ShopTabs.h"

#include <map>
#include <string>
#include <vector>

class Character;
class SkinCharacterController;

// The preview's look, as the character's skeleton names it (the PlayerSkins name of a HAT id);
// drawn by the preview's hat anchor.
class ShopAnimationCharacter : public drift::Behaviour {
public:
    drift::Ref<SkinCharacterController> skinAnim;

    void Start() override;
    // Shows look `idSkin` from its setup pose.
    void ChangeSkinAtShopAnim(int idSkin);
    const std::string& skinName() const { return skinName_; }
    int setupPoseCount() const { return setupPoses_; }

private:
    std::string skinName_;
    int setupPoses_ = 0;
};

// Escape closes it, as its close button does; a tap beside its panel does nothing.
class ShopCharacter : public UICanvasPopup {
public:
    // Lays the shop out under the screens' canvas, inactive until opened.
    static ShopCharacter* Build(drift::GameObject& canvas);

    static constexpr float kPetActionFirst = 10; // seconds
    static constexpr float kPetActionEvery = 5;
    static constexpr float kNoticeSeconds = 1.6f;
    // The preview figure is 380 high; its pets walk on the ground just above its feet.
    static constexpr float kPetGroundBelowCentre = -150;

    // 0 hats, 1 skins, 2 pets, 3 skills.
    std::vector<drift::Ref<TabEquipmentCharacter>> listContents;
    std::vector<drift::Ref<TabTopShopCharacter>> listTabsTop;
    std::vector<drift::Ref<ElementTabBottom>> listObjTabBottom;
    const DataShopSkin* dataShopSkin = nullptr; // the game's shop table when not set
    drift::Ref<SkinCharacterController> skinCharacterController;
    drift::Ref<ShopAnimationCharacter> shopAnimChar;
    drift::Ref<Character> previewCharacter; // the owner the pet previews follow
    drift::Ref<drift::GameObject> transPets;
    std::map<int, drift::Ref<drift::GameObject>> dictObjPets;
    drift::Ref<drift::GameObject> currentPet;
    drift::Ref<drift::GameObject> objNotEnoughtGold;
    drift::Ref<drift::Button> btnClose;

    // The preview character's dressing (skinCharacterController).
    SkinCharacterController& Preview() const { return *skinCharacterController; }

    void Awake() override;
    void Show(bool _isShown, bool isHideMain = true) override;
    void OnBackPressed() override;
    void OnClickBG() override {}

    void ActiveContentTab(int idTab);
    void ReloadLayoutShopHat();
    void ReloadLayoutShopSkin();
    void ReloadLayoutShopPet();
    void ReloadLayoutShopSkill();
    void ReloadFrameTabHat();
    void ChangePet(int id);
    void InitPet();
    void MakePetDoActionRepeating();
    void MakePetDoAction();
    void SetupTabBottom(int currentTab, int countTab);
    void ActiveNotiNotEnoughtGold(ItemSkinShop& card);
    void DisableNotiNotEnoughtGold();
    // The preview cheers for a new item.
    void Celebrate();

    int ActiveTabIndex() const;
    const DataShopSkin* Table() const;

private:
    void Reload(int tab, const std::vector<DataShop>& list, bool reset);
    drift::GameObject* PetPreview(int id);
    drift::Routine PetActions();
    // The level's character wears what was equipped here.
    void DressLevelCharacter();

    RoutineId petActions_ = 0;
    drift::Tween noticeTimer_;
};
