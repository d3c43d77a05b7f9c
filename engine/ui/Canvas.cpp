/*
 * Decides which canvases are roots and in what order they draw. The order comes from sortingOrder
 * first and, for equal values, from a path of indices through the hierarchy. BringToFront changes
 * both, the number and the place among siblings.
 */
#include "engine/ui/Canvas.h"

#include "engine/gfx/RenderSystem.h"

#include <algorithm>

namespace drift {

void Canvas::Awake() {
    InstallPresentation(Engine::Get());
}

bool Canvas::isRootCanvas() const {
    // Any ancestor with a canvas makes this one nested, even if that canvas is disabled.
    for (GameObject* p = gameObject().parent(); p; p = p->parent())
        if (p->GetComponent<Canvas>()) return false;
    return true;
}

namespace {
// Hierarchy position as a path of sibling indices, scenes in load order first.
std::vector<int> HierarchyPath(const GameObject& o) {
    // Collected from the object upwards, then reversed so the scene weighs most. The third child
    // of the second root in the first scene gathers 2, 1, 0 and returns 0, 1, 2. A root found in
    // no loaded scene keeps 0 for both.
    std::vector<int> path;
    const GameObject* g = &o;
    for (; g->parent(); g = g->parent())
        path.push_back(g->transform().GetSiblingIndex());
    int root = 0;
    int sceneIndex = 0;
    auto scenes = Engine::Get().LoadedScenes();
    for (size_t s = 0; s < scenes.size(); ++s) {
        auto roots = scenes[s]->GetRootGameObjects();
        auto it = std::find(roots.begin(), roots.end(), g);
        if (it != roots.end()) {
            root = static_cast<int>(it - roots.begin());
            sceneIndex = static_cast<int>(s);
            break;
        }
    }
    path.push_back(root);
    path.push_back(sceneIndex);
    std::reverse(path.begin(), path.end());
    return path;
}
} // namespace

std::vector<Canvas*> Canvas::RootCanvasesInDrawOrder() {
    struct Entry {
        Canvas* canvas;
        std::vector<int> path;
    };
    std::vector<Entry> entries;
    for (Canvas* c : FindObjectsOfType<Canvas>())
        if (c->enabled() && c->isRootCanvas() && !c->gameObject().destroyRequested())
            entries.push_back({c, HierarchyPath(c->gameObject())});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.path < b.path;
    });
    std::vector<Canvas*> out;
    for (auto& e : entries)
        out.push_back(e.canvas);
    return out;
}

void Canvas::BringToFront() {
    // Ties count as being in the way. With order 3 and others at 3 and 5, top ends at 5 and this
    // becomes 6; if all others are lower, the number stays, so repeated calls do not raise it.
    int top = sortingOrder;
    bool alone = true;
    for (Canvas* c : FindObjectsOfType<Canvas>(true))
        if (c != this && c->isRootCanvas() && c->sortingOrder >= top) {
            top = c->sortingOrder;
            alone = false;
        }
    if (!alone) sortingOrder = top + 1;
    transform().SetAsLastSibling();
}

} // namespace drift
