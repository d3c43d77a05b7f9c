/*
 * Fills the item tabs with cards, follows their scrolling and switches tabs from the top buttons.
 * Init adds cards when the data needs more, binds them to items by position and stores the page
 * count, which OnPageChanged and Reset pass to the shop's dots; it must therefore run before them.
 * The cards themselves are held by the derived tab, reached through Cards and Keep.
 */
#include "game/ui/shop/ShopTabs.h"

#include "engine/core/Log.h"

#include "game/ui/UiSound.h"
#include "game/ui/shop/ShopCharacter.h"
#include <algorithm>

using namespace drift;

void TabEquipmentCharacter::Awake() {
    if (scrollViewController)
        scrollViewController->onPageChanged.AddListener(this,
                                                        &TabEquipmentCharacter::OnPageChanged);
}

void TabEquipmentCharacter::OnPageChanged(int page) {
    if (page == currentIndex) return;
    currentIndex = page;
    if (shop) shop->SetupTabBottom(currentIndex, maxIndex);
}

// The next card's page and slot follow from the number already kept: when two pages are full, it
// goes to slot 0 of a third, created here. Keep must really store the card, because the loop ends
// on the size of Cards.
void TabEquipmentCharacter::EnsureCards(std::size_t count) {
    while (Cards().size() < count && makeCard && rectTransParent) {
        const std::size_t have = Cards().size();
        const auto pageIndex = have / kCardsPerPage;
        if (pageIndex >= listPageItems.size()) {
            GameObject* page = GameObject::Create("Page" + std::to_string(pageIndex + 1),
                                                  &rectTransParent->gameObject());
            page->AddComponent<RectTransform>()->StretchToParent();
            listPageItems.push_back(page);
        }
        ItemSkinShop* card =
            makeCard(*listPageItems[pageIndex], static_cast<int>(have % kCardsPerPage));
        if (!card) break;
        Keep(card);
    }
}

void TabEquipmentCharacter::Init(const std::vector<DataShop>& listData, bool isRestPosTab) {
    EnsureCards(listData.size());
    std::vector<ItemSkinShop*> cards = Cards();
    if (cards.size() < listData.size())
        Log::Error("The shop tab '{}' has {} cards for {} items", gameObject().name(), cards.size(),
                   listData.size());
    // Only the pages that hold items scroll, and only the cards that have one show.
    const std::size_t shown = std::min(cards.size(), listData.size());
    // Rounds up, so one item past a full page adds a page. With no items the count is 0, yet the
    // first page stays active.
    const int pages = static_cast<int>((shown + kCardsPerPage - 1) / kCardsPerPage);
    for (std::size_t i = 0; i < listPageItems.size(); ++i)
        if (listPageItems[i]) listPageItems[i]->SetActive(static_cast<int>(i) < std::max(pages, 1));
    if (isRestPosTab) {
        if (scrollViewController) scrollViewController->GoToPage(0, false);
        currentIndex = 0;
    }
    maxIndex = pages;
    for (std::size_t i = 0; i < cards.size(); ++i) {
        cards[i]->gameObject().SetActive(i < shown);
        if (i < shown) cards[i]->Init(listData[i]);
    }
}

// The dots are set directly, since OnPageChanged ignores a page equal to currentIndex.
void TabEquipmentCharacter::Reset() {
    if (scrollViewController) scrollViewController->GoToPage(0, false);
    currentIndex = 0;
    if (shop) shop->SetupTabBottom(0, maxIndex);
}

void TabEquipmentCharacter::ChangeTab(int index) {
    if (scrollViewController) scrollViewController->GoToPage(index);
}

std::vector<ItemSkinShop*> TabHat::Cards() const {
    std::vector<ItemSkinShop*> out;
    for (const auto& card : listItemHats)
        if (card) out.push_back(card.get());
    return out;
}

void TabHat::Keep(ItemSkinShop* card) {
    if (auto* hat = dynamic_cast<ItemHat*>(card)) listItemHats.push_back(hat);
}

// Clears every hat's frame; the list plays no part.
void TabHat::RemoveAllSelectFrame(const std::vector<DataShop>& /*listData*/) {
    for (const auto& card : listItemHats)
        if (card && card->backFrame) card->backFrame->SetActive(false);
}

void TabTopShopCharacter::Awake() {
    if (btnTab) btnTab->onClick.AddListener(this, &TabTopShopCharacter::OnClickBtnTab);
}

void TabTopShopCharacter::OnClickBtnTab() {
    if (shopController) shopController->ActiveContentTab(type);
    UiSound::Button();
}

void TabTopShopCharacter::ActiveTab() {
    if (imgButton && !listSprStateTabs.empty()) imgButton->sprite = listSprStateTabs[0];
}

void TabTopShopCharacter::DisableTab() {
    if (imgButton && listSprStateTabs.size() > 1) imgButton->sprite = listSprStateTabs[1];
}

// The button's picture is the only record of its state.
bool TabTopShopCharacter::IsActive() const {
    return imgButton && !listSprStateTabs.empty() && imgButton->sprite == listSprStateTabs[0];
}

