#pragma once
// The shop's tabs: a content tab of item cards on pages of a page-snapping scroll view (one per
// kind of item) and the top tab buttons that switch between them; the page dots under them are
// the shared ElementTabBottom.
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "game/data/DataTables.h"
#include "game/ui/shop/ItemSkinShop.h"

#include <string>
#include <vector>

class ShopCharacter;

class TabEquipmentCharacter : public drift::Behaviour {
public:
    static constexpr int kCardsPerPage = 6;
    // Makes card `slot` of a page, for tabs that need more cards than their layout has.
    using CardMaker = ItemSkinShop* (*)(drift::GameObject& page, int slot);

    std::vector<drift::Ref<drift::GameObject>> listPageItems;
    drift::Ref<drift::RectTransform> rectTransParent; // the content that scrolls
    drift::Ref<drift::ScrollSnap> scrollViewController;
    int currentIndex = 0;
    int maxIndex = 0; // page count
    drift::Ref<ShopCharacter> shop;
    CardMaker makeCard = nullptr;

    void Awake() override;
    // Card i shows row i; with isRestPosTab the tab is back on its first page.
    virtual void Init(const std::vector<DataShop>& listData, bool isRestPosTab = true);
    virtual void Reset();
    // Turns to page `index`.
    virtual void ChangeTab(int index);

    virtual std::vector<ItemSkinShop*> Cards() const = 0;
    int PageCount() const { return maxIndex; }

protected:
    // The card made for a new slot, kept in the tab's own list.
    virtual void Keep(ItemSkinShop* card) = 0;

private:
    void OnPageChanged(int page);
    void EnsureCards(std::size_t count);
};

class TabHat : public TabEquipmentCharacter {
public:
    std::vector<drift::Ref<ItemHat>> listItemHats;
    std::vector<ItemSkinShop*> Cards() const override;
    // Hides the selection frame of every hat card.
    void RemoveAllSelectFrame(const std::vector<DataShop>& listData);

protected:
    void Keep(ItemSkinShop* card) override;
};

// The other three tabs differ only in their card class.
template <class Card> class TabContent : public TabEquipmentCharacter {
public:
    std::vector<drift::Ref<Card>> listItems;
    std::vector<ItemSkinShop*> Cards() const override {
        std::vector<ItemSkinShop*> out;
        for (const auto& card : listItems)
            if (card) out.push_back(card.get());
        return out;
    }

protected:
    void Keep(ItemSkinShop* card) override {
        if (auto* typed = dynamic_cast<Card*>(card)) listItems.push_back(typed);
    }
};
class TabContentSkin : public TabContent<ItemSkin> {};
class TabContentPet : public TabContent<ItemPet> {};
class TabContentSkill : public TabContent<ItemSkill> {};

// The tabs of the shop's top row, by the index of the content tab they open.
enum class TypeTabShopCharacter { SKIN = 0, WEAPON = 1 };

class TabTopShopCharacter : public drift::Behaviour {
public:
    int type = 0; // the content tab it opens
    drift::Ref<drift::Button> btnTab;
    std::vector<std::string> listSprStateTabs; // 0 active, 1 inactive
    drift::Ref<drift::Image> imgButton;
    drift::Ref<ShopCharacter> shopController;

    void Awake() override;
    void Init(ShopCharacter* shop) { shopController = shop; }
    void ActiveTab();
    void DisableTab();
    bool IsActive() const;

private:
    void OnClickBtnTab();
};

