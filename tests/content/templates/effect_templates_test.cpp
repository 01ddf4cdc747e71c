/*
 * Builds the effect templates and checks them first at rest, then as copies living in a stepped
 * headless world. The base fixture makes the templates before each test; a test then builds a
 * scene, instantiates a template into it, advances time and looks at particles, physics, counters
 * and the log. References to spawned copies turn false once the object is destroyed, which is how
 * removal is observed. The coin tests extend the fixture with an arena, and the one-shot effects
 * share one parameterized test.
 */
#include "content/templates/effect_templates.h"

#include <gtest/gtest.h>

#include <functional>

#include "audio/audio_manager.h"
#include "content/templates/coin_spin.h"
#include "enemies/coin_behaviour.h"
#include "enemies/golden_coins_counter.h"
#include "engine/backends/headless/test_world.h"
#include "engine/physics/box_collider_2d.h"
#include "engine/physics/circle_collider_2d.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/preferences.h"
#include "match/game_master.h"
#include "match/pause_menu.h"
#include "shipped_tables.h"
#include "support/game_world.h"

namespace content::templates {
namespace {

using testing::LogText;

class EffectTemplatesTest : public ::testing::Test {
 protected:
  // Templates are made before a scene is built, so a test can instantiate them inside its own
  // Build callback and again after a rebuild.
  void SetUp() override { effects = BuildEffectTemplates(world.engine()); }

  // Mean position of every particle of the effect's tree.
  static glm::vec3 ParticleCentre(const engine::GameObject* effect, int* count) {
    // Sums over the whole tree and divides once, so systems with more particles weigh more:
    // particles at x 0.2, 0.2 and 0.8 give 0.4. With no particles the zero sum is returned
    // undivided, so callers check the count, which is always written, before trusting the centre.
    glm::vec3 sum(0.0f);
    *count = 0;
    for (const auto* ps : effect->GetComponentsInChildren<engine::ParticleSystem>())
      for (const engine::Particle& p : ps->particles()) {
        sum += p.position;
        ++*count;
      }
    return *count ? sum / float(*count) : sum;
  }

  // Members are destroyed in reverse order, so the template references go before the world that
  // holds the engine. Swapping the two would reverse that.
  GameWorld world;
  EffectTemplates effects;
};

TEST_F(EffectTemplatesTest, EveryTemplateBuildsWithoutALogLine) {
  EXPECT_EQ(world.log().Captured().size(), 0u) << LogText(world.log());
  for (const engine::Ref<engine::GameObject>& t :
       {effects.coin, effects.bloodSpray, effects.bloodBurst, effects.deathBurst, effects.sparks}) {
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isTemplate());
  }
  // Collects sprite addresses, so two stains sharing a picture would collapse into one and the
  // size would fall below four.
  std::set<const engine::Sprite*> stainPictures;
  for (const auto& stain : effects.bloodStains) {
    ASSERT_TRUE(stain);
    const auto* renderer = stain->GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->sprite(), nullptr);
    stainPictures.insert(renderer->sprite().get());
  }
  EXPECT_EQ(stainPictures.size(), 4u) << "four different splats";
  // Every effect is a one-shot that removes its whole tree from its root.
  for (const engine::Ref<engine::GameObject>& t : {effects.bloodSpray, effects.bloodBurst, effects.deathBurst, effects.sparks}) {
    SCOPED_TRACE(t->name());
    // The root carries the stop action that takes the tree away, and no part may loop, because a
    // looping part would go on emitting and never finish.
    const auto* root = t->GetComponent<engine::ParticleSystem>();
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->looping);
    EXPECT_EQ(root->stopAction, engine::ParticleStopAction::Destroy);
    for (const auto* ps : t->GetComponentsInChildren<engine::ParticleSystem>(true)) {
      EXPECT_FALSE(ps->looping);
      EXPECT_TRUE(ps->playOnAwake);
    }
  }
}

