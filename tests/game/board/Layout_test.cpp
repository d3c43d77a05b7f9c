// The level layout file: captured from a loaded level, written compactly, read back.
#include "game/board/BoardFixture.h"

#include "engine/core/Files.h"
#include "game/board/GameDataJSONHandler.h"

#include <filesystem>
#include <stdexcept>

using namespace drift;
using drift::test::Board;

namespace {

// Saves a small level to a layout file in a temporary folder, checks the written text and the
// positions in it, then has the same handler load that text back. The second test goes the other
// way: it passes malformed text straight to the parser and expects an exception whose message says
// where or why it failed.
TEST(Layout, SavedLevelRoundTripsThroughTheFile) {
    const auto folder = std::filesystem::temp_directory_path() / "drift-layout-test";
    // What an earlier run left behind must not take part in this one.
    std::filesystem::remove_all(folder);
    Files::SetDataFolder(folder);
    Board b("#####\n"
            "#@.*#\n"
            "##E##\n");
    auto* handler = GameObject::Create("Authoring")->AddComponent<GameDataJSONHandler>();
    // A file already stands under the name, so the save has to replace it; leftover "old" text
    // would fail the check that the JSON starts at 0.
    Files::WriteAtomic(folder / GameDataJSONHandler::kFileName, "old");
    ASSERT_TRUE(handler->saveLevelToData());

    const auto text = Files::Read(folder / GameDataJSONHandler::kFileName);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->find('\n'), std::string::npos) << "written without indentation";
    EXPECT_EQ(text->find("{\"playerPos\":{\"x\":"), 0u) << *text;
    EXPECT_LT(text->find("\"playBlockPos\""), text->find("\"collisionBlockPos\""));

    const ObjectListSerializer& saved = handler->list;
    EXPECT_EQ(saved.playerPos, b.CellCentre({1, 1}));
    EXPECT_EQ(saved.playBlockPos.size(), 3u) << "the target stands on a floor cell";
    EXPECT_EQ(saved.collisionBlockPos.size(),
              GameObject::FindGameObjectsWithTag("CollisionBlock").size());

    handler->jsonfile = *text;
    EXPECT_EQ(handler->loadLevelData(7), saved);
    EXPECT_EQ(handler->list, saved);
    std::filesystem::remove_all(folder);
}

TEST(Layout, BrokenTextNamesFileLineAndColumn) {
    const struct {
        const char* text;
        // Only a part of the message. Line and column count from 1: in the first case the stray
        // brace follows 16 characters on the second line, hence 2:17.
        const char* where;
    } cases[] = {
        {"{\"playerPos\":{\"x\":1,\"y\":2,\"z\":0},\n\"playBlockPos\":[}", "testSample.json:2:17"},
        {"{\"playBlockPos\":[],\"collisionBlockPos\":[]}", "\"playerPos\" is missing"},
        {"{\"playerPos\":{\"x\":1,\"y\":\"2\",\"z\":0},\"playBlockPos\":[],\"collisionBlockPos\":[]"
         "}",
         "\"y\" must be a number"},
        {"{\"playerPos\":{\"x\":1,\"y\":2,\"z\":0},\"playBlockPos\":{},\"collisionBlockPos\":[]}",
         "\"playBlockPos\" must be an array"},
        // Numbers a float cannot hold, and nesting no layout has.
        {"{\"playerPos\":{\"x\":1e999,\"y\":2,\"z\":0}}", "testSample.json:1:19"},
        {"{\"playerPos\":{\"x\":1e300,\"y\":2,\"z\":0},\"playBlockPos\":[],"
         "\"collisionBlockPos\":[]}",
         "beyond the range"},
        {"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[]]]",
         "deeper than"},
    };
    for (const auto& c : cases) {
        try {
            ObjectListSerializer::FromJson(c.text, GameDataJSONHandler::kFileName);
            // Reached only when the parser did not throw, so text that is wrongly accepted fails
            // the test too.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const std::runtime_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

} // namespace
