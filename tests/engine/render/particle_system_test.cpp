/*
 * Steps particle systems through a known number of frames and checks how many particles exist and
 * what their velocity, size, colour and place are. ParticleWorld builds one system per test, and
 * the test's callback sets it up during the scene build. At 0.02 s a frame, 50 frames are one
 * second, and the expected counts follow from that. Checks near a time limit leave a frame or more
 * of margin on either side.
 */
#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "render_world.h"

using namespace engine;

namespace {

// A world at 50 frames per second, so seconds map to whole frames.
struct ParticleWorld {
  RenderWorld world;
  ParticleSystem* system = nullptr;

  // The setup callback runs after the defaults below, so a test can override them. It also runs
  // inside Build, so the settings are in place before the first step.
  template <class Setup>
  explicit ParticleWorld(Setup setup) {
    world.runner().frameTime(0.02f);
    world.Build([&](Engine& e) {
      system = e.CreateObject("Effect")->AddComponent<ParticleSystem>();
      // A lifetime of 100 s outlasts the tests here, so unless a test shortens it the particle
      // count equals the number emitted. Zero speed keeps particles where they start.
      system->startLifetime = 100.0f;
      system->startSpeed = 0.0f;
      setup(*system);
    });
  }
};

struct EmissionCase {
  const char* name;
  float rate;
  std::vector<ParticleBurst> bursts;
  float duration;
  bool looping;
  int frames;
  int expected;
};

TEST(ParticleSystemTest, EmitsRateTimesTimePlusBursts) {
  // Expected counts are rate times seconds plus bursts: 30 per second over 150 * 0.02 = 3 s gives
  // 90. The burst at 0.5 s is tried at 24 frames (0.48 s) and at 26 (0.52 s). With a loop of 1 s,
  // 140 frames (2.8 s) contain loop starts at 0, 1 and 2 s, so 3 * 4 = 12. The non-looping system
  // emits for 2 of its 5 seconds: 20.
  const EmissionCase cases[] = {
      {"rate only", 10, {}, 5, true, 50, 10},
      {"rate for three seconds", 30, {}, 5, true, 150, 90},
      {"burst at start", 0, {{0.0f, 25, 1, 0.01f}}, 5, true, 1, 25},
      {"burst later, not yet", 0, {{0.5f, 25, 1, 0.01f}}, 5, true, 24, 0},
      {"burst later, reached", 0, {{0.5f, 25, 1, 0.01f}}, 5, true, 26, 25},
      {"repeated burst", 0, {{0.0f, 5, 3, 0.1f}}, 5, true, 50, 15},
      {"burst each loop", 0, {{0.0f, 4, 1, 0.01f}}, 1, true, 140, 12},
      {"non-looping stops at its duration", 10, {}, 2, false, 250, 20},
  };
  for (const EmissionCase& c : cases) {
    SCOPED_TRACE(c.name);
    ParticleWorld pw([&](ParticleSystem& s) {
      s.rateOverTime = c.rate;
      s.bursts = c.bursts;
      s.duration = c.duration;
      s.looping = c.looping;
    });
    pw.world.Step(c.frames);
    EXPECT_EQ(pw.system->particleCount(), c.expected);
  }
}

TEST(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
  ParticleWorld pw([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 10, 1, 0.01f}};
    s.startLifetime = 0.5f;
  });
  // 24 frames are 0.48 s, just short of the 0.5 s lifetime; three more make 0.54 s, just past it.
  pw.world.Step(24);
  EXPECT_EQ(pw.system->particleCount(), 10);
  pw.world.Step(3);
  EXPECT_EQ(pw.system->particleCount(), 0);
  EXPECT_TRUE(pw.system->isPlaying());  // looping: it goes on
}

TEST(ParticleSystemTest, AFinishedNonLoopingSystemDestroysItsObject) {
  ParticleWorld pw([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 3, 1, 0.01f}};
    s.looping = false;
    s.duration = 0.2f;
    s.startLifetime = 1.0f;
    s.stopAction = ParticleStopAction::Destroy;
  });
  // The Ref turns false once the object is destroyed, which lets the test ask about it afterwards.
  // The raw pw.system pointer must not be used after that point.
  Ref<GameObject> effect = pw.system->gameObject();
  pw.world.Step(20);  // emission ended at 0.2 s, the particles are still in flight
  ASSERT_TRUE(effect);
  EXPECT_TRUE(pw.system->isPlaying());
  EXPECT_FALSE(pw.system->isEmitting());
  // 20 + 33 = 53 frames are 1.06 s, so the particles from the burst at time 0 have outlived their
  // 1 s.
  pw.world.Step(33);
  EXPECT_FALSE(effect);
}

