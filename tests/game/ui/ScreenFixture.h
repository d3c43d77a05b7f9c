#pragma once
// A bare engine with one scene and a full-screen canvas to put small screens on, with the
// popup templates cleared around each test (or registered, for the single-instance popups).
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Templates.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/Screens.h"
#include "game/ui/UICanvas.h"

#include <gtest/gtest.h>

#include <string>

namespace drift::test {

class ScreenTest : public ::testing::Test {
protected:
    Engine engine;

    void SetUp() override {
        Log::SetQuiet(true);
        Log::ClearRecent();
        Templates::Clear();
        engine.SetBuildList({{"Main", [](Scene&) {}}});
        engine.LoadSceneAsync(0);
        engine.Step(1.0f / 60);
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<RectTransform>()->StretchToParent();
        canvas->AddComponent<Canvas>();
    }
    void TearDown() override { Templates::Clear(); }

    template <class T = UICanvas> T* MakeScreen(const std::string& name, bool active = false) {
        GameObject* object = GameObject::Create(name, canvas);
        object->AddComponent<RectTransform>()->StretchToParent();
        object->SetActive(active);
        return object->AddComponent<T>();
    }
    void Seconds(float s) { engine.StepFrames(static_cast<int>(s * 60 + 0.5f)); }

    GameObject* canvas = nullptr;
};

class PopupTemplateTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        Screens::RegisterTemplates();
    }
};

} // namespace drift::test
