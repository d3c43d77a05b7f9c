// The lobby's buttons around the board: on the widest and on the tallest shipped board, no
// button of the lobby (nor its caption or badge, nor the key strip) covers a drawn cell.
#include "support/GameHarness.h"

#include "engine/core/Assets.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/core/GameManager.h"
#include "game/level/Catalogue.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using drift::test::GameHarness;

namespace {

// Lobby controls and board cells are brought into the same reference-canvas units and compared as
// rectangles, pair by pair. Touching edges do not count as covering: spans 0 to 10 and 10 to 20
// fail the strict comparison 10 < 10. The test picks the two extreme boards from the catalogue,
// loads each one, measures its sprites through the main camera and tries them against every
// control. The cells are measured after the load because their place on the canvas depends on the
// scene and camera of that moment.
bool Overlap(const drift::Rect& a, const drift::Rect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Every sprite of the level scene, in reference-canvas units.
std::vector<drift::Rect> CellsOnCanvas(GameHarness& game, int buildIndex) {
    drift::Camera* camera = drift::Camera::main();
    std::vector<drift::Rect> cells;
    for (drift::SpriteRenderer* sprite : game.FindAll<drift::SpriteRenderer>(false)) {
        const drift::Scene* scene = sprite->gameObject().scene();
        // Other scenes can be loaded beside the level, so only sprites of the wanted scene are
        // kept. Those without a picture draw no cell.
        if (!scene || scene->buildIndex() != buildIndex || sprite->sprite.empty()) continue;
        const drift::Transform& t = sprite->transform();
        const drift::Vec3 c = t.position();
        // The scale may be negative on a mirrored sprite; the absolute value keeps the half size
        // positive, so lo stays below hi.
        const drift::Vec2 half{sprite->size.x * std::abs(t.lossyScale().x) / 2,
                               sprite->size.y * std::abs(t.lossyScale().y) / 2};
        const drift::Vec2 lo = camera->WorldToViewportPoint({c.x - half.x, c.y - half.y, 0});
        const drift::Vec2 hi = camera->WorldToViewportPoint({c.x + half.x, c.y + half.y, 0});
        // Viewport positions run from 0 to 1 across the screen, so 0.5 becomes half the reference
        // width.
        cells.push_back({lo.x * drift::kReferenceWidth, lo.y * drift::kReferenceHeight,
                         (hi.x - lo.x) * drift::kReferenceWidth,
                         (hi.y - lo.y) * drift::kReferenceHeight});
    }
    return cells;
}

// What the lobby draws over the board besides its full-screen play area.
std::vector<drift::GameObject*> LobbyControls(UiMainLobby& lobby) {
    std::vector<drift::GameObject*> controls;
    // The key strip is reached through the parent of its first key image, which brings in the
    // strip's background and the other keys.
    std::vector<drift::GameObject*> roots{
        &lobby.btnLuckySpin->gameObject(), &lobby.btnSkin->gameObject(),
        &lobby.btnSetting->gameObject(), &lobby.btnGift->gameObject(),
        &lobby.btnMoreGames->gameObject(), lobby.listImgKeys[0]->gameObject().parent()};
    while (!roots.empty()) {
        drift::GameObject* object = roots.back();
        roots.pop_back();
        // Plain containers draw nothing, so they are not measured, but their children are still
        // visited.
        if (object->GetComponent<drift::Graphic>()) controls.push_back(object);
        for (drift::GameObject* child : object->children())
            roots.push_back(child);
    }
    return controls;
}

TEST(LobbyLayout, NoLobbyButtonCoversACellOfTheWidestOrTheTallestShippedBoard) {
    GameHarness game;
    ASSERT_TRUE(game.WaitForLobby());
    const drift::level::Catalogue catalogue = drift::level::LoadCatalogue(drift::Assets::Root());
    int widest = 0, tallest = 0;
    // Packs both sides into one number so that ties on the main side go to the larger other side:
    // 12 by 9 gives 1209 for width and 912 for height. The order holds while sides stay below 100.
    // A level that did not load gives -1 and loses to any real board.
    auto size = [&](int index, bool wide) {
        const auto& level = catalogue.levels[index - 1].level;
        if (!level) return -1;
        return wide ? level->width * 100 + level->height : level->height * 100 + level->width;
    };
    for (int i = 1; i <= static_cast<int>(catalogue.levels.size()); ++i) {
        // The zero test comes first because size(0) would read before the start of the list. On a
        // full tie the earlier level stays.
        if (!widest || size(i, true) > size(widest, true)) widest = i;
        if (!tallest || size(i, false) > size(tallest, false)) tallest = i;
    }
    ASSERT_GT(widest, 0);

    UiMainLobby& lobby = *UiController::Main()->UiMainLobby;
    for (int index : {widest, tallest}) {
        const auto& level = *catalogue.levels[index - 1].level;
        SCOPED_TRACE(catalogue.levels[index - 1].entry.file + " " + std::to_string(level.width) +
                     " x " + std::to_string(level.height));
        game.gameManager()->LoadLevelWithIndex(index);
        ASSERT_TRUE(game.WaitForLobby());
        const std::vector<drift::Rect> cells = CellsOnCanvas(game, index);
        // At least one sprite is expected per cell, 49 for a 7 by 7 board. Without this check an
        // empty list would let the overlap loop pass with nothing compared.
        ASSERT_GE(cells.size(), static_cast<std::size_t>(level.width * level.height));
        for (drift::GameObject* control : LobbyControls(lobby)) {
            const drift::Rect r = control->GetComponent<drift::RectTransform>()->CanvasBounds();
            for (const drift::Rect& cell : cells)
                ASSERT_FALSE(Overlap(r, cell))
                    << control->name() << " of " << control->parent()->name() << " at (" << r.x
                    << ", " << r.y << ") covers a cell at (" << cell.x << ", " << cell.y << ")";
        }
    }
}

} // namespace
