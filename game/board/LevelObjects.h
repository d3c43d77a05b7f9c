#pragma once
// Finding the pieces of the level an object belongs to. A level scene is one tree under its
// root, so its score manager, exit gate and hint are found there and never in a level that is
// still being unloaded beside it.
#include "engine/core/Object.h"

inline drift::GameObject& LevelRootOf(drift::GameObject& object) {
    drift::GameObject* g = &object;
    while (g->parent())
        g = g->parent();
    return *g;
}

// The first component of the kind anywhere in the object's level, inactive objects included.
template <class T> T* FindInLevel(drift::GameObject& object) {
    return LevelRootOf(object).GetComponentInChildren<T>(true);
}
