#pragma once
// An engine with one main scene, built by a lambda (or left empty), loaded and stepped once so
// its objects have woken and started.
#include "engine/core/Engine.h"

#include <functional>

namespace drift::test {

inline void LoadScene(Engine& engine, std::function<void()> build = {}) {
    engine.SetBuildList({{"Main", [build](Scene&) {
                              if (build) build();
                          }}});
    engine.LoadSceneAsync(0);
    engine.Step(1.0f / 60.0f);
}

} // namespace drift::test
