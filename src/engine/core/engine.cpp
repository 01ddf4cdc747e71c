/*
 * Runs the game's frames and owns what they work on: the open scene, the scene of templates, the
 * systems, timed routines, scheduled operations and queued destruction. RunFrame sets the clock
 * once and then drives systems and behaviours through the steps below. Game code called from those
 * steps mostly leaves requests, such as Destroy, LoadScene or a cancelled routine, which are
 * carried out at a point where no list is being walked. Activation goes through SyncTrees, which
 * compares each component's state with the last one reported to it. Instantiate and OpenEmptyScene
 * build first and wake afterwards, so hooks meet finished objects.
 */
#include "engine/core/engine.h"

// One frame, in this order:
//  1. platform events become the frame's input snapshot; focus and pause call points;
//  2. user-interface pointer events;
//  3. "before first frame" for every behaviour enabled on an active object that has not had it;
//  4. physics steps while the scaled-time accumulator holds a fixed step: every behaviour's
//     physics step, then the world's step and its contacts;
//  5. every behaviour's frame update;
//  6. due timed routines, then due scheduled operations (and delayed destruction);
//  7. animation;
//  8. every behaviour's after-frame update;
//  9. rendering;
// 10. end of frame: asked-for destruction, then a requested scene change.

#include <algorithm>
#include <csignal>
#include <fstream>
#include <string>

namespace engine {

namespace {
// Coinciding times (a 0.05 s boundary reached by three 1/60 s frames) count as reached.
constexpr double kTimeEpsilon = 1e-5;

Engine* gCurrent = nullptr;

// Makes an engine current for the length of a call and gives the previous one back afterwards.
class CurrentScope {
 public:
  // Scopes nest: a frame that opens a scene makes the same engine current twice and unwinds in
  // order. When no engine was current before, this one stays current after the scope ends.
  explicit CurrentScope(Engine* engine) : previous_(gCurrent) { gCurrent = engine; }
  ~CurrentScope() {
    if (previous_) gCurrent = previous_;
  }

