/*
 * Builds a complete menu scene in code and leaves pointers to its parts in protected members, so
 * that the test classes can drive it directly. A test makes weapon templates, groups them with
 * ListOf and passes them to BuildArmory, which fills the world in a callback, connects the
 * components to one another and runs one step. From there a test moves the content or calls a
 * component, steps the world and reads the state back. The members are null until BuildArmory has
 * run, and a second build points them at the new scene. The hands and the Equip component come
 * from the base fixture.
 */
#pragma once
// The armory as the main menu holds it, for the carousel, purchase and filter tests: a SaveSystem,
// the armory character (PlayerArmoryManager, an animated "Body" with both hands and Equip), the
// carousel's scroll view with SnapScrolling on its content and the checkmark inside it, the
// padlock maker and the buy control with its three messages. Weapons are templates made by the
// test, each with its own icon; frames last 0.02 s, one physics step each.

#include <memory>
#include <string>
#include <vector>

#include "../combat/fighter_fixture.h"
#include "armory/checkmark_armory.h"
#include "armory/padlock_behaviour.h"
#include "armory/player_armory_manager.h"
#include "armory/purchase_item.h"
#include "armory/snap_scrolling.h"
#include "audio/menues_sound_events_handler.h"
#include "enemies/golden_coins_counter.h"
#include "engine/render/texture.h"
#include "engine/store/preferences.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"

namespace armorytest {

using fightertest::FighterController;
using fightertest::kFrame;

// kStep below is a number written out, not computed, so a change to this width or to kItemOffset
// has to be carried over by hand: 200 + 50 = 250.
inline constexpr glm::vec2 kIconSize{200.0f, 200.0f};
inline constexpr int kItemOffset = 50;
// Centre to centre: the icon's width and the gap.
inline constexpr float kStep = 250.0f;

class ArmoryFixture : public fightertest::FighterFixture {
 protected:
  using List = SnapScrolling::Weapon::List;

  // A weapon template of the type with its own icon, at this price.
  engine::GameObject* Weapon(const std::string& name, TypeOfWeapon type, int price = 100, bool owned = false) {
    engine::GameObject* weapon = MakeWeapon(name, type);
    auto* properties = weapon->GetComponent<WeaponProperties>();
    // The icons share one white texture, so weapons are told apart by the sprite itself; tests
    // compare these sprites with those on the row's icons and in the checkmark.
    properties->Icon = engine::Sprite::FromTexture(engine::kWhiteTexture, 64, 64, glm::vec2(0.5f), 100.0f, name);
    properties->price = price;
    // The flag sits on the template, not on a scene object, so a purchase made in one build still
    // counts in a later build that uses the same template.
    properties->isPurchased = owned;
    return weapon;
  }
  // The order given here becomes the order of the icons in the row, which is what the indices in
  // the tests refer to.
  static List ListOf(const std::vector<engine::GameObject*>& weapons) {
    List list;
    for (engine::GameObject* w : weapons) list.emplace_back(w);
    return list;
  }

  engine::GameObject* UiTemplate(const std::string& name, glm::vec2 size) {
    // The object comes from the engine's template store and gets its RectTransform at creation,
    // because PlaceRect needs a rect to set the size on.
    engine::GameObject* root =
        world.engine().templateStore().CreateObject(name, nullptr, std::make_unique<engine::RectTransform>());
    engine::PlaceRect(root, glm::vec2(0.5f), {0.0f, 0.0f}, size);
    return root;
  }

