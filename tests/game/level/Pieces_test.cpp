// The piece registry: which character and header key is which piece, what proof it needs, and
// what a registry refuses.
#include "game/level/Pieces.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

using namespace drift::level;

namespace {

// The registry's entries for the level format: what each character and header key stands for,
// and which proof a level with it needs.
struct Entry {
    const char* what;
    char glyph; // 0: placed by a header key
    const char* key;
    const char* kind;
    Layer layer;
    Proof proof;
};

class PieceEntries : public testing::TestWithParam<Entry> {};

TEST_P(PieceEntries, AreFoundByTheirCharacterOrKey) {
    const Entry& e = GetParam();
    // The lookup by kind gives the reference. The lookups by character and by key are compared
    // with it as pointers, so they must lead to the same registered object and not merely to an
    // equal one.
    const PieceType* piece = Pieces().ByKind(e.kind);
    ASSERT_NE(piece, nullptr);
    if (e.glyph) {
        EXPECT_EQ(Pieces().ByGlyph(e.glyph), piece);
    }
    if (*e.key) {
        // ByKey hands back the matching header key through this pointer. It starts as null so that
        // the assertion below catches a lookup that finds the piece but leaves the key unset.
        const HeaderKey* key = nullptr;
        EXPECT_EQ(Pieces().ByKey(e.key, &key), piece);
        ASSERT_NE(key, nullptr);
        EXPECT_EQ(key->key, e.key);
    }
    EXPECT_EQ(piece->layer, e.layer);
    EXPECT_EQ(piece->proof, e.proof);
}

// The first field of each entry also becomes the test's name, so it must be unique and made of
// characters that GoogleTest accepts in names. The enemy is the one entry here that needs a timed
// replay as proof.
INSTANTIATE_TEST_SUITE_P(
    Table, PieceEntries,
    testing::Values(Entry{"Floor", '.', "", "floor", Layer::Floor, Proof::Grid},
                    Entry{"Wall", '#', "", "wall", Layer::Solid, Proof::Grid},
                    Entry{"Nothing", '_', "", "nothing", Layer::None, Proof::Grid},
                    Entry{"Start", '@', "", "start", Layer::OnFloor, Proof::Grid},
                    Entry{"Target", '*', "", "target", Layer::OnFloor, Proof::Grid},
                    Entry{"Box", '$', "", "box", Layer::OnFloor, Proof::Grid},
                    Entry{"Exit", 'E', "", "exit", Layer::Ground, Proof::Grid},
                    Entry{"Enemy", 0, "enemy", "enemy", Layer::OnFloor, Proof::TimedReplay},
                    Entry{"Vent", 0, "vent", "vent", Layer::Ground, Proof::Grid},
                    Entry{"Teleporter", 0, "teleport", "teleporter", Layer::Ground, Proof::Grid},
                    Entry{"Gate", 0, "gate", "gate", Layer::OnFloor, Proof::Grid},
                    Entry{"Button", 0, "button", "button", Layer::OnFloor, Proof::Grid},
                    Entry{"Blocker", '+', "", "blocker", Layer::Ground, Proof::Grid},
                    Entry{"PopUp", '=', "", "popup", Layer::Ground, Proof::Grid},
                    Entry{"Spike", 'X', "", "spike", Layer::Ground, Proof::Grid},
                    Entry{"Escalator", 'v', "", "escalator", Layer::OnFloor, Proof::Grid}),
    [](const testing::TestParamInfo<Entry>& info) { return std::string(info.param.what); });

// Pieces that pair cells (a vent and its exit, a button and its gate) declare labels in their
// header line and link them; the parser needs no edit for them. A portal of the test's own:
// "portal: 1 -> 2".
TEST(PieceRegistry, APieceOfItsOwnDeclaresAndLinksLabels) {
    static const PieceRegistry registry = [] {
        PieceRegistry r;
        // The built-in pieces come first because the boards below also use their wall, floor,
        // start and exit characters.
        pieces::RegisterAll(r);
        auto read = [](HeaderLine& line) -> std::optional<ParseError> {
            const std::vector<Token>& t = line.tokens();
            if (t.size() != 3 || t[1].text != "->")
                return line.Fail(t[0].column, "expected 1 -> 2");
            int from = 0, to = 0;
            // Declare either returns an error, which is passed straight on, or stores the label's
            // index in from. In "portal: 1 -> 1" the second call fails at the second 1, which is
            // column 14 of its line.
            if (auto e = line.Declare(t[0], 0, true, &from)) return e;
            if (auto e = line.Declare(t[2], 0, true, &to)) return e;
            // The link is set on the first label alone, so it leads from 1 to 2. The indexes are
            // usable here because both declarations have succeeded.
            line.level().labels[static_cast<size_t>(from)].link = to;
            return std::nullopt;
        };
        r.Add({.kind = "portal", .keys = {{"portal", read}}});
        return r;
    }();
    auto parsed = Parse("name: p\nportal: 1 -> 2\n\n######\n#@1.2E\n######\n", "p.lvl", registry);
    ASSERT_TRUE(std::holds_alternative<Level>(parsed)) << std::get<ParseError>(parsed).Message();
    const Level& l = std::get<Level>(parsed);
    const int from = l.LabelOf('1');
    // A negative index would turn into a huge one in the cast below, so the test has to stop here
    // if the label is missing.
    ASSERT_GE(from, 0);
    EXPECT_EQ(l.labels[static_cast<size_t>(from)].link, l.LabelOf('2'));
    EXPECT_EQ(l.CellsOf("portal"), (std::vector<Cell>{{2, 1}, {4, 1}}));
    EXPECT_EQ(std::get<ParseError>(
                  Parse("name: p\nportal: 1 -> 1\n\n####\n#@E#\n####\n", "p.lvl", registry))
                  .column,
              14)
        << "a label declared twice is refused where it is written again";
}

TEST(PieceRegistry, RefusesASecondOwnerOfAKindCharacterOrKey) {
    // A reader that accepts any line is enough, since this test registers pieces and parses no
    // level.
    auto read = [](HeaderLine&) -> std::optional<ParseError> { return std::nullopt; };
    PieceRegistry r;
    r.Add({.kind = "wall", .glyphs = "#"});
    r.Add({.kind = "rope", .glyphs = "~", .keys = {{"rope", read}}});
    EXPECT_THROW(r.Add({.kind = "wall", .glyphs = "W"}), std::logic_error);
    // B is free and stands before the # that the wall owns. Add therefore has to check the whole
    // string before it records anything, or B would be left pointing to a refused piece.
    EXPECT_THROW(r.Add({.kind = "brick", .glyphs = "B#"}), std::logic_error);
    EXPECT_THROW(r.Add({.kind = "knot", .keys = {{"rope", read}}}), std::logic_error);
    EXPECT_EQ(r.ByGlyph('B'), nullptr) << "a refused piece leaves nothing behind";
    // W was asked for by the refused second wall, so it must still be free to serve as a label.
    EXPECT_TRUE(r.IsLabelLetter('W'));
    EXPECT_FALSE(r.IsLabelLetter('~'));
}

} // namespace