 private:
  Engine* previous_;
};
}  // namespace

namespace detail {
// Handed out by reference so that Instantiate can put its own note-taker in place and restore the
// one before it. Null means no copy is being made on this thread.
CopyRemap*& ActiveCopyRemap() {
  thread_local CopyRemap* active = nullptr;
  return active;
}

// Searched from the back, which is quickest for a handle noted a moment ago. A reverse iterator's
// base lies one past its element, so the iterator is advanced once before base() to erase the
// element itself.
void CopyRemap::Forget(RefBase* ref) {
  for (auto it = copied.rbegin(); it != copied.rend(); ++it) {
    if (*it == ref) {
      copied.erase(std::next(it).base());
      return;
    }
  }
}
}  // namespace detail

// A class without an entry counts as 0, so negative orders wake before the unlisted classes and
// positive ones after them.
int Engine::ExecutionOrder(std::type_index type) const {
  auto it = executionOrders_.find(type);
  return it == executionOrders_.end() ? 0 : it->second;
}

Engine* Engine::Current() { return gCurrent; }

void Engine::Shutdown() {
  CurrentScope current(this);
  // Walked by index because a system's hook may add another system, which would invalidate
  // iterators. The other loops over systems do the same.
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Shutdown(*this);
}

Engine::Engine(std::uint64_t seed) : random_(seed) {
  gCurrent = this;
  templates_ = std::make_unique<Scene>(*this, "Templates", true);
  scene_ = std::make_unique<Scene>(*this, "Empty", false);
}

Engine::~Engine() {
  // Coroutine frames go first, while the objects their locals may refer to still exist. The
  // systems go last, after the components of both scenes that may still reach them while being
  // freed.
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  routines_.clear();
  scene_.reset();
  templates_.reset();
  systems_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

// ---- scenes ----

void Engine::RegisterScene(std::string name, SceneBuilder builder) {
  // Registering a known name replaces its builder but keeps its place in the order. The name is
  // pushed before the next line moves it away.
  if (!scenes_.count(name)) sceneOrder_.push_back(name);
  scenes_[std::move(name)] = std::move(builder);
}

bool Engine::HasScene(const std::string& name) const { return scenes_.count(name) > 0; }

void Engine::WarnNoSuchScene(const std::string& name) {
  std::string known;
  for (const std::string& scene : sceneOrder_) known += (known.empty() ? "" : ", ") + scene;
  log_.Warning("Scene \"" + name + "\" does not exist (the scenes are: " + (known.empty() ? "none" : known) +
               "); staying in \"" + scene_->name() + "\"");
}

// Only notes the wish; EndOfFrame opens the scene once nothing of the old one is running. With two
// valid requests in one frame the later one wins, and an unknown name leaves an earlier request
// standing.
void Engine::LoadScene(const std::string& name) {
  if (!HasScene(name)) {
    WarnNoSuchScene(name);
    return;
  }
  pendingScene_ = name;
  hasPendingScene_ = true;
}

bool Engine::OpenScene(const std::string& name) {
  auto it = scenes_.find(name);
  if (it == scenes_.end()) {
    WarnNoSuchScene(name);
    return false;
  }
  // A copy, so the builder stays whole even if it registers its own name again while it runs.
  SceneBuilder builder = it->second;
  OpenEmptyScene(name, builder);
  return true;
}

void Engine::OpenEmptyScene(const std::string& name, const SceneBuilder& builder) {
  CurrentScope current(this);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneUnloading(*this, *scene_);
  // The old scene's behaviours are switched off and destroyed, roots in order, parents first.
  std::vector<Component*> all;
  // The whole tree is listed before any hook runs. Children are pushed in reverse because the
  // stack hands back the last one first, which gives them their own order.
  for (GameObject* root : std::vector<GameObject*>(scene_->rootObjects())) {
    std::vector<GameObject*> stack{root};
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->components()) all.push_back(c.get());
      for (auto it = o->transform()->children().rbegin(); it != o->transform()->children().rend(); ++it)
        stack.push_back((*it)->gameObject());
    }
  }
  for (Component* c : all)
    if (c->liveActive_) {
      // The flag is cleared before the hook, so a sync started from inside it does not report the
      // same change twice. Every component is switched off before the first one gets its destroy
      // hook.
      c->liveActive_ = false;
      c->OnEngineActiveChanged(false);
    }
  for (Component* c : all)
    if (c->awoken_) c->OnEngineDestroy();
  for (auto& r : routines_)
    if (r.handle) r.handle.destroy();
  // Whatever the hooks above started or asked for is dropped along with the rest, since all of it
  // belongs to the scene about to be freed.
  routines_.clear();
  scheduled_.clear();
  delayedDestroys_.clear();
  destroyObjects_.clear();
  destroyComponents_.clear();
  // A scene's fixed steps start afresh: it plays the same whatever scene came before it.
  time_.accumulator_ = 0.0;
  scene_.reset();

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneOpening(*this, name);
  scene_ = std::make_unique<Scene>(*this, name, false);
  // While this is set, objects made by the builder are not woken one by one. The sync below wakes
  // them together, so execution order holds across all roots and every object can already be
  // found.
  scene_->building_ = true;
  if (builder) builder(*this);
  scene_->building_ = false;
  // Takes a copy of the root list because waking behaviours may create or move objects and so
  // change the original.
  SyncTrees(std::vector<GameObject*>(scene_->rootObjects()));
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->SceneLoaded(*this, *scene_);
}

// ---- objects ----

GameObject* Engine::CreateObject(std::string name, Transform* parent, std::unique_ptr<Transform> transform) {
  // A child belongs to its parent's scene, so something created under a template becomes part of
  // the template.
  Scene& target = parent ? parent->gameObject()->scene() : *scene_;
  return target.CreateObject(std::move(name), parent, std::move(transform));
}

GameObject* Engine::CreateTemplate(std::string name) { return templates_->CreateObject(std::move(name)); }

