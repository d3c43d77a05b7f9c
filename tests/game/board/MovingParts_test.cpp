// The small self-running parts of the board: spinner, rotator, jumper, self-removing effects
// and their pool, texture scrolling, material value and colour, the camera-facing bar.
#include "support/GameHarness.h"
#include "support/Scenes.h"

#include "engine/audio/Vibration.h"
#include "engine/core/Hsv.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/board/AutoDestructor.h"
#include "game/board/AutoScrollUV.h"
#include "game/board/BoardEffects.h"
#include "game/board/CooldownSprite.h"
#include "game/board/Jumper.h"
#include "game/board/MaterialModifier.h"
#include "game/board/MaterialValueModifier.h"
#include "game/board/Rotate.h"
#include "game/board/Spinner.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/player/Player.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

using namespace drift;

namespace {

// Runs small board components in real engine frames and compares their state with values worked
// out from elapsed time. Most tests build a bare scene through the fixture, keep pointers to what
// the builder created and then step a fixed number of frames; the character's spinner needs the
// whole game harness instead, because touch input and the vibration setting drive it. Frame counts
// matter throughout: loading a scene already runs one frame of its components, so a step of 59
// frames after a load amounts to one second. The colour conversion test alone needs no engine.
constexpr float kFrame = 1.0f / 60.0f;

// A plain scene for the parts that need nothing of the game around them.
class PartsScene : public ::testing::Test {
protected:
    // The fixed seed gives the random hues the same sequence on each run. Quiet is a global log
    // setting, which is why TearDown has to switch it back.
    void SetUp() override {
        Log::SetQuiet(true);
        Random::Seed(1);
    }
    void TearDown() override { Log::SetQuiet(false); }
    // The builder has run by the time this returns, so tests can fill local pointers inside it and
    // use them right after.
    void Load(std::function<void()> build) { test::LoadScene(engine, std::move(build)); }
    void Step(int frames = 1) { engine.StepFrames(frames, kFrame); }

