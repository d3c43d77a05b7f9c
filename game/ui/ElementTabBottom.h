#pragma once
// A page dot under a paged list (the level selector's pages, the shop's item pages): an image
// with two sprites, the active one for the page shown and the inactive one for the others. The
// two differ in shape, not only in colour.
#include "engine/core/Object.h"
#include "engine/ui/Graphic.h"

#include <string>
#include <vector>

class ElementTabBottom : public drift::Behaviour {
public:
    drift::Ref<drift::Image> imgIcon;
    // [0] active, [1] inactive.
    std::vector<std::string> listSprTab{"art/ui/dot_active.svg", "art/ui/dot_inactive.svg"};

    void Setup(bool isActiveTab);
    bool IsActiveTab() const { return active_; }

private:
    bool active_ = false;
};

// Hides every dot, shows the first countTab with the inactive sprite, then gives dot currentTab
// the active one.
void SetupTabDots(const std::vector<drift::Ref<ElementTabBottom>>& dots, int currentTab,
                  int countTab);