void Engine::CopyTree(const GameObject* original, Transform* parent, Scene& target,
                      std::vector<std::pair<GameObject*, GameObject*>>& made, std::vector<HandleRemap>& remap) {
  // The transform is copied like any component, so a rectangle stays a rectangle.
  const Transform* from = original->transform();
  std::unique_ptr<Transform> transform(static_cast<Transform*>(from->Clone().release()));
  GameObject* copy = target.CreateObject(original->name(), parent, std::move(transform));
  copy->tag(original->tag_);
  copy->layer_ = original->layer_;
  // Set directly so that no activation hook runs on a half-built copy; Instantiate works out the
  // hierarchy state when the tree is complete.
  copy->activeSelf_ = original->activeSelf_;
  Transform* t = copy->transform();
  t->MarkDirty();
  // Each original's handle block is paired with its copy's, for the object, the transform and
  // every other component. Instantiate uses these pairs to redirect handles inside the copy.
  remap.emplace_back(original->HandleBlock().get(), copy->HandleBlock());
  remap.emplace_back(from->HandleBlock().get(), t->HandleBlock());
  // Starts at 1 because component 0 is the transform, already copied above.
  for (size_t i = 1; i < original->components().size(); ++i) {
    const Component* component = original->components()[i].get();
    std::unique_ptr<Component> clone = component->Clone();
    remap.emplace_back(component->HandleBlock().get(), clone->HandleBlock());
    copy->Attach(std::move(clone), false);
  }
  // Added before the children are visited, so the first entry is the root's pair, which
  // Instantiate relies on.
  made.emplace_back(const_cast<GameObject*>(original), copy);
  for (Transform* child : from->children()) CopyTree(child->gameObject(), t, target, made, remap);
}

GameObject* Engine::Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    log_.Warning("Instantiate: the object to copy is empty");
    return nullptr;
  }
  Scene& target = parent ? parent->gameObject()->scene() : *scene_;
  // The lists are kept for their room; a copy made from inside this one makes its own.
  std::vector<std::pair<GameObject*, GameObject*>> made = std::move(copyMade_);
  std::vector<HandleRemap> remap = std::move(copyRemap_);
  detail::CopyRemap noted;
  noted.copied = std::move(copyNoted_);
  made.clear();
  remap.clear();
  noted.copied.clear();
  detail::CopyRemap* previous = detail::ActiveCopyRemap();
  // From here until the previous value is put back, handles copied by the components' Clone are
  // noted. The previous value matters when a copy is made from inside another.
  detail::ActiveCopyRemap() = &noted;
  CopyTree(original, parent, target, made, remap);
  detail::ActiveCopyRemap() = previous;
  auto byOriginal = [](const HandleRemap& a, const HandleRemap& b) { return a.first < b.first; };
  std::sort(remap.begin(), remap.end(), byOriginal);
  // A handle to something inside the copied tree is pointed at its counterpart; one to anything
  // else keeps its target. A turret's handle to its own barrel becomes the new barrel, while its
  // handle to a player elsewhere still means that player. The sort above is what makes the binary
  // search valid.
  for (detail::RefBase* ref : noted.copied) {
    auto it = std::lower_bound(remap.begin(), remap.end(), HandleRemap(ref->Block().get(), nullptr), byOriginal);
    if (it != remap.end() && it->first == ref->Block().get()) ref->SetBlock(it->second);
  }
  GameObject* root = made.front().second;
  made.clear();
  remap.clear();
  noted.copied.clear();
  copyMade_ = std::move(made);
  copyRemap_ = std::move(remap);
  copyNoted_ = std::move(noted.copied);
  if (worldPositionStays) {
    root->transform()->position(original->transform()->position());
    root->transform()->rotation(original->transform()->rotation());
  }
  root->RefreshActiveInHierarchy();
  // Behaviours may run their Awake here, before the caller has received the new object.
  if (target.live()) SyncTree(root);
  return root;
}

GameObject* Engine::Instantiate(const GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                                Transform* parent) {
  if (!original) {
    log_.Warning("Instantiate: the object to copy is empty");
    return nullptr;
  }
  // Placed before it is created, so its behaviours see their real pose when they wake.
  Scene& target = parent ? parent->gameObject()->scene() : *scene_;
  // Marking the scene as building makes the inner Instantiate skip its sync. The old value is
  // restored, so in a scene that really is being built the waking stays with OpenEmptyScene.
  const bool wasBuilding = target.building_;
  target.building_ = true;
  GameObject* root = Instantiate(original, parent, false);
  target.building_ = wasBuilding;
  root->transform()->position(position);
  root->transform()->rotation(rotation);
  if (target.live()) SyncTree(root);
  return root;
}

// A delay counts in scaled game time: 0.5 asked for at time 2.0 falls due at 2.5. Without a delay
// the object is marked and queued, stays usable for the rest of the frame, and a second request is
// ignored.
void Engine::Destroy(GameObject* object, float delay) {
  if (!object) return;
  if (delay > 0.0f) {
    delayedDestroys_.push_back({Ref<Object>(object), true, time_.time_ + delay});
    return;
  }
  if (object->destroyRequested_) return;
  object->destroyRequested_ = true;
  destroyObjects_.emplace_back(object);
}

