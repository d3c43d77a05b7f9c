// drift-levels order: a new order of the levels takes each hint line with its level.
#include "tools/levels/CatalogueCommands.h"

#include "ScratchAssets.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace drift::levels_tool;

namespace {

class Order : public drift::levels_tool::test::ScratchAssets {
protected:
    void SetUp() override {
        ScratchAssets::SetUp();
        Write("levels/levels.txt", "a.lvl\nb.lvl\n");
        Write("levels/a.lvl", "name: A\n\n###\n#E#\n#.#\n#*#\n#@#\n###\n");
        // Two shortest solutions; the table holds the one the tool would not pick by itself.
        Write("levels/b.lvl", "name: B\n\n#######\n#*...*#\n#.###.#\n#..@..E\n#######\n");
        Write("levels/c.lvl", "name: C\n\n####\n#@.E\n####\n");
        Write("hints/hints.txt", "1 8\n2 6 8 4 2 6\n");
    }
    int Run(const std::string& list) {
        Write("new.txt", list);
        out.str("");
        err.str("");
        return OrderCommand(root, root / "new.txt", out, err);
    }
    std::ostringstream out, err;
};

} // namespace

TEST_F(Order, HintLinesMoveWithTheirLevelsAndNewLevelsGetOne) {
    ASSERT_EQ(Run("; reordered\nb.lvl\na.lvl\nc.lvl\n"), 0) << err.str();
    EXPECT_EQ(Read("levels/levels.txt"), "; reordered\nb.lvl\na.lvl\nc.lvl\n");
    EXPECT_EQ(Read("hints/hints.txt"), "1 6 8 4 2 6\n2 8\n3 6\n");
    EXPECT_NE(out.str().find("2 hint lines moved with their levels"), std::string::npos);
}

TEST_F(Order, ABadListChangesNothing) {
    EXPECT_NE(Run("b.lvl\nb.lvl\n"), 0);
    EXPECT_NE(err.str().find("new.txt:2:"), std::string::npos) << err.str();
    EXPECT_EQ(Read("levels/levels.txt"), "a.lvl\nb.lvl\n");
    EXPECT_EQ(Read("hints/hints.txt"), "1 8\n2 6 8 4 2 6\n");
}
