/*
 * Shows a timed card as the advertisement, with Tick as its clock. Initialize starts the wait
 * until the rewarded placement is ready, and Show opens the card and keeps the caller's callback.
 * Tick fills the bar and finishes the showing when its time is up; the Skip button and the back
 * action end it early. Each of these goes through End, which removes the card, starts the next
 * wait and reports the result.
 */
#include "engine/services/local_advertising.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/services/service_overlay.h"
#include "engine/ui/focus_scope.h"
#include "engine/ui/image.h"

namespace engine {

namespace {
constexpr glm::vec2 kCardSize{1100.0f, 640.0f};
// 44 CSS pixels in a phone's browser, where the overlay draws at about 0.38.
constexpr float kSkipHeight = 124.0f;
constexpr glm::vec2 kBarSize{900.0f, 36.0f};
constexpr glm::vec4 kBarBack{0.25f, 0.26f, 0.3f, 1.0f};
constexpr glm::vec4 kBarFill{0.95f, 0.75f, 0.25f, 1.0f};
}  // namespace

void LocalAdvertising::Initialize(const std::string& gameId, bool testMode) {
  if (gameId.empty()) {
    engine_->log().Warning("Local advertising: no game identifier; advertising stays off");
    return;
  }
  initialized_ = true;
  testMode_ = testMode;
  // Measured on clock_, the sum of the frame times given to Tick, so the wait passes only while
  // Tick is called.
  readyAt_ = clock_ + kReadyDelay;
}

bool LocalAdvertising::IsReady(const std::string& placementId) const {
  // The small margin absorbs rounding in the summed frame times, which could otherwise delay
  // readiness by a frame.
  return initialized_ && !showing_ && placementId == kRewardedPlacement && clock_ + 1e-6 >= readyAt_;
}

PlacementContent LocalAdvertising::GetPlacementContent(const std::string& placementId) const {
  return {placementId, IsReady(placementId)};
}

void LocalAdvertising::Show(const PlacementContent& content, Finish finish) {
  // Readiness is asked again because the content may be old: showing the same content twice fails
  // the second time, at once, and leaves the running card alone.
  if (!content.showable || !IsReady(content.placementId)) {
    if (finish) finish(ShowResult::Failed);
    return;
  }
  showing_ = true;
  played_ = 0.0f;
  finish_ = std::move(finish);
  overlay::Screen screen = overlay::Open(*engine_, "AdvertisingCard", kCardSize);
  card_ = screen.root;
  // One centred column: title, message, progress, and the way out under them.
  overlay::AddTitle(*engine_, screen.panel, {0.0f, -50.0f}, {1000.0f, 100.0f},
                    testMode_ ? captions_.testTitle : captions_.title, 64.0f);
  overlay::AddLabel(*engine_, "Message", screen.panel, {0.5f, 0.5f}, {0.0f, 70.0f}, {1000.0f, 100.0f},
                    captions_.message, 40.0f);
  overlay::AddImage(*engine_, "ProgressBack", screen.panel, {0.5f, 0.5f}, {0.0f, -30.0f}, kBarSize, kBarBack);
  ui::Image* bar = overlay::AddImage(*engine_, "Progress", screen.panel, {0.5f, 0.5f}, {0.0f, -30.0f}, kBarSize, kBarFill);
  bar->type(ui::ImageType::Filled);
  bar->fillMethod(ui::FillMethod::Horizontal);
  bar->fillAmount(0.0f);
  progress_ = bar;
  overlay::AddButton(*engine_, "Skip", screen.panel, {0.5f, 0.0f}, {0.0f, 50.0f}, {360.0f, kSkipHeight}, captions_.skip,
                     [this] { Skip(); });
  screen.scope->onBack().AddListener([this] { Skip(); });
}

void LocalAdvertising::Skip() {
  if (showing_) End(ShowResult::Skipped);
}

void LocalAdvertising::End(ShowResult result) {
  if (card_) engine_->Destroy(card_.get());
  card_ = nullptr;
  progress_ = nullptr;
  showing_ = false;
  readyAt_ = clock_ + kReadyDelay;
  // The callback may call back into this object, so it runs last, from a local, after the state is
  // reset; a callback stored meanwhile is not overwritten.
  Finish finish = std::move(finish_);
  finish_ = nullptr;
  if (finish) finish(result);
}

void LocalAdvertising::Tick(Engine&, float unscaledSeconds) {
  clock_ += unscaledSeconds;
  if (!showing_) return;
  // The card went with its scene: the showing cannot be finished.
  if (!card_) {
    End(ShowResult::Failed);
    return;
  }
  played_ += unscaledSeconds;
  // The last frame can overshoot the end, so the fill is capped at 1.
  if (progress_) progress_->fillAmount(std::min(1.0f, played_ / kVideoSeconds));
  if (played_ + 1e-4f >= kVideoSeconds) End(ShowResult::Finished);
}

}  // namespace engine