    Engine engine;
};

// The spinner -------------------------------------------------------------------------------

// The character's spinner, wound up by a finger held down and run down when it lifts.
struct SpinCase {
    const char* what;
    bool vibration;
    int buzzesAtTop; // vibration requests from the frame it reached top speed, for 3 frames
};

TEST(Spinner, AHeldTouchWindsTheCharactersSpinnerToTopSpeedInAQuarterSecond) {
    for (const SpinCase& c : {SpinCase{"vibration on", true, 3}, SpinCase{"off", false, 0}}) {
        SCOPED_TRACE(c.what);
        test::HarnessOptions options;
        options.levels = {{"spin.lvl", "name: Spin\nspinner: true\n\n#####\n#@.E#\n#####\n"}};
        test::GameHarness game(options);
        ASSERT_TRUE(game.WaitForLobby());
        // Set before the touch, so the whole wind-up runs under the case's setting.
        SoundManager::Instance()->SettingViberation(c.vibration);
        Player& player = *game.gameManager()->CurrentLevelManager()->player;
        auto* spinner = player.gameObject().GetComponentInChildren<Spinner>();
        ASSERT_NE(spinner, nullptr) << "the level gives the character a spinner";
        GameObject& figure = spinner->gameObject();
        game.Play();
        game.Step();

        // The finger stays down until the Ended touch is queued further on; no touch is queued in
        // between, and the spinner keeps winding up.
        Input::QueueTouch(0, {270, 480}, TouchPhase::Began);
        game.Step();
        ASSERT_EQ(spinner->state, SPIN::INCREASE);
        // Counting starts after the frame that took the touch, so requests made before it do not
        // matter.
        Vibration::ResetCounters();
        // 1440 x 4 degrees per second squared: 96 more each frame of 1/60 s.
        int frames = spinner->rotationSpeed.z > 0 ? 1 : 0;
        // The limit of 30 frames, twice what is needed, ends the loop if the spinner never gets to
        // the top. The small margin allows for rounding in the repeated additions.
        while (spinner->rotationSpeed.z < 1440 - 0.01f && frames < 30) {
            EXPECT_EQ(Vibration::requestCount(), 0) << "at " << spinner->rotationSpeed.z;
            game.Step();
            ++frames;
        }
        EXPECT_EQ(frames, 15) << "a quarter of a second";
        EXPECT_NEAR(spinner->rotationSpeed.z, 1440, 0.01f);
        // With the frame that reached the top these make three frames at full speed, and one
        // request in each gives the 3 expected with vibration on.
        game.Step(2);
        EXPECT_NEAR(spinner->rotationSpeed.z, 1440, 0.01f) << "no faster than the top";
        EXPECT_EQ(Vibration::requestCount(), c.buzzesAtTop);
        if (c.vibration) {
            EXPECT_EQ(Vibration::lastDuration(), Spinner::kVibrateMilliseconds);
        }
        EXPECT_NE(figure.transform().eulerAngles().z, 0) << "the whirl turns";
        EXPECT_EQ(player.transform().eulerAngles().z, 0) << "the body does not";

        Input::QueueTouch(0, {270, 480}, TouchPhase::Ended);
        game.Step();
        EXPECT_EQ(spinner->state, SPIN::DECREASE);
        // Read after the release frame, so that only requests made during the run-down would
        // change the count.
        const int buzzes = Vibration::requestCount();
        // From 1440 at 2880 per second squared the run-down takes 0.5 s; the extra 0.05 s is three
        // frames of margin.
        game.StepSeconds(0.55f);
        EXPECT_EQ(spinner->rotationSpeed.z, 0) << "2880 degrees per second squared down";
        EXPECT_EQ(Vibration::requestCount(), buzzes);
    }
}

TEST_F(PartsScene, ASpinnerTurnsConstantlyAboutXAndYAndRotateTurnsAboutY) {
    Spinner* spinner = nullptr;
    Rotate* rotate = nullptr;
    Load([&] {
        spinner = GameObject::Create("Fan")->AddComponent<Spinner>();
        spinner->rotationSpeed = {30, 60, 0};
        GameObject* coin = GameObject::Create("Coin");
        coin->transform().SetEulerAngles({0, 0, 45});
        rotate = coin->AddComponent<Rotate>();
    });
    // With the load frame this makes 55 frames, or 0.917 s: the fan reaches 27.5 degrees about x
    // and 55 about y, the coin 91.7 about y, which is within the 2 allowed around 90.
    Step(54);
    const Vec3 fan = spinner->transform().eulerAngles();
    EXPECT_NEAR(fan.x, 30 * 55 * kFrame, 1e-2f);
    EXPECT_NEAR(fan.y, 60 * 55 * kFrame, 1e-2f);
    EXPECT_EQ(fan.z, 0) << "at rest about z";
    const Vec3 coin = rotate->transform().eulerAngles();
    EXPECT_NEAR(coin.y, 90, 2) << "100 degrees per second";
    EXPECT_EQ(coin.z, 45);
}

// The jumper --------------------------------------------------------------------------------

TEST_F(PartsScene, AJumperBouncesWithItsShadowPausesWhenOffAndStartsOverWhenOn) {
    Jumper* jumper = nullptr;
    GameObject* shadow = nullptr;
    Load([&] {
        GameObject* decor = GameObject::Create("Decor");
        // The shadow is a sibling of the body, not its child, so the body's rise does not carry it
        // along.
        shadow = GameObject::Create("Shadow", decor);
        GameObject* body = GameObject::Create("Body", decor);
        body->transform().SetLocalPosition({0, Jumper::kRestHeight, 0});
        jumper = body->AddComponent<Jumper>();
        jumper->shadow = shadow;
    });
    Transform& t = jumper->transform();
    Step(30);
    // Halfway through the rise out-cubic gives 1 - 0.5^3 = 0.875, so the height is 0.5 + 1.5 x
    // 0.875 = 1.81. The tolerance covers a frame more or less.
    EXPECT_NEAR(t.localPosition().y, 0.5f + 1.5f * Evaluate(Ease::OutCubic, 0.5f), 0.05f);
    Step(30);
    EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-3f) << "the top after `time`";
    EXPECT_NEAR(shadow->transform().localScale().x, 0.3f, 1e-3f);
    EXPECT_NEAR(shadow->transform().localScale().y, 0.3f, 1e-3f);
    // The fall ends fast (in-cubic): within a frame of landing it is close to the ground.
    Step(60);
    // One frame short of landing in-cubic gives (59/60)^3 = 0.951, which leaves 1.5 x 0.049 =
    // 0.074 of height. The shadow is then 0.7 x 0.049 = 0.034 short of full size.
    EXPECT_NEAR(t.localPosition().y, 0.5f, 0.1f) << "landed";
    EXPECT_NEAR(shadow->transform().localScale().x, 1, 0.05f);

