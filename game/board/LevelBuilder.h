#pragma once
// Builds a level scene's objects from a parsed level: every piece through the scene half of the
// piece registry (BoardPieces.h), then the swipe input, the score keeper and the level manager
// on the level's root.
#include "engine/core/Math.h"
#include "game/level/Level.h"

#include <stdexcept>

namespace drift {
class GameObject;
}

namespace LevelBuilder {

// A level that holds a piece this build has no scene for; what() is "file:line:column: ...".
// Nothing of the level is built.
class UnbuildablePiece : public std::runtime_error {
public:
    explicit UnbuildablePiece(const drift::level::ParseError& where)
        : std::runtime_error(where.Message()), where(where) {}
    drift::level::ParseError where;
};

// Builds the level in the scene being built and returns its root (named after the level).
// Throws UnbuildablePiece before building anything when a piece has no scene builder.
drift::GameObject* Build(const drift::level::Level& level);

drift::Vec3 CellPosition(const drift::level::Level& level, drift::level::Cell cell);

} // namespace LevelBuilder