TEST(ParticleSystemTest, StopLetsParticlesLiveOutAndPlayOnAwakeCanBeOff) {
  // 50 per second at 0.02 s a frame is one particle per frame, so the counts below equal the
  // frames stepped.
  ParticleWorld pw([](ParticleSystem& s) { s.rateOverTime = 50; });
  pw.world.Step(10);
  EXPECT_EQ(pw.system->particleCount(), 10);
  pw.system->Stop();
  EXPECT_FALSE(pw.system->isPlaying());
  // Stopping ends emission but leaves living particles alone; ten more frames neither add nor
  // remove one. Clear is what empties the system.
  pw.world.Step(10);
  EXPECT_EQ(pw.system->particleCount(), 10);
  pw.system->Clear();
  EXPECT_EQ(pw.system->particleCount(), 0);

  ParticleWorld idle([](ParticleSystem& s) { s.playOnAwake = false; });
  idle.world.Step(50);
  EXPECT_EQ(idle.system->particleCount(), 0);
  EXPECT_FALSE(idle.system->isPlaying());
  idle.system->Play();
  idle.world.Step(50);
  // This setup does not set a rate, so ten particles in one second also pin the default
  // rateOverTime.
  EXPECT_EQ(idle.system->particleCount(), 10);
}

TEST(ParticleSystemTest, SwitchingTheObjectBackOnRestartsTheEffect) {
  ParticleWorld pw([](ParticleSystem& s) { s.rateOverTime = 50; });
  pw.world.Step(10);
  pw.system->gameObject()->SetActive(false);
  pw.world.Step(10);
  EXPECT_EQ(pw.system->particleCount(), 10);  // nothing simulates while off
  EXPECT_EQ(pw.world.Frame().list.size(), 0u);
  // Reactivating drops the ten old particles at once, before a step. The five counted afterwards
  // are therefore new ones.
  pw.system->gameObject()->SetActive(true);
  EXPECT_EQ(pw.system->particleCount(), 0);
  pw.world.Step(5);
  EXPECT_EQ(pw.system->particleCount(), 5);
}