    // Half a second into the next bounce the body is high up, so holding still and starting over
    // give clearly different heights.
    Step(30);
    jumper->SetEnabled(false);
    const float paused = t.localPosition().y;
    Step(20);
    EXPECT_EQ(t.localPosition().y, paused);
    jumper->SetEnabled(true);
    // No frame has run since the switch, so enabling itself puts the body back at rest height. The
    // full 60 frames to the top then show that the rise starts from zero too.
    EXPECT_NEAR(t.localPosition().y, 0.5f, 1e-3f) << "starts over";
    Step(60);
    EXPECT_NEAR(t.localPosition().y, 2.0f, 1e-3f);
}

// Self-removing objects and the pool --------------------------------------------------------

struct DestroyCase {
    const char* what;
    // Takes precedence over typeDestroy: the first case sets it together with Destroy and still
    // ends in the pool.
    bool isPutToPool;
    TypeDestroy typeDestroy;
    enum Outcome { Pooled, Destroyed, SwitchedOff } outcome;
};

TEST_F(PartsScene, AnAutoDestructorRemovesItsObjectTheWayItIsToldAfterItsTime) {
    const DestroyCase cases[] = {
        {"to the pool whatever the type says", true, TypeDestroy::Destroy, DestroyCase::Pooled},
        {"to the pool by type", false, TypeDestroy::PutToPool, DestroyCase::Pooled},
        {"destroyed", false, TypeDestroy::Destroy, DestroyCase::Destroyed},
        {"switched off", false, TypeDestroy::Disable, DestroyCase::SwitchedOff},
    };
    ObjectPool* pool = nullptr;
    Load([&] { pool = GameObject::Create("Pool")->AddComponent<ObjectPool>(); });
    for (const DestroyCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A path of its own for each case keeps the idle counts apart, so an object pooled by one
        // case is not handed to the next.
        const std::string path = std::string("FX/") + c.what;
        Templates::Register(path, [&c](GameObject& g) {
            auto* d = g.AddComponent<AutoDestructor>();
            d->isPutToPool = c.isPutToPool;
            d->typeDestroy = c.typeDestroy;
        });
        // The reference turns false once the object is destroyed, which lets the Destroyed case be
        // checked without touching a dead object.
        Ref<GameObject> fx = pool->Spawn(path, {});
        // 89 frames are 1.483 s and the two after them make 1.517 s, one frame on either side of
        // the 1.5 s lifetime.
        Step(89);
        ASSERT_TRUE(fx && fx->activeSelf()) << "still there just before 1.5 s";
        Step(2);
        switch (c.outcome) {
        case DestroyCase::Pooled:
            ASSERT_TRUE(fx);
            EXPECT_FALSE(fx->activeSelf());
            EXPECT_EQ(pool->IdleCount(path), 1);
            // The same object comes back, with its time counted afresh.
            EXPECT_EQ(pool->Spawn(path, {}), fx.get());
            // One second is less than a full lifetime, but added to the time already spent it
            // would be far more; the object stays active only if its time restarted.
            Step(60);
            EXPECT_TRUE(fx->activeSelf());
            break;
        case DestroyCase::Destroyed:
            EXPECT_FALSE(fx);
            break;
        case DestroyCase::SwitchedOff:
            ASSERT_TRUE(fx);
            EXPECT_FALSE(fx->activeSelf());
            EXPECT_EQ(pool->IdleCount(path), 0);
            break;
        }
    }
    // The registered builders hold references to the local cases, so they must not outlive this
    // test.
    Templates::Clear();
}

