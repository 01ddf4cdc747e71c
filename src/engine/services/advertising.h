#pragma once
// The advertising client the game talks to: initialised once with the game's identifier, it makes
// placements ready after a while and shows their content; a rewarded placement reports at the
// end whether it was watched to the end. The launch screen initialises it; the match master
// shows the rewarded video from the game-over screen.

#include <functional>
#include <memory>
#include <string>

namespace engine {

class Engine;

// How a shown placement ended.
enum class ShowResult { Finished, Skipped, Failed };

// What a placement holds now. Only showable content can be shown.
struct PlacementContent {
  std::string placementId;
  bool showable = false;
};

// The words of a card that a client draws itself, in the player's language: the game hands them
// in before showing, since the engine knows no language. A client with its own screens ignores them.
struct AdvertisingCaptions {
  std::string title = "Advertisement";
  std::string testTitle = "Test advertisement";
  std::string message = "Watch to the end for your reward";
  std::string skip = "Skip";
};

class Advertising {
 public:
  using Finish = std::function<void(ShowResult)>;

  virtual ~Advertising() = default;

  virtual void Initialize(const std::string& gameId, bool testMode) = 0;
  virtual bool isInitialized() const = 0;
  virtual bool IsReady(const std::string& placementId) const = 0;
  virtual PlacementContent GetPlacementContent(const std::string& placementId) const = 0;
  // Shows the content over the active scene; `finish` is called once, when it ends.
  virtual void Show(const PlacementContent& content, Finish finish) = 0;
  // For the cards shown from now on.
  virtual void Captions(const AdvertisingCaptions& /*captions*/) {}

  // Once a frame (before input reaches the game), with the unscaled frame time in seconds.
  virtual void Tick(Engine& engine, float unscaledSeconds) = 0;

  // The engine's client: the installed one, else a LocalAdvertising.
  static Advertising& Of(Engine& engine);
  static Advertising& Install(Engine& engine, std::unique_ptr<Advertising> advertising);
};

}  // namespace engine