void Engine::Destroy(Component* component, float delay) {
  if (!component) return;
  // An object keeps its transform for life, and the copy and activation code reads it unchecked,
  // so removing it alone is refused.
  if (dynamic_cast<Transform*>(component)) {
    log_.Warning("A transform cannot be destroyed on its own; destroy its object instead");
    return;
  }
  if (delay > 0.0f) {
    delayedDestroys_.push_back({Ref<Object>(component), false, time_.time_ + delay});
    return;
  }
  if (component->destroyRequested_) return;
  component->destroyRequested_ = true;
  destroyComponents_.emplace_back(component);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  // Objects with the default tag are found by walking the whole scene; other tags go through the
  // scene's own list per tag. Both paths skip inactive objects, and neither looks among the
  // templates.
  if (tag == GameObject::kDefaultTag) {
    for (const auto& object : scene_->objects())
      if (object->activeInHierarchy() && object->tag() == tag) return object.get();
    return nullptr;
  }
  if (const std::vector<GameObject*>* tagged = scene_->TaggedObjects(tag))
    for (GameObject* object : *tagged)
      if (object->activeInHierarchy()) return object;
  return nullptr;
}

std::vector<GameObject*> Engine::FindGameObjectsWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (tag == GameObject::kDefaultTag) {
    for (const auto& object : scene_->objects())
      if (object->activeInHierarchy() && object->tag() == tag) out.push_back(object.get());
    return out;
  }
  if (const std::vector<GameObject*>* tagged = scene_->TaggedObjects(tag))
    for (GameObject* object : *tagged)
      if (object->activeInHierarchy()) out.push_back(object);
  return out;
}

GameObject* Engine::Find(std::string_view name) const {
  for (const auto& object : scene_->objects())
    if (object->activeInHierarchy() && object->name() == name) return object.get();
  return nullptr;
}

// ---- activation ----

void Engine::SyncTree(GameObject* root) { SyncTrees(std::span<GameObject* const>(&root, 1)); }

void Engine::SyncTrees(std::span<GameObject* const> roots) {
  // Parents before children, components in order; classes with an earlier execution order first.
  // The lists are kept for their room; a sync started from inside this one makes its own.
  std::vector<SyncEntry> components = std::move(syncComponents_);
  std::vector<GameObject*> stack = std::move(syncStack_);
  components.clear();
  for (GameObject* root : roots) {
    stack.assign(1, root);
    while (!stack.empty()) {
      GameObject* o = stack.back();
      stack.pop_back();
      for (const auto& c : o->components())
        components.push_back({ExecutionOrder(typeid(*c)), std::uint32_t(components.size()), c.get()});
      const auto& children = o->transform()->children();
      for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
    }
  }
  // The place in the walk breaks ties: a stable sort that needs no buffer of its own.
  std::sort(components.begin(), components.end(), [](const SyncEntry& a, const SyncEntry& b) {
    // Entries given as (order, place) of (0,0), (-10,1) and (0,2) run as (-10,1), (0,0), (0,2).
    return a.order != b.order ? a.order < b.order : a.place < b.place;
  });
  // Hooks may call Destroy here, but that only queues, so the pointers gathered above stay valid
  // through the loop.
  for (const SyncEntry& entry : components) SyncComponent(entry.component);
  syncComponents_ = std::move(components);
  syncStack_ = std::move(stack);
}

// Brings one component up to date and does nothing when its state was already reported. Waking
// depends on the object alone: a component that is switched off on an active object still gets
// OnEngineAwake, but no activation until it is enabled.
void Engine::SyncComponent(Component* c) {
  GameObject* o = c->gameObject();
  if (!o->scene().live()) return;
  if (!c->awoken_) {
    if (!o->activeInHierarchy()) return;
    c->awoken_ = true;
    c->OnEngineAwake();
  }
  // Read again because OnEngineAwake may have switched the object off.
  const bool objectActive = o->activeInHierarchy();
  const bool should = objectActive && c->enabled_;
  if (should != c->liveActive_) {
    c->liveActive_ = should;
    c->OnEngineActiveChanged(should);
  }
  // Only an inactive object ends routines and scheduled operations. Switching off just the
  // behaviour leaves them running.
  if (!objectActive)
    if (auto* b = dynamic_cast<Behaviour*>(c)) {
      StopRoutines(b);
      CancelScheduled(b, nullptr);
    }
}