TEST_F(PartsScene, ABoardEffectGoesBackToTheLevelsPoolWhenItsBurstHasPlayed) {
    GameObject* level = nullptr;
    Load([&] { level = GameObject::Create("Level"); });
    BoardEffects::Dust(*level, {2, 0, 0});
    ObjectPool& pool = BoardEffects::LevelPool(*level);
    EXPECT_EQ(pool.gameObject().parent(), level) << "the pool lives and dies with the level";
    EXPECT_EQ(pool.IdleCount(BoardEffects::kDust), 0);
    // Half a second is enough for the burst to end and the puff to become idle. Only then can the
    // second Dust call take it instead of building another.
    Step(30);
    EXPECT_EQ(pool.IdleCount(BoardEffects::kDust), 1);
    BoardEffects::Dust(*level, {-2, 0, 0});
    EXPECT_EQ(pool.builtCount(), 1) << "the second puff reuses the first";
}

// Materials ---------------------------------------------------------------------------------

TEST_F(PartsScene, AValuePingPongsPerFrameOnTheSpritesOwnMaterialOnly) {
    auto shared = std::make_shared<Material>("glow");
    shared->SetFloat("_Brightness", 0);
    MaterialValueModifier* pulse = nullptr;
    SpriteRenderer* other = nullptr;
    Load([&] {
        GameObject* vent = GameObject::Create("Vent");
        vent->AddComponent<SpriteRenderer>()->sharedMaterials = {shared};
        pulse = vent->AddComponent<MaterialValueModifier>();
        pulse->propertyName = "_Brightness";
        other = GameObject::Create("Other")->AddComponent<SpriteRenderer>();
        other->sharedMaterials = {shared};
    });
    // Reads the sprite's own material, which is where the component writes; the shared one is
    // checked separately.
    auto drawn = [&] {
        return pulse->GetComponent<SpriteRenderer>()->material()->GetFloat("_Brightness");
    };
    // The load frame ran the first step.
    Step(9);
    EXPECT_NEAR(pulse->value, 1, 1e-5f) << "ten frames from one end to the other";
    EXPECT_LT(pulse->speed, 0);
    Step(10);
    EXPECT_NEAR(pulse->value, 0, 1e-5f);
    EXPECT_GT(pulse->speed, 0);
    EXPECT_NEAR(drawn(), pulse->value, 1e-6f);
    EXPECT_EQ(shared->GetFloat("_Brightness"), 0) << "the shared material is untouched";
    EXPECT_EQ(other->drawnColor(), Color::Black()) << "the other sprite is drawn as before";
}

TEST_F(PartsScene, ABeltScrollsItsOwnCopyOfTheMaterialAndWraps) {
    auto shared = std::make_shared<Material>("belt");
    shared->SetTextureOffset("_MainTex", {0.25f, 0});
    AutoScrollUV* belt = nullptr;
    Load([&] {
        GameObject* o = GameObject::Create("Belt");
        o->AddComponent<SpriteRenderer>()->sharedMaterials = {shared};
        belt = o->AddComponent<AutoScrollUV>();
        belt->scrollSpeed = {0.5f, -0.25f};
    });
    auto* sprite = belt->GetComponent<SpriteRenderer>();
    // One second with the load frame: x goes from 0.25 to 0.25 + 0.5 = 0.75, and y from 0 to
    // -0.25, which wraps to 0.75.
    Step(59);
    EXPECT_NEAR(belt->offset.x, 0.75f, 1e-3f) << "started from the material's offset";
    EXPECT_NEAR(belt->offset.y, 0.75f, 1e-3f) << "wrapped into one image";
    EXPECT_NEAR(sprite->drawnTextureOffset().x, 0.75f, 1e-3f);
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), (Vec2{0.25f, 0}));
}

