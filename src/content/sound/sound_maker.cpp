/*
 * Hands out pending clips at once and fills them later, either on a worker thread or in small
 * shares at the start of each frame. SoundsForScene puts a job in the queue for each clip it
 * creates. With a worker, Work takes jobs through TakeNext and renders them in Make; without one,
 * BeginFrame calls MakeSome, which may also pass a job elsewhere and wait for Made or Refused. The
 * mutex guards the queue and the busy and stopping flags, while the clip list, the handed out jobs
 * and the piece in progress belong to the main thread.
 */
#include "content/sound/sound_maker.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <system_error>
#include <utility>

#include "content/sound/sequencer.h"
#include "engine/synth/synth_math.h"
#include "engine/core/log.h"
#include "engine/core/parallel.h"

namespace content::sound {

using namespace engine::synth;

SoundMaker::SoundMaker(std::uint64_t seed, Making making)
    : seed_(seed), clips_(SoundRecipes().size()) {
  if (making != Making::kOnWorker) return;
  // Set before the worker starts, which reads it.
  threaded_ = true;
  try {
    worker_ = std::thread(&SoundMaker::Work, this);
  } catch (const std::system_error& error) {
    // The flag goes back to false so that BeginFrame and WaitUntilDone take over the making.
    threaded_ = false;
    engine::DefaultLog().Warning(std::string("Sounds are made between frames: no worker thread (") +
                                 error.what() + ")");
  }
}

SoundMaker::~SoundMaker() { Stop(); }

SoundMaker& SoundMaker::Of(engine::Engine& engine) {
  if (auto* maker = engine.GetSystem<SoundMaker>()) return *maker;
  return *engine.AddSystem<SoundMaker>();
}

std::vector<SoundEntry> SoundMaker::SoundsForScene(unsigned scene) {
  const std::vector<SoundRecipe>& recipes = SoundRecipes();
  std::vector<SoundEntry> entries;
  std::vector<Job> added;
  for (std::size_t i = 0; i < recipes.size(); ++i) {
    const SoundRecipe& recipe = recipes[i];
    if (!(recipe.scenes & scene)) continue;
    // A null slot means no scene has asked for this recipe yet; later requests reuse the clip and
    // queue nothing.
    if (!clips_[i]) {
      clips_[i] = engine::AudioClip::MakePending(recipe.clipName, recipe.channels, kSampleRate);
      added.push_back({i, clips_[i]});
    }
    entries.push_back(EntryOf(recipe, clips_[i]));
  }
  if (added.empty()) return entries;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return entries;
    queue_.insert(queue_.end(), added.begin(), added.end());
    // The sort is stable, so jobs of equal makeOrder stay in the order they were asked for.
    // Effects (0) move ahead of music still waiting from an earlier request.
    std::stable_sort(queue_.begin(), queue_.end(), [&](const Job& a, const Job& b) {
      return recipes[a.recipe].makeOrder < recipes[b.recipe].makeOrder;
    });
  }
  wake_.notify_one();
  return entries;
}

// Slots nobody asked for are null and count as done, so this is true before the first request.
bool SoundMaker::Done() const {
  return std::all_of(clips_.begin(), clips_.end(),
                     [](const auto& clip) { return !clip || clip->IsReady(); });
}

void SoundMaker::WaitUntilDone() {
  std::unique_lock lock(mutex_);
  if (threaded_) {
    idle_.wait(lock, [&] { return stopping_ || (queue_.empty() && !busy_); });
    return;
  }
  // MakeSome locks the mutex itself and would deadlock if it were still held here.
  lock.unlock();
  while (MakeSome()) {
  }
}