TEST_F(EffectTemplatesTest, TheCoinIsABodyWithATriggerChildCarryingCoinBehaviour) {
  const engine::GameObject* coin = effects.coin.get();
  EXPECT_EQ(coin->layer(), vocabulary::layers::kCoin);
  ASSERT_NE(coin->GetComponent<engine::Rigidbody2D>(), nullptr);
  const auto* solid = coin->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(solid, nullptr);
  EXPECT_FALSE(solid->isTrigger());
  EXPECT_EQ(coin->GetComponent<CoinBehaviour>(), nullptr);
  // The behaviour sits on a child and not on the root because the two colliders do different jobs:
  // the solid circle rests on the ground, while the trigger only reports who passes through.
  const engine::GameObject* pickup = nullptr;
  for (engine::Transform* child : coin->transform()->children())
    if (child->gameObject()->GetComponent<CoinBehaviour>()) pickup = child->gameObject();
  ASSERT_NE(pickup, nullptr);
  const auto* trigger = pickup->GetComponent<engine::CircleCollider2D>();
  ASSERT_NE(trigger, nullptr);
  EXPECT_TRUE(trigger->isTrigger());
  // The two halves need different layer rules. The body ignores fighters and enemies so that it
  // neither blocks them nor gets pushed, yet the child's layer must still meet the fighter's, or
  // no pickup would be reported.
  auto& physics = engine::PhysicsWorld::Of(world.engine());
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(vocabulary::layers::kCoin, vocabulary::layers::kFighter));
  EXPECT_TRUE(physics.GetIgnoreLayerCollision(vocabulary::layers::kCoin, vocabulary::layers::kEnemy));
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(vocabulary::layers::kCoin, vocabulary::layers::kDefault)) << "it rests on the ground";
  EXPECT_FALSE(physics.GetIgnoreLayerCollision(pickup->layer(), vocabulary::layers::kFighter)) << "the fighter can pick it up";
}

// The arena around a dropped coin: ground, match master, sound registry, a gold label.
class CoinDropTest : public EffectTemplatesTest {
 protected:
  // The optional extra callback runs last, when the ground, the master and the coin already exist,
  // so it can add a walker to a finished arena.
  void BuildArena(const std::function<void(engine::Engine&)>& extra) {
    world.Build(
        [&](engine::Engine& e) {
          engine::GameObject* ground = e.CreateObject("Ground");
          ground->tag("Ground");
          // A box one unit high centred at -0.5 puts the ground's surface at y = 0, so heights in
          // the tests can be read directly as heights above ground.
          ground->transform()->position({0.0f, -0.5f, 0.0f});
          ground->AddComponent<engine::BoxCollider2D>()->size({40.0f, 1.0f});
          engine::GameObject* audio = e.CreateObject("AudioManager");
          audio->tag("AudioManager");
          audio->AddComponent<AudioManager>();
          engine::GameObject* gm = e.CreateObject("GM");
          gm->tag("GM");
          master = gm->AddComponent<GameMaster>();
          engine::GameObject* pause = e.CreateObject("PauseMenu");
          auto* menu = pause->AddComponent<PauseMenu>();
          menu->pauseMenuUI = e.CreateObject("PauseScreen", pause->transform());
          menu->pauseMenuUI->SetActive(false);
          e.CreateObject("Gold")->AddComponent<GoldenCoinsCounter>();
          coin = e.Instantiate(effects.coin.get(), glm::vec3(0.0f, 2.0f, 0.0f), glm::quat(1, 0, 0, 0));
          // Tests that need nothing more pass {}, which makes an empty std::function; calling it
          // would throw.
          if (extra) extra(e);
        },
        "ArenaForest");
  }

  // A body walking through the coin along x, on the fighter's layer.
  engine::GameObject* Walker(engine::Engine& e, const std::string& tag, int layer) {
    // The walker's box is 1.8 high and centred at 0.9, so its feet are at y = 0. Starting at x =
    // -3 with speed 3 it is at the coin after about one second and near x = 6 after three.
    engine::GameObject* walker = e.CreateObject("Walker");
    walker->tag(tag);
    walker->layer(layer);
    walker->transform()->position({-3.0f, 0.9f, 0.0f});
    auto* body = walker->AddComponent<engine::Rigidbody2D>();
    // A kinematic body keeps its set velocity and does not fall, so its path stays predictable
    // without any movement code.
    body->bodyType(engine::RigidbodyType2D::Kinematic);
    body->velocity({3.0f, 0.0f});
    walker->AddComponent<engine::BoxCollider2D>()->size({0.6f, 1.8f});
    return walker;
  }