  // The scene: light swords of every rarity in `light`, heavy swords, daggers and katanas in
  // their common lists; `start` is the character's start weapon.
  void BuildArmory(engine::GameObject* start, const std::vector<List>& light, List heavy = {}, List daggerList = {},
                   List katanaList = {}, bool withSounds = true) {
    world.Build(
        [&](engine::Engine& e) {
          e.CreateObject("SaveSystem")->AddComponent<SaveSystem>();
          if (withSounds) e.CreateObject("MenuSounds")->AddComponent<MenuesSoundEventsHandler>();
          // The message must exist before the character is added, since AddArmoryCharacter takes
          // it as an argument.
          notOwned = Hidden(e, "NotOwnedMessage");
          AddArmoryCharacter(e, start, notOwned);

          engine::GameObject* viewport = engine::CreateRectObject(e, "Carousel");
          engine::PlaceRect(viewport, glm::vec2(0.5f), {0.0f, 0.0f}, {1000.0f, 300.0f});
          scroll = viewport->AddComponent<engine::ui::ScrollRect>();
          scroll->vertical(false);
          // Unrestricted movement means the scroll view does not pull the content back at the
          // ends, so any return to an end icon comes from the carousel.
          scroll->movementType(engine::ui::MovementType::Unrestricted);
          content = engine::CreateRectObject(e, "Content", viewport->transform());
          // The content is one icon large and centred in the viewport, so icon i is in the middle
          // when the content's x is -i * 250; for the third icon that is -500.
          engine::PlaceRect(content, glm::vec2(0.5f), {0.0f, 0.0f}, kIconSize);
          scroll->content(static_cast<engine::RectTransform*>(content->transform()));

          checkmarkObject = engine::CreateRectObject(e, "Checkmark", content->transform());
          // Icons() recognises the checkmark by this tag and leaves it out of the row.
          checkmarkObject->tag("Checkmark");
          mark = engine::CreateRectObject(e, "Mark", checkmarkObject->transform());
          // Only this child is switched on and off; its parent, which carries CheckmarkArmory,
          // stays active.
          mark->SetActive(false);
          checkmark = checkmarkObject->AddComponent<CheckmarkArmory>();

          itemPrefab = UiTemplate("Icon", kIconSize);
          itemPrefab->AddComponent<engine::ui::Image>();
          // Deliberately narrower than the sword icon, so that a test can tell which of the two
          // widths sets the spacing.
          daggersPrefab = UiTemplate("DaggersIcon", {120.0f, 120.0f});
          daggersPrefab->AddComponent<engine::ui::Image>();
          engine::GameObject* padlockTemplate = UiTemplate("Padlock", {80.0f, 80.0f});
          padlocks = e.CreateObject("Padlocks")->AddComponent<PadlockBehaviour>();
          padlocks->Padlock = padlockTemplate;

          carousel = content->AddComponent<SnapScrolling>();
          carousel->itemOffset = kItemOffset;
          carousel->snapSpeed = 10.0f;
          carousel->scaleOffset = 2.0f;
          carousel->scaleChangeSpeed = 10;
          carousel->itemPrefab = itemPrefab;
          carousel->daggersPrefab = daggersPrefab;
          carousel->scrollRect = scroll;
          const List* rarities[] = {nullptr, nullptr, nullptr, nullptr};
          // The position in `light` gives the rarity: common, rare, epic, legendary. Missing
          // entries become empty lists and entries after the fourth are ignored.
          for (size_t i = 0; i < light.size() && i < 4; ++i) rarities[i] = &light[i];
          carousel->lightWeapons.common(rarities[0] ? *rarities[0] : List{});
          carousel->lightWeapons.rare(rarities[1] ? *rarities[1] : List{});
          carousel->lightWeapons.epic(rarities[2] ? *rarities[2] : List{});
          carousel->lightWeapons.legendary(rarities[3] ? *rarities[3] : List{});
          // The other types have nothing above common, so choosing a higher rarity for them gives
          // an empty row.
          for (SnapScrolling::Weapon* other : {&carousel->heavyWeapons, &carousel->daggers, &carousel->katanas}) {
            other->rare({});
            other->epic({});
            other->legendary({});
          }
          carousel->heavyWeapons.common(heavy);
          carousel->daggers.common(daggerList);
          carousel->katanas.common(katanaList);
          carousel->scrollRect = scroll;
          // A drag reaches the carousel as Scrolling(true) at its start and Scrolling(false) at
          // its end; tests that fake a drag call the same method themselves.
          scroll->onBeginDrag().AddOperation(carousel, "Scrolling", true);
          scroll->onEndDrag().AddOperation(carousel, "Scrolling", false);

          engine::GameObject* shop = e.CreateObject("Shop");
          purchase = shop->AddComponent<PurchaseItem>();
          alreadyOwned = Hidden(e, "AlreadyPurchasedMessage");
          notEnough = Hidden(e, "NotEnoughMoneyMessage");
          purchase->alreadyPurchasedUI = alreadyOwned;
          purchase->notEnoughMoneyUI = notEnough;
          // The text and the object to hide are one and the same here, so priceObject's active
          // flag tells whether a price is shown.
          priceObject = engine::CreateRectObject(e, "Price");
          purchase->priceText = priceObject->AddComponent<engine::ui::RichText>();
          purchase->priceTextObject = priceObject;
        },
        "MainMenu");
    world.Step();
  }

  // Messages start inactive, so an active one later means that the code under test has shown it.
  engine::GameObject* Hidden(engine::Engine& e, const std::string& name) {
    engine::GameObject* o = e.CreateObject(name);
    o->SetActive(false);
    return o;
  }

  engine::RectTransform* contentRect() const { return static_cast<engine::RectTransform*>(content->transform()); }
  float ContentX() const { return contentRect()->anchoredPosition().x; }
  // The icons now in the row (the checkmark is not one), in order.
  std::vector<engine::GameObject*> Icons() const {
    // After a rebuild the old icons can still be children while they wait for removal, so those
    // with a destroy request are skipped too.
    std::vector<engine::GameObject*> out;
    for (engine::Transform* child : content->transform()->children())
      if (!child->gameObject()->CompareTag("Checkmark") && !child->gameObject()->destroyRequested())
        out.push_back(child->gameObject());
    return out;
  }
  // The count covers the whole log so far; tests take it before and after an action and compare
  // the difference.
  int WeaponChangeSounds() { return world.log().Count("for WeaponChangeSound"); }
  // The store belongs to the engine, not to the scene, so values written before BuildArmory are
  // there when the scene starts.
  engine::PreferencesStore& store() { return engine::Preferences::Of(world.engine()); }

  engine::ui::ScrollRect* scroll = nullptr;
  engine::GameObject* content = nullptr;
  engine::GameObject* checkmarkObject = nullptr;
  engine::GameObject* mark = nullptr;
  CheckmarkArmory* checkmark = nullptr;
  engine::GameObject* itemPrefab = nullptr;
  engine::GameObject* daggersPrefab = nullptr;
  PadlockBehaviour* padlocks = nullptr;
  SnapScrolling* carousel = nullptr;
  PurchaseItem* purchase = nullptr;
  engine::GameObject* notOwned = nullptr;
  engine::GameObject* alreadyOwned = nullptr;
  engine::GameObject* notEnough = nullptr;
  engine::GameObject* priceObject = nullptr;
};

}  // namespace armorytest