// stopping_ is set under the lock so that a worker about to wait cannot miss it, and cancel_ cuts
// short a render already running. Both must come before the join, or it could wait forever. A
// second call, as from the destructor after Shutdown, finds nothing left to join.
void SoundMaker::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    queue_.clear();
  }
  handedOut_.clear();
  cancel_ = true;
  wake_.notify_all();
  idle_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void SoundMaker::BeginFrame(engine::Engine&) {
  if (threaded_) return;
  const auto start = std::chrono::steady_clock::now();
  const auto budget = std::chrono::duration<double>(kFrameBudgetSeconds);
  bool made = false;
  // The budget is checked after each share, so at least one is made per frame and the last may
  // overrun: shares of 1.5 ms stop after the third, at 4.5 ms.
  while (MakeSome()) {
    made = true;
    if (std::chrono::steady_clock::now() - start >= budget) break;
  }
  if (made)
    longestMaking_ =
        std::max(longestMaking_, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
}

void SoundMaker::MakeElsewhere(Elsewhere send) {
  if (!threaded_) elsewhere_ = std::move(send);
}

void SoundMaker::Made(std::size_t recipe, std::vector<std::int16_t> samples) {
  const auto job = std::find_if(handedOut_.begin(), handedOut_.end(), [&](const Job& j) { return j.recipe == recipe; });
  // Stop empties handedOut_, so an answer that arrives after it is dropped here, as is a second
  // answer for the same recipe.
  if (job == handedOut_.end()) return;
  const std::shared_ptr<engine::AudioClip> clip = job->clip;
  handedOut_.erase(job);
  if (!stopping_) clip->FillPcm16(std::move(samples));
}

void SoundMaker::Refused(std::size_t recipe) {
  const auto job = std::find_if(handedOut_.begin(), handedOut_.end(), [&](const Job& j) { return j.recipe == recipe; });
  if (job == handedOut_.end()) return;
  Job again = *job;
  // Without this mark MakeSome would offer the job elsewhere again.
  again.here = true;
  handedOut_.erase(job);
  std::lock_guard lock(mutex_);
  if (!stopping_) queue_.insert(queue_.begin(), again);
}

// Goes on with the piece in progress before taking a new job. The call that finishes or drops a
// piece still returns true, since the queue may hold more.
bool SoundMaker::MakeSome() {
  if (piece_) {
    if (!stopping_ && piece_->Step()) return true;
    if (!stopping_) pieceClip_->FillPcm16(piece_->TakePcm16());
    piece_.reset();
    pieceClip_.reset();
    return true;
  }
  std::unique_lock lock(mutex_);
  if (stopping_ || queue_.empty()) return false;
  const std::vector<Job> jobs = TakeNext();
  lock.unlock();
  // Passes the plain seed, as MakeSamples adds the recipe's offset itself; compose below does not,
  // so it gets RecipeSeed.
  if (elsewhere_ && !jobs.front().here && elsewhere_(jobs.front().recipe, seed_)) {
    handedOut_.push_back(jobs.front());
    return true;
  }
  const SoundRecipe& recipe = SoundRecipes()[jobs.front().recipe];
  if (jobs.size() == 1 && recipe.compose) {
    piece_.emplace(recipe.compose(RecipeSeed(jobs.front().recipe, seed_)));
    pieceClip_ = jobs.front().clip;
  } else {
    Make(jobs);
  }
  return true;
}

void SoundMaker::Shutdown(engine::Engine&) { Stop(); }

void SoundMaker::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    const std::vector<Job> jobs = TakeNext();
    // Set under the same lock that emptied the queue, so WaitUntilDone cannot see an empty queue
    // and an idle worker while sounds are still being made.
    busy_ = true;
    lock.unlock();
    Make(jobs);
    lock.lock();
    busy_ = false;
    idle_.notify_all();
  }
}

// Needs the lock held and a queue that is not empty. As effects sort first, they form a run at the
// front: a first request for the arena gives one batch of 22 effects, then three pieces of music
// singly.
std::vector<SoundMaker::Job> SoundMaker::TakeNext() {
  const std::vector<SoundRecipe>& recipes = SoundRecipes();
  auto isEffect = [&](const Job& job) { return recipes[job.recipe].makeOrder == kEffectMakeOrder; };
  // A worker makes the short effects side by side; music, and anything on the main thread, one
  // recipe at a time.
  std::size_t count = 1;
  if (threaded_ && isEffect(queue_.front()))
    while (count < queue_.size() && isEffect(queue_[count])) ++count;
  std::vector<Job> jobs(queue_.begin(), queue_.begin() + std::ptrdiff_t(count));
  queue_.erase(queue_.begin(), queue_.begin() + std::ptrdiff_t(count));
  return jobs;
}

void SoundMaker::Make(const std::vector<Job>& jobs) const {
  engine::ParallelFor(int(jobs.size()), [&](int i) {
    const Job& job = jobs[std::size_t(i)];
    const RenderCancelScope scope(cancel_);
    std::vector<float> samples = MakeSamples(job.recipe, seed_);
    // A cancelled render may have been cut short, so its samples are dropped and the clip stays
    // pending.
    if (!cancel_) job.clip->FillPcm16(engine::ToPcm16(samples));
  });
}

}  // namespace content::sound