TEST_F(PartsScene, AMaterialColourKeepsSaturationAndValueAndOnlyChangesItsOwnSprite) {
    // The default colour has value 0.87 and saturation 0.25, so green and blue are 0.87 x (1 -
    // 0.25) = 0.6525.
    const Color rose = MaterialModifier().mainColor;
    EXPECT_NEAR(rose.r, 0.87f, 1e-4f);
    EXPECT_NEAR(rose.g, 0.87f * 0.75f, 1e-4f);
    EXPECT_NEAR(rose.b, 0.87f * 0.75f, 1e-4f);

    auto shared = std::make_shared<Material>("decor");
    std::vector<SpriteRenderer*> sprites;
    const Color fixed = Color::Hex(0x4DA3FF);
    Load([&] {
        for (int i = 0; i < 6; ++i) {
            GameObject* o = GameObject::Create("Decor");
            auto* s = o->AddComponent<SpriteRenderer>();
            s->sharedMaterials = {shared};
            sprites.push_back(s);
            auto* m = o->AddComponent<MaterialModifier>();
            // The first sprite keeps the fixed colour and the other five draw a random hue. They
            // share one material, so a write to it would show on the others as well.
            m->isRandom = i > 0;
            m->mainColor = fixed;
        }
    });
    EXPECT_EQ(sprites[0]->drawnColor(), fixed) << "not random: the colour itself";
    const Hsv want = RGBToHSV(fixed);
    std::set<int> hues;
    for (size_t i = 1; i < sprites.size(); ++i) {
        const Hsv got = RGBToHSV(sprites[i]->drawnColor());
        EXPECT_NEAR(got.s, want.s, 1e-4f);
        EXPECT_NEAR(got.v, want.v, 1e-4f);
        // Hues are told apart in hundredths of a turn, so tiny differences do not count as
        // distinct; at least three of the five must differ.
        hues.insert(static_cast<int>(got.h * 100));
    }
    EXPECT_GT(hues.size(), 2u) << "random hues";
    EXPECT_TRUE(shared->empty()) << "the shared material is untouched";
}

TEST(Hsv, ConvertsBothWaysAndClampsWhatIsOutOfRange) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    for (const Case& c :
         {Case{0, 1, 1, {1, 0, 0}}, Case{1.0f / 3, 1, 1, {0, 1, 0}},
          Case{2.0f / 3, 0.5f, 1, {0.5f, 0.5f, 1}}, Case{0.5f, 0, 0.4f, {0.4f, 0.4f, 0.4f}},
          Case{0, 25, 87, {1, 0, 0}}, Case{1, 1, 1, {1, 0, 0}}}) {
        const Color got = HSVToRGB(c.h, c.s, c.v);
        EXPECT_NEAR(got.r, c.rgb.r, 1e-5f) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(got.g, c.rgb.g, 1e-5f) << c.h << " " << c.s << " " << c.v;
        EXPECT_NEAR(got.b, c.rgb.b, 1e-5f) << c.h << " " << c.s << " " << c.v;
        // These cannot come back as they went in: a clamped saturation is lost, hue 1 returns as
        // 0, and a grey has no hue.
        if (c.s > 1 || c.h >= 1 || c.s == 0) continue;
        const Hsv back = RGBToHSV(got);
        EXPECT_NEAR(back.h, c.h, 1e-5f);
        EXPECT_NEAR(back.s, c.s, 1e-5f);
        EXPECT_NEAR(back.v, c.v, 1e-5f);
    }
}

// The camera-facing bar ---------------------------------------------------------------------

TEST_F(PartsScene, ACooldownBarStaysUprightUnderATurningParentAndFillsWithinBounds) {
    CooldownSprite* bar = nullptr;
    Load([&] {
        GameObject::Create("Camera")->AddComponent<Camera>();
        GameObject* enemy = GameObject::Create("Enemy");
        // The bar hangs two levels below this quarter turn, so a z angle of 0 in the world means
        // that it cancelled its parent's rotation.
        enemy->transform().SetEulerAngles({0, 0, 90});
        GameObject* holder = GameObject::Create("Cooldown", enemy);
        bar = holder->AddComponent<CooldownSprite>();
        bar->cooldownBar = GameObject::Create("Bar", holder)->AddComponent<SpriteRenderer>();
    });
    Step();
    EXPECT_EQ(bar->transform().eulerAngles().z, 0);
    // The fill is clamped to 0..1 and becomes the width: -1 gives 0, 0.25 stays and 2 gives 1,
    // while the height stays 1.
    for (auto [percent, width] : {std::pair{-1.0f, 0.0f}, {0.25f, 0.25f}, {2.0f, 1.0f}}) {
        bar->SetValue(percent);
        EXPECT_EQ(bar->cooldownBar->size, (Vec2{width, 1})) << percent;
    }
}

} // namespace