// ---- routines ----

RoutineId Engine::StartRoutine(Behaviour* owner, Routine routine) {
  // An empty routine gives an empty id without a log line. A valid one runs at once, inside this
  // call, up to its first wait.
  if (!routine.valid()) return {};
  GameObject* o = owner->gameObject();
  if (!o->scene().live() || !o->activeInHierarchy() || o->destroyRequested()) {
    log_.Warning("Coroutine couldn't be started because the game object '" + o->name() + "' is inactive!");
    return {};
  }
  const std::uint64_t id = nextRoutineId_++;
  routines_.push_back({id, owner, routine.Release(), 0.0, 0, false});
  const size_t index = routines_.size() - 1;
  routines_[index].handle.resume();
  // The routine may have started others: find it again by position, which only grows.
  AfterResume(index);
  return RoutineId{id};
}

void Engine::AfterResume(size_t index) {
  RoutineEntry& r = routines_[index];
  if (r.handle.done()) {
    // Marked rather than erased, because callers further up may be walking the list by position.
    r.dead = true;
    routinesDirty_ = true;
    return;
  }
  auto& promise = r.handle.promise();
  // Keeps a routine to one resume per frame. One that starts in Update of frame 10 and waits for
  // the next frame is passed over by ResumeRoutines in frame 10 and goes on in frame 11.
  r.suspendFrame = time_.frameCount_;
  r.wakeTime = promise.wait == WaitKind::Seconds ? time_.time_ + promise.seconds : 0.0;
}

void Engine::StopRoutine(Behaviour* owner, RoutineId id) {
  for (auto& r : routines_)
    if (r.id == id.value && r.owner == owner && !r.dead) {
      // A routine may stop itself, and destroying a coroutine frame while it runs is undefined
      // behaviour. The frame therefore lives on until CollectRoutines. The owner must match as
      // well as the id.
      r.dead = true;
      routinesDirty_ = true;
    }
}

void Engine::StopRoutines(Behaviour* owner) {
  for (auto& r : routines_)
    if (r.owner == owner && !r.dead) {
      r.dead = true;
      routinesDirty_ = true;
    }
}

std::size_t Engine::routineCount() const {
  return size_t(std::count_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return !r.dead; }));
}

void Engine::ResumeRoutines() {
  // The count is taken once, so routines started by the ones resumed here are left for a later
  // frame.
  const size_t count = routines_.size();
  for (size_t i = 0; i < count; ++i) {
    RoutineEntry& r = routines_[i];
    if (r.dead || r.suspendFrame >= time_.frameCount_) continue;
    auto& promise = r.handle.promise();
    bool due = false;
    switch (promise.wait) {
      case WaitKind::Seconds: due = time_.time_ + kTimeEpsilon >= r.wakeTime; break;
      case WaitKind::NextFrame: due = true; break;
      // A missing condition counts as met, so such a routine goes on instead of waiting forever.
      case WaitKind::Until: due = !promise.until || !*promise.until || (*promise.until)(); break;
      case WaitKind::None: due = true; break;
    }
    // The condition is game code: it may have stopped this routine, or started another and moved
    // the list in memory. The entry is therefore looked up again by index.
    if (!due || routines_[i].dead) continue;
    routines_[i].handle.resume();
    AfterResume(i);
  }
}

// Frees the frames of finished and stopped routines, then closes the gaps in order. RunFrame and
// EndOfFrame call it between steps, when no routine is being resumed.
void Engine::CollectRoutines() {
  if (!routinesDirty_) return;
  routinesDirty_ = false;
  for (auto& r : routines_)
    if (r.dead && r.handle) {
      r.handle.destroy();
      r.handle = {};
    }
  routines_.erase(std::remove_if(routines_.begin(), routines_.end(), [](const RoutineEntry& r) { return r.dead; }),
                  routines_.end());
}

// ---- scheduled operations ----