  GameMaster* master = nullptr;
  engine::Ref<engine::GameObject> coin;
};

TEST_F(CoinDropTest, ACoinFallsAndRestsOnTheGround) {
  BuildArena({});
  world.StepSeconds(3.0);
  ASSERT_TRUE(coin);
  // With the surface at y = 0, a resting circle has its centre one radius up. The tolerances leave
  // room for the solver's small overlap and jitter.
  EXPECT_NEAR(coin->transform()->position().y, kCoinBodyRadius, 0.03f);
  EXPECT_NEAR(coin->transform()->position().x, 0.0f, 0.05f);
  EXPECT_LT(glm::length(coin->GetComponent<engine::Rigidbody2D>()->velocity()), 0.05f);
  EXPECT_EQ(world.log().Captured().size(), 0u) << LogText(world.log());
}

TEST_F(CoinDropTest, TheFighterWalkingThroughCountsItOnce) {
  engine::Ref<engine::GameObject> walker;
  BuildArena([&](engine::Engine& e) { walker = Walker(e, "Character", vocabulary::layers::kFighter); });
  // The amount is static and carries over between tests, so it is set here, after the arena is
  // built, to a known start. One pickup must take it from 4 to 5, both in memory and in the
  // preferences.
  GoldenCoinsCounter::goldenCoinsAmount = 4;
  world.StepSeconds(3.0);
  EXPECT_FALSE(coin) << "root and trigger gone together";
  EXPECT_EQ(master->coinsCounter, 1);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 5);
  EXPECT_EQ(engine::Preferences::Of(world.engine()).GetInt("GoldenCoinsAmount"), 5);
  // The arena's AudioManager is given no sounds, so a request leaves this line in the log, and
  // counting the lines counts the requests.
  EXPECT_EQ(world.log().Count("Sound: CoinPickup Not found!"), 1) << "one pickup sound asked for";
  ASSERT_TRUE(walker);
  EXPECT_GT(walker->transform()->position().x, 3.0f) << "the coin never stood in the fighter's way";
}

TEST_F(CoinDropTest, AnEnemyWalkingThroughLeavesIt) {
  BuildArena([&](engine::Engine& e) { Walker(e, "Enemy", vocabulary::layers::kEnemy); });
  GoldenCoinsCounter::goldenCoinsAmount = 0;
  world.StepSeconds(3.0);
  ASSERT_TRUE(coin);
  // The coin starts at x = 0 and the enemy crosses that spot, so a coin still there shows that the
  // bodies did not collide.
  EXPECT_NEAR(coin->transform()->position().x, 0.0f, 0.05f) << "not pushed aside";
  EXPECT_EQ(master->coinsCounter, 0);
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 0);
}

TEST_F(CoinDropTest, TheCoinSpins) {
  BuildArena({});
  engine::GameObject* face = coin->GetComponentInChildren<CoinSpin>()->gameObject();
  // The start values are the opposite extremes, so they are replaced as soon as a sample goes
  // beyond them. The coin turns by changing its x scale: a face stuck at 1 fails the first check
  // below, one stuck at 0.2 the second.
  float narrowest = 1.0f, widest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    world.Step();
    narrowest = std::min(narrowest, face->transform()->localScale().x);
    widest = std::max(widest, face->transform()->localScale().x);
  }
  EXPECT_LT(narrowest, 0.3f);
  EXPECT_GT(widest, 0.9f);
}

// The effect is named by a pointer to member because the cases are created before any fixture
// exists; the test applies it to its own templates. The name becomes part of the test's name, so
// it must be unique and hold only letters, digits or underscores.
struct EffectCase {
  const char* name;
  engine::Ref<engine::GameObject> EffectTemplates::*effect;
  glm::vec3 euler;  // as the game spawns it
};

