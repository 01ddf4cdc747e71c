#pragma once
// Advertising that works offline: a rewarded "video" is an in-game card with a progress bar that
// plays for a few seconds of unscaled time and a skip button. Placements become ready a moment
// after initialising and again after each showing. Only "rewardedVideo" is served.

#include <string>

#include "engine/core/object.h"
#include "engine/services/advertising.h"

namespace engine {

class GameObject;
namespace ui {
class Image;
}

class LocalAdvertising : public Advertising {
 public:
  static constexpr const char* kRewardedPlacement = "rewardedVideo";
  static constexpr float kReadyDelay = 0.5f;
  static constexpr float kVideoSeconds = 5.0f;

  explicit LocalAdvertising(Engine& engine) : engine_(&engine) {}

  void Initialize(const std::string& gameId, bool testMode) override;
  bool isInitialized() const override { return initialized_; }
  bool IsReady(const std::string& placementId) const override;
  PlacementContent GetPlacementContent(const std::string& placementId) const override;
  void Show(const PlacementContent& content, Finish finish) override;
  void Tick(Engine& engine, float unscaledSeconds) override;
  void Captions(const AdvertisingCaptions& captions) override { captions_ = captions; }

  // The card being shown, or none; its skip button ends the showing as skipped.
  GameObject* card() const { return card_.get(); }
  // Seconds of the current showing played so far.
  float played() const { return played_; }
  void Skip();

 private:
  void End(ShowResult result);

  Engine* engine_;
  bool initialized_ = false;
  bool testMode_ = false;
  double clock_ = 0.0;
  double readyAt_ = 0.0;
  bool showing_ = false;
  float played_ = 0.0f;
  Ref<GameObject> card_;
  Ref<ui::Image> progress_;
  Finish finish_;
  AdvertisingCaptions captions_;
};

}  // namespace engine