void Engine::Schedule(Behaviour* owner, const std::string& operation, float delay, float interval) {
  const OperationFn* fn = operations_.Find(typeid(*owner), operation);
  if (!fn) {
    log_.Warning("Trying to Invoke method: " + std::string(owner->TypeName()) + "." + operation + " couldn't be called.");
    return;
  }
  if (!owner->gameObject()->activeInHierarchy()) return;
  // A negative interval means once and is stored as -1. Anything from zero up is held to at least
  // 0.0001 s, since the catch-up loop in RunScheduled would never end with an interval of zero.
  const double repeat = interval < 0.0f ? -1.0 : std::max(double(interval), 1e-4);
  // A negative delay counts as none. An operation scheduled from Update without delay still runs
  // this frame; one from LateUpdate waits for the next, because RunScheduled has already passed.
  scheduled_.push_back({nextScheduledId_++, owner, operation, fn, time_.time_ + std::max(0.0f, delay), repeat, false});
}

void Engine::CancelScheduled(Behaviour* owner, const std::string* operation) {
  // A null name cancels everything the owner has scheduled. Entries are only marked, so an
  // operation may cancel itself while RunScheduled is on it.
  for (auto& s : scheduled_)
    if (s.owner == owner && (!operation || s.name == *operation)) s.dead = true;
}

bool Engine::IsScheduled(const Behaviour* owner, const std::string& operation) const {
  for (const auto& s : scheduled_)
    if (!s.dead && s.owner == owner && s.name == operation) return true;
  return false;
}

void Engine::RunScheduled() {
  const size_t count = scheduled_.size();
  for (size_t i = 0; i < count; ++i) {
    // Runs once for each interval that has passed. With an interval of 0.1, next at 1.0 and the
    // time at 1.25, it runs for 1.0, 1.1 and 1.2 and leaves next at 1.3. A cancel from inside the
    // operation ends the loop.
    while (!scheduled_[i].dead && time_.time_ + kTimeEpsilon >= scheduled_[i].next) {
      Behaviour* owner = scheduled_[i].owner;
      const OperationFn* fn = scheduled_[i].fn;
      // The entry is settled before the call, because the operation may schedule more and move the
      // list. A one-off operation already reads as not scheduled while it runs and can schedule
      // itself anew.
      if (scheduled_[i].interval < 0.0)
        scheduled_[i].dead = true;
      else
        scheduled_[i].next += scheduled_[i].interval;
      (*fn)(*owner, OperationArg{});
    }
  }
  scheduled_.erase(std::remove_if(scheduled_.begin(), scheduled_.end(), [](const ScheduledEntry& s) { return s.dead; }),
                   scheduled_.end());
}

void Engine::RunDelayedDestroys() {
  if (delayedDestroys_.empty()) return;
  std::vector<DelayedDestroy> due;
  // Entries not yet due stay in front and the due ones gather at the back, both in the order they
  // were asked for.
  auto it = std::stable_partition(delayedDestroys_.begin(), delayedDestroys_.end(),
                                  [&](const DelayedDestroy& d) { return time_.time_ + kTimeEpsilon < d.at; });
  due.assign(it, delayedDestroys_.end());
  delayedDestroys_.erase(it, delayedDestroys_.end());
  for (auto& d : due) {
    Object* target = d.target.get();
    // The target may have been freed since the request, for instance along with its parent; its
    // handle is then empty.
    if (!target) continue;
    if (d.isObject)
      Destroy(static_cast<GameObject*>(target));
    else
      Destroy(static_cast<Component*>(target));
  }
}

// ---- the frame ----

void Engine::PostApplicationFocus(bool hasFocus) { applicationEvents_.emplace_back(true, hasFocus); }
// The first flag tells a focus event (true) from a pause event (false). Both wait in one queue, so
// they arrive in the order posted, at the start of the next frame.
void Engine::PostApplicationPause(bool paused) { applicationEvents_.emplace_back(false, paused); }

void Engine::DeliverApplicationEvents() {
  if (applicationEvents_.empty()) return;
  // Taken out of the member first, so an event posted by a hook waits for the next frame instead
  // of extending this loop.
  auto events = std::move(applicationEvents_);
  applicationEvents_.clear();
  scene_->MergePendingBehaviours();
  for (auto [isFocus, value] : events) {
    // By index: a hook may add a system.
    for (size_t s = 0; s < systems_.size(); ++s) {
      if (isFocus)
        systems_[s]->ApplicationFocus(*this, value);
      else
        systems_[s]->ApplicationPause(*this, value);
    }
    for (size_t i = 0; i < scene_->behaviours_.size(); ++i) {
      Behaviour* b = scene_->behaviours_[i].behaviour;
      // An entry is null once its behaviour is destroyed. Having had Start is not required here,
      // unlike in RunUpdates.
      if (!b || !b->liveActive_) continue;
      if (isFocus)
        b->OnApplicationFocus(value);
      else
        b->OnApplicationPause(value);
    }
  }
}

