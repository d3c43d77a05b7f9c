// Seeds for the fuzz targets whose inputs are not files in assets/: the binary progress records,
// the level record, the settings rows and the layout file, all made from the shipped assets by
// the game's own writers.
//
//   drift_fuzz_seeds ASSETS CORPUS   writes CORPUS/<target>/seed-N
#include "game/board/GameDataJSONHandler.h"
#include "game/data/BinarySerializer.h"
#include "game/data/DataLevel.h"
#include "game/level/Catalogue.h"
#include "game/level/Pieces.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;
using namespace drift::level;

namespace {

void Put(const fs::path& corpus, const char* target, int n, const std::string& bytes) {
    fs::create_directories(corpus / target);
    std::ofstream(corpus / target / ("seed-" + std::to_string(n)), std::ios::binary) << bytes;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s ASSETS CORPUS\n", argv[0]);
        return 2;
    }
    const fs::path corpus = argv[2];
    const Catalogue catalogue = LoadCatalogue(argv[1]);
    const int levels = static_cast<int>(catalogue.levels.size());

    // Progress as the game writes it: the shipped levels reached and won in order.
    std::vector<LevelSelectorData> list;
    for (int level = 1; level <= 98; ++level)
        list.push_back({level, level <= levels, level < levels});
    Put(corpus, "fuzz_progress_records", 0, BinarySerializer::Serialize(list));
    Put(corpus, "fuzz_progress_records", 1, BinarySerializer::Serialize(DRIFT_VERSION_NAME));

    DataLevel record;
    Put(corpus, "fuzz_level_record", 0, record.ToJson());
    record.level = record.displayLevel = record.maxLevelReached = levels;
    record.isKeyCollected = true;
    Put(corpus, "fuzz_level_record", 1, record.ToJson());

    // Settings rows: an integer, a float and a text of each stored type.
    Put(corpus, "fuzz_settings_value", 0,
        std::string("\x00\x00", 2) + std::string("\xf4\x01\0\0", 4));
    Put(corpus, "fuzz_settings_value", 1, std::string("\x01\x01", 2) + std::string(8, '\x3f'));
    Put(corpus, "fuzz_settings_value", 2, std::string("\x02\x02", 2) + record.ToJson());

    // A layout of each shipped level, as the authoring helper captures it.
    int n = 0;
    for (const CatalogueLevel& entry : catalogue.levels) {
        if (!entry.level) continue;
        const Level& level = *entry.level;
        ObjectListSerializer layout;
        const WorldPoint start = CellToWorld(level, level.start);
        layout.playerPos = {start.x, start.y, 0};
        for (int i = 0; i < level.width * level.height; ++i) {
            const Cell cell = level.CellOf(i);
            const WorldPoint p = CellToWorld(level, cell);
            const std::string_view ground = level.GroundAt(cell).kind;
            if (ground == "wall")
                layout.collisionBlockPos.push_back({p.x, p.y, 0});
            else if (ground != "nothing")
                layout.playBlockPos.push_back({p.x, p.y, 0});
        }
        Put(corpus, "fuzz_layout", n++, layout.ToJson());
    }
    return 0;
}