TEST(ParticleSystemTest, ColourOverLifetimeCanBeReadReplacedAndTintsParticles) {
  ParticleWorld pw([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 1, 1, 0.01f}};
    s.startLifetime = 1.0f;
    // A white start colour leaves the gradient's colour unchanged, so the tint can be compared
    // directly.
    s.startColor = MinMaxColor(glm::vec4(1, 1, 1, 1));
  });
  EXPECT_FALSE(pw.system->colorOverLifetimeEnabled());
  EXPECT_EQ(pw.system->colorOverLifetime().Evaluate(0.3f), glm::vec4(1));

  // Colour keys run from red at 0 to blue at 1, and alpha keys from 1 to 0. Halfway through, the
  // expected colour is (0.5, 0, 0.5, 0.5); the 0.03 tolerance allows for a frame of age, which is
  // 0.02 of the life.
  const Gradient trail({{glm::vec3(1, 0, 0), 0.0f}, {glm::vec3(0, 0, 1), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
  pw.system->colorOverLifetime(trail);
  EXPECT_TRUE(pw.system->colorOverLifetimeEnabled());
  EXPECT_EQ(pw.system->colorOverLifetime(), trail);

  pw.world.Step(25);  // half a second into its one-second life
  const auto& items = pw.world.Frame().list.items();
  ASSERT_EQ(items.size(), 1u);
  const glm::vec4 c = items[0].v[0].color;
  EXPECT_NEAR(c.r, 0.5f, 0.03f);
  EXPECT_NEAR(c.b, 0.5f, 0.03f);
  EXPECT_NEAR(c.a, 0.5f, 0.03f);
}

TEST(ParticleSystemTest, StartValuesComeFromTheirRanges) {
  ParticleWorld pw([](ParticleSystem& s) {
    s.rateOverTime = 0;
    // A crowd of 200 makes it very likely that some sizes fall in the lowest and the highest tenth
    // of the range, which the final checks ask for: below 0.22 and above 0.38.
    s.bursts = {{0.0f, 200, 1, 0.01f}};
    s.startSize = MinMaxFloat(0.2f, 0.4f);
    s.startSpeed = MinMaxFloat(1.0f, 2.0f);
    s.shape = ParticleShape::Circle;
    s.shapeRadius = 0.5f;
  });
  pw.world.Step();
  // These starting values lie outside the range 0.2 to 0.4, so the first particle replaces both.
  float minSize = 1, maxSize = 0;
  for (const Particle& p : pw.system->particles()) {
    minSize = std::min(minSize, p.size);
    maxSize = std::max(maxSize, p.size);
    const float speed = glm::length(p.velocity);
    EXPECT_GE(speed, 1.0f - 1e-4f);
    EXPECT_LE(speed, 2.0f + 1e-4f);
    EXPECT_NEAR(p.velocity.z, 0.0f, 1e-5f);  // a circle sprays in its own plane
  }
  EXPECT_LT(minSize, 0.22f);
  EXPECT_GT(maxSize, 0.38f);
}

TEST(ParticleSystemTest, GravityPullsParticlesDown) {
  ParticleWorld pw([](ParticleSystem& s) {
    s.rateOverTime = 0;
    s.bursts = {{0.0f, 1, 1, 0.01f}};
    s.gravityModifier = 1.0f;
    s.simulationSpace = SimulationSpace::World;
  });
  // The extra frame is the one that emits the particle; the 50 after it are one second of fall.
  // With no start speed, its velocity is then gravity times 1 s.
  pw.world.Step(51);
  ASSERT_EQ(pw.system->particleCount(), 1);
  EXPECT_NEAR(pw.system->particles()[0].velocity.y, -ParticleSystem::kGravity, 0.01f);
}

// The cone sprays along the emitter's local +z: turned -90 degrees about x it sprays up the
// screen; unturned it sprays into the depth and its particles stay on the emitter's spot.
TEST(ParticleSystemTest, ConeDirectionFollowsTheEmittersThreeDimensionalTurn) {
  for (const SimulationSpace space : {SimulationSpace::Local, SimulationSpace::World}) {
    SCOPED_TRACE(space == SimulationSpace::Local ? "local" : "world");
    ParticleWorld pw([&](ParticleSystem& s) {
      s.rateOverTime = 0;
      s.bursts = {{0.0f, 1, 1, 0.01f}};
      // No angle and no radius: the particle starts at the emitter's centre and flies exactly
      // along the cone's axis.
      s.shapeAngle = 0;
      s.shapeRadius = 0;
      s.startSpeed = 2.0f;
      s.startSize = 0.1f;
      s.simulationSpace = space;
    });
    pw.system->transform()->position({1, 1, 0});
    pw.system->transform()->localEulerAngles({-90, 0, 0});
    // Removes any particle emitted before the transform was changed, so what is measured started
    // from the new position and turn.
    pw.system->Clear();
    pw.world.Step(50);
    auto items = pw.world.Frame().list.items();
    ASSERT_EQ(items.size(), 1u);
    // Corners 0 and 2 are opposite, so their mean is the quad's centre. At 2 units per second for
    // about 1 s it moves from y 1 to y 3; the tolerance of 0.1 covers a frame or two at 0.04 units
    // each.
    glm::vec2 centre = (items[0].v[0].position + items[0].v[2].position) * 0.5f;
    EXPECT_NEAR(centre.x, 1.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 3.0f, 0.1f);

    pw.system->transform()->localEulerAngles({0, 0, 0});
    pw.system->Clear();
    // The burst has already been spent, so the particle for the unturned case is emitted by hand.
    pw.system->Emit(1);
    pw.world.Step(50);
    items = pw.world.Frame().list.items();
    ASSERT_EQ(items.size(), 1u);
    centre = (items[0].v[0].position + items[0].v[2].position) * 0.5f;
    EXPECT_NEAR(centre.x, 1.0f, 1e-3f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-3f);
  }
}

}  // namespace