void Engine::RunStarts() {
  scene_->MergePendingBehaviours();
  auto& list = scene_->behaviours_;
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i].behaviour;
    // A behaviour that is switched off now is passed over and looked at again every frame until it
    // is live.
    if (!b || b->started_ || !b->liveActive_) continue;
    // Set before the call, so Start cannot be entered a second time from within itself.
    b->started_ = true;
    b->Start();
  }
}

void Engine::RunUpdates(void (Behaviour::*call)()) {
  scene_->MergePendingBehaviours();
  auto& list = scene_->behaviours_;
  for (size_t i = 0; i < list.size(); ++i) {
    Behaviour* b = list[i].behaviour;
    // A behaviour that became live after RunStarts has not had Start, so it gets no update this
    // frame; both come in the next.
    if (b && b->started_ && b->liveActive_) (b->*call)();
  }
}

void Engine::RunFixedSteps() {
  const double step = time_.fixedDeltaTime_;
  time_.accumulator_ += time_.deltaTime_;
  // With a step of 0.02 and frames of 0.05, the first frame takes two steps and keeps 0.01; the
  // second has 0.06 and takes three. The tolerance of one millionth stops rounding from delaying a
  // step, and can leave the remainder just below zero, hence the clamp after the loop.
  while (time_.accumulator_ + kTimeEpsilon * 0.1 >= step) {
    time_.accumulator_ -= step;
    time_.inFixedStep_ = true;
    RunUpdates(&Behaviour::FixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->StepPhysics(*this, time_.fixedDeltaTime_);
    time_.inFixedStep_ = false;
  }
  if (time_.accumulator_ < 0.0) time_.accumulator_ = 0.0;
}

void Engine::RunFrame(float realDeltaSeconds) {
  CurrentScope current(this);
  const float real = std::max(0.0f, realDeltaSeconds);
  // A long stall is cut to the maximum. With a maximum of 0.1, a frame of 2 s counts as 0.1 s, and
  // at a time scale of 0.5 the game moves on by 0.05 s.
  const float unscaled = std::min(real, time_.maximumDeltaTime_);
  // Read once, so a time scale changed during the frame takes effect from the next one, including
  // the check before the routines below.
  const float scale = time_.timeScale_;
  time_.unscaledDeltaTime_ = unscaled;
  time_.unscaledTime_ += unscaled;
  time_.deltaTime_ = unscaled * scale;
  time_.time_ += time_.deltaTime_;
  ++time_.frameCount_;

  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->BeginFrame(*this);
  DeliverApplicationEvents();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->DeliverPointerEvents(*this);
  RunStarts();
  RunFixedSteps();
  RunUpdates(&Behaviour::Update);
  // At a time scale of zero even routines that wait only for the next frame stand still, and so do
  // operations already due. Updates, animation and rendering go on.
  if (scale > 0.0f) {
    ResumeRoutines();
    RunScheduled();
    RunDelayedDestroys();
  }
  CollectRoutines();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Animate(*this, time_.deltaTime_);
  RunUpdates(&Behaviour::LateUpdate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->Render(*this);
  // Comes after rendering, so an object destroyed during this frame is still drawn in it.
  EndOfFrame();
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->EndFrame(*this);
}

// ---- end of frame ----

void Engine::StopEverythingOf(GameObject* object) {
  for (const auto& c : object->components())
    if (auto* b = dynamic_cast<Behaviour*>(c.get())) {
      StopRoutines(b);
      CancelScheduled(b, nullptr);
    }
}

void Engine::DestroyComponentNow(Component* c) {
  // The hooks see the order known from elsewhere: switched off first, then destroyed, and the
  // latter only if the component was ever woken.
  if (c->liveActive_) {
    c->liveActive_ = false;
    c->OnEngineActiveChanged(false);
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) {
    StopRoutines(b);
    CancelScheduled(b, nullptr);
  }
  if (c->awoken_) c->OnEngineDestroy();
  Scene& scene = c->gameObject()->scene();
  // Entries are emptied, not erased, so positions in the lists hold for a loop that is walking
  // them by index.
  for (auto* list : {&scene.behaviours_, &scene.pending_})
    for (auto& e : *list)
      if (e.behaviour == c) {
        e.behaviour = nullptr;
        scene.hasRemoved_ = true;
      }
  auto& components = c->gameObject()->components_;
  for (auto it = components.begin(); it != components.end(); ++it)
    if (it->get() == c) {
      // Erasing the owning pointer frees the component; it must not be touched after this.
      components.erase(it);
      break;
    }
}

void Engine::DestroyNow(GameObject* root) {
  std::vector<GameObject*> subtree = std::move(destroySubtree_);
  std::vector<GameObject*> stack = std::move(destroyStack_);
  subtree.clear();
  stack.assign(1, root);
  while (!stack.empty()) {
    GameObject* o = stack.back();
    stack.pop_back();
    subtree.push_back(o);
    const auto& children = o->transform()->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back((*it)->gameObject());
  }
  // Each stage covers the whole subtree before the next begins, so a destroy hook can still reach
  // its parent, children and siblings, all of them already switched off.
  for (GameObject* o : subtree)
    for (const auto& c : o->components())
      if (c->liveActive_) {
        c->liveActive_ = false;
        c->OnEngineActiveChanged(false);
      }
  for (GameObject* o : subtree) StopEverythingOf(o);
  for (GameObject* o : subtree)
    for (const auto& c : o->components())
      if (c->awoken_) c->OnEngineDestroy();

  Scene& scene = root->scene();
  // Done after the hooks, which thus still see the object in its place in the hierarchy.
  root->transform()->DetachFromParent();
  scene.RemoveRoot(root);
  for (GameObject* o : subtree) {
    o->destroyRequested_ = true;
    for (const auto& c : o->components())
      for (auto* list : {&scene.behaviours_, &scene.pending_})
        for (auto& e : *list)
          if (e.behaviour == c.get()) {
            e.behaviour = nullptr;
            scene.hasRemoved_ = true;
          }
  }
  // Free deepest first so no transform outlives the parent it points at.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
    GameObject* o = *it;
    auto& objects = scene.objects_;
    for (auto found = objects.begin(); found != objects.end(); ++found)
      if (found->get() == o) {
        objects.erase(found);
        break;
      }
  }
  destroySubtree_ = std::move(subtree);
  destroyStack_ = std::move(stack);
}

void Engine::EndOfFrame() {
  // OnDestroy may ask for more destruction: keep going until nothing is left.
  // The lists taken are swapped with emptied ones of the last frame, so that neither loses its room.
  while (!destroyObjects_.empty() || !destroyComponents_.empty()) {
    std::vector<Ref<Component>> components = std::move(destroyComponentsTaken_);
    components.clear();
    components.swap(destroyComponents_);
    // Components go before objects, so one queued together with its own object is removed singly
    // first.
    for (auto& ref : components)
      if (Component* c = ref.get()) DestroyComponentNow(c);
    components.clear();
    destroyComponentsTaken_ = std::move(components);
    std::vector<Ref<GameObject>> objects = std::move(destroyObjectsTaken_);
    objects.clear();
    objects.swap(destroyObjects_);
    // An object queued along with its parent has been freed with it by the time its turn comes;
    // its handle is then empty and it is skipped.
    for (auto& ref : objects)
      if (GameObject* o = ref.get()) DestroyNow(o);
    objects.clear();
    destroyObjectsTaken_ = std::move(objects);
  }
  // Destruction above may have stopped routines after the collection earlier in the frame.
  CollectRoutines();
  scene_->MergePendingBehaviours();
  if (hasPendingScene_) {
    // Cleared before opening, so a LoadScene made by the new scene's builder or Awake is kept and
    // carried out at the end of the next frame.
    hasPendingScene_ = false;
    OpenScene(pendingScene_);
  }
}

// Stops in an attached debugger and does nothing without one, where the signal would by default
// end the process. Linux reports the tracing process in this status line: "TracerPid:" is 10
// characters long, the number follows after white space that stoi skips, and 0 means nobody is
// tracing.
void Engine::DebugPause() {
#if defined(__linux__)
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind("TracerPid:", 0) == 0) {
      if (std::stoi(line.substr(10)) != 0) std::raise(SIGTRAP);
      return;
    }
  }
#endif
}

}  // namespace engine