// WithParamInterface adds the parameter without a second ::testing::Test base, which TestWithParam
// would bring in beside the fixture's own.
class EffectPlayTest : public EffectTemplatesTest, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(EffectPlayTest, PlaysThenRemovesItself) {
  const EffectCase& c = GetParam();
  engine::Ref<engine::GameObject> copy;
  world.Build([&](engine::Engine& e) {
    copy = e.Instantiate((effects.*c.effect).get(), glm::vec3(1.0f, 1.0f, 0.0f), engine::Transform::EulerToQuat(c.euler));
  });
  world.Step(3);
  int count = 0;
  ParticleCentre(copy.get(), &count);
  EXPECT_GT(count, 0) << "playing from the moment it is spawned";
  world.StepSeconds(3.0);
  EXPECT_FALSE(copy) << "gone with all its parts once played";
  // The copy was the only thing in this scene, so any child left behind would show up in the
  // count.
  EXPECT_EQ(world.engine().activeScene().objects().size(), 0u);
  EXPECT_EQ(world.log().Captured().size(), 0u) << LogText(world.log());
}

INSTANTIATE_TEST_SUITE_P(
    Effects, EffectPlayTest,
    ::testing::Values(EffectCase{"BloodSprayHit", &EffectTemplates::bloodSpray, {0, 0, 0}},
                      EffectCase{"BloodSprayHitFromTheRight", &EffectTemplates::bloodSpray, {0, -180, 0}},
                      EffectCase{"BloodBurstHit", &EffectTemplates::bloodBurst, {0, 0, 0}},
                      EffectCase{"BloodBurstDeath", &EffectTemplates::bloodBurst, {-90, 0, 0}},
                      EffectCase{"DeathBurst", &EffectTemplates::deathBurst, {-90, 0, 0}},
                      EffectCase{"Sparks", &EffectTemplates::sparks, {0, 0, 0}}),
    [](const ::testing::TestParamInfo<EffectCase>& info) { return std::string(info.param.name); });

// The spray leaves away from the blow: toward +x as built, toward -x when turned half about y.
TEST_F(EffectTemplatesTest, TheBloodSprayFliesAwayFromTheBlow) {
  // Each pass builds a fresh scene from the same templates. The spray is spawned at the origin, so
  // the mean particle position is itself the distance travelled and its sign gives the direction.
  for (const float turn : {0.0f, -180.0f}) {
    SCOPED_TRACE(turn);
    engine::Ref<engine::GameObject> copy;
    world.Build([&](engine::Engine& e) {
      copy = e.Instantiate(effects.bloodSpray.get(), glm::vec3(0.0f), engine::Transform::EulerToQuat({0, turn, 0}));
    });
    world.Step(8);
    int count = 0;
    const glm::vec3 centre = ParticleCentre(copy.get(), &count);
    ASSERT_GT(count, 0);
    if (turn == 0.0f)
      EXPECT_GT(centre.x, 0.2f);
    else
      EXPECT_LT(centre.x, -0.2f);
    EXPECT_LT(centre.y, 0.05f) << "the drops fall";
  }
}

TEST_F(EffectTemplatesTest, AStainLiesAWhileThenFadesAway) {
  engine::Ref<engine::GameObject> stain;
  // Three moments are sampled: at 5 seconds the alpha still equals the template's, at 10 it is
  // lower, and by 14 the object is gone.
  world.Build([&](engine::Engine& e) { stain = e.Instantiate(effects.bloodStains[2].get(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0)); });
  world.StepSeconds(5.0);
  ASSERT_TRUE(stain);
  const float alpha = stain->GetComponent<engine::SpriteRenderer>()->color().a;
  EXPECT_FLOAT_EQ(alpha, effects.bloodStains[2]->GetComponent<engine::SpriteRenderer>()->color().a);
  world.StepSeconds(5.0);
  ASSERT_TRUE(stain) << "still fading";
  EXPECT_LT(stain->GetComponent<engine::SpriteRenderer>()->color().a, alpha);
  world.StepSeconds(4.0);
  EXPECT_FALSE(stain);
}

}  // namespace
}  // namespace content::templates
