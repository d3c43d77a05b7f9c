/*
 * Switches page dots between their two sprites and shows as many of them as there are pages.
 */
#include "game/ui/ElementTabBottom.h"

#include <algorithm>

void ElementTabBottom::Setup(bool isActiveTab) {
    active_ = isActiveTab;
    if (imgIcon && listSprTab.size() >= 2) imgIcon->sprite = listSprTab[isActiveTab ? 0 : 1];
}

void SetupTabDots(const std::vector<drift::Ref<ElementTabBottom>>& dots, int currentTab,
                  int countTab) {
    for (int i = 0; i < static_cast<int>(dots.size()); ++i) {
        ElementTabBottom* dot = dots[i].get();
        if (!dot) continue;
        dot->gameObject().SetActive(i < countTab);
        dot->Setup(false);
    }
    // A currentTab outside the visible dots, such as 5 with a countTab of 5, leaves all of them
    // inactive.
    if (currentTab >= 0 && currentTab < std::min<int>(countTab, static_cast<int>(dots.size())) &&
        dots[currentTab])
        dots[currentTab]->Setup(true);
}
