/*
 * Builds the armory screen in code under a panel the caller supplies, wiring weapon data and
 * painted art into the components that run it. BuildArmoryPanel calls the other builders and
 * passes on the pointers they return, so their order matters. After that, small behaviours keep
 * the screen current by polling the selected weapon, the language and the stage's place each
 * frame. Input goes the other way, through operations bound by name from the filters, the scroll
 * view and the buttons. The painted pictures live in an engine system, so building the panel again
 * reuses them.
 */
#include "content/frontend/armory_panel.h"

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "armory/armory_buttons.h"
#include "armory/checkmark_armory.h"
#include "armory/equip.h"
#include "armory/padlock_behaviour.h"
#include "armory/player_armory_manager.h"
#include "armory/purchase_item.h"
#include "armory/rarity_dropdown_localizator.h"
#include "armory/snap_scrolling.h"
#include "armory/weapon_properties.h"
#include "armory/weapon_type_dropdown_behaviour.h"
#include "armory/filter_language.h"
#include "content/fighters/fighter_rig.h"
#include "content/fighters/player_controller.h"
#include "content/hud/hud_art.h"
#include "content/hud/hud_widgets.h"
#include "content/frontend/armory_cards.h"
#include "content/frontend/carousel_keys.h"
#include "content/frontend/weapon_stats.h"
#include "enemies/golden_coins_counter.h"
#include "engine/animation/animator.h"
#include "engine/paint/atlas_builder.h"
#include "engine/paint/painter.h"
#include "engine/paint/stroke.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/preferences.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/widget_factory.h"
#include "localization/localizator.h"
#include "persistence/save.h"
#include "vocabulary/kinds.h"
#include "vocabulary/names.h"

namespace content::menus {
namespace {

using engine::GameObject;
using hud::LabelStyle;

// A rectangle of `size` anchored to one point of its parent, `offset` from it, placed by its pivot.
GameObject* Placed(engine::Engine& e, const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 offset,
                   glm::vec2 size, glm::vec2 pivot = glm::vec2(0.5f)) {
  GameObject* o = engine::CreateRectObject(e, name, parent->transform());
  engine::PlaceRect(o, anchor, offset, size, pivot);
  return o;
}

// The panel's contents fill a box of this size around the screen's middle, which every screen
// shape from 4:3 to 21:9 holds under the back button, the title and the gold (canvas units).
// The character stands in the left column, the carousel and all that reads or works it in the
// right one; the messages have a place of their own under the character.
constexpr float kLeftColumnX = -556.0f;
constexpr float kLeftColumnWidth = 500.0f;
constexpr float kRightColumnX = 265.0f;
// The left column covers -556 ± 250, that is -806 to -306, and the right one 265 ± 546, that is
// -281 to 811. They are 25 units apart, so widening either means moving a centre too.
constexpr float kRightColumnWidth = 1092.0f;
// The carousel: icons of this size, this far apart, growing near the centre.
constexpr glm::vec2 kIconSize{185.0f, 185.0f};
constexpr int kItemOffset = 70;
constexpr float kSnapSpeed = 9.0f;
constexpr float kScaleOffset = 2.0f;
constexpr int kScaleChangeSpeed = 12;
constexpr glm::vec2 kRowSize{kRightColumnWidth, 260.0f};
// The right column is a stack with narrow gaps: filters 340 to 216, carousel 200 to -60, dots -67
// to -93, name -100 to -148, card -158 to -334, and the buttons below. A change to one height or
// centre has to be checked against both neighbours.
constexpr float kRowY = 70.0f;
constexpr float kFiltersY = 278.0f;
constexpr float kDotsY = -80.0f;
constexpr float kNameY = -124.0f;
constexpr float kNameHeight = 48.0f;
constexpr float kCardY = -246.0f;
constexpr glm::vec2 kCardSize{kRightColumnWidth, 176.0f};
constexpr float kButtonsY = -403.0f;
constexpr float kButtonsGap = 40.0f;
constexpr float kButtonWidth = 460.0f;  // the menu buttons' own width
constexpr glm::vec2 kStageSize{kLeftColumnWidth, 600.0f};
// The stage is placed by its bottom edge, so it reaches from -300 up to 300. The messages, centred
// on -390 with a height of 140, start at -320 and stay clear of the character's feet.
constexpr float kStageBottomY = -300.0f;
constexpr glm::vec2 kMessageSize{kLeftColumnWidth, 140.0f};
constexpr float kMessageY = -390.0f;
// The filters: a row of two, and their open lists' rows, tall enough for a thumb.
constexpr glm::vec2 kFilterSize{440.0f, 124.0f};
// The two filters stand close over the carousel's middle, so the arrow keys go down from either
// to the carousel, and down from that to the buy control, a little nearer than the equip one.
constexpr float kFiltersGap = 20.0f;
// At 285 the buy control centres on 35 and the equip one on 535. Those are 230 and 270 units from
// the carousel's middle at 265; without the extra 20 both would be equally near and the way down
// would be a tie.
constexpr float kButtonsX = kRightColumnX + 20.0f;
constexpr float kFilterRowHeight = 124.0f;
// The filters' texts keep their fixed font sizes per language on labels drawn at this scale,
// which brings them to the panel's own text size.
constexpr float kFilterTextScale = 0.45f;
constexpr float kFilterMarkSize = 40.0f;
constexpr float kTextSize = 32.0f;
// Messages close by themselves after this many seconds.
constexpr float kMessageSeconds = 2.5f;
// The character's stage: the figure (weapon raised) is about this many world units tall.
constexpr float kFigureHeight = 2.6f;
// Both ends of the stage are converted to world space at this same depth, so the distance between
// them is measured in one plane.
constexpr float kStandDepth = 10.0f;
constexpr int kShadowSortingOrder = 30;

constexpr glm::vec4 kGold{1.0f, 0.82f, 0.35f, 1.0f};
constexpr glm::vec4 kCard{0.05f, 0.06f, 0.10f, 0.78f};
constexpr glm::vec4 kRowBackground{0.08f, 0.10f, 0.16f, 0.92f};
constexpr glm::vec4 kBarBackground{0.16f, 0.18f, 0.26f, 1.0f};
constexpr float kBarWidth = 250.0f;
constexpr float kBarHeight = 22.0f;

// Where the panel's texts are in the language tables.
constexpr const char* kArmoryTable = "Armory";
constexpr int kTitle = 0;
constexpr int kAlreadyOwned = 6;
constexpr int kDamage = 10;
constexpr int kSpeed = 11;
constexpr int kReach = 12;
constexpr const char* kErrorsTable = "Errors";
constexpr int kNotOwned = 0;
constexpr int kNotEnoughGold = 1;

// The armory's own pictures, besides the HUD's coin, panels and buttons.
engine::Image PaintPadlock() {
  engine::Image image(128, 128);
  engine::Painter p(image);
  using engine::Color;
  using engine::Paint;
  // The shapes are painted from back to front, each covering what is under it: disc, shackle,
  // body, keyhole.
  p.FillCircle({64, 64}, 60, Paint::Radial({64, 64}, 60, {{0.0f, Color::Hex(0x0b0d14, 0.75f)},
                                                           {1.0f, Color::Hex(0x0b0d14, 0.35f)}}));
  // Image rows grow downward: the shackle arches over the body, toward row 0.
  engine::StrokeStyle shackle;
  shackle.width = 10;
  // The shackle's legs end at row 66 while the body starts at row 60. The body, painted
  // afterwards, hides the cut ends, so it must stay after the stroke.
  const std::vector<glm::vec2> arch{{44, 66}, {44, 48}, {48, 36}, {56, 29}, {64, 27}, {72, 29},
                                    {80, 36}, {84, 48}, {84, 66}};
  p.Stroke(arch, shackle, Paint::Solid(Color::Hex(0xc9ced8)));
  p.FillRoundedRect({34, 60}, {94, 104}, 9, Paint::Linear({0, 60}, {0, 104}, {{0.0f, Color::Hex(0xf2c35a)},
                                                                               {1.0f, Color::Hex(0xb07a1e)}}));
  // The keyhole is a disc from row 71 to 85 and a slot from row 80 to 94; the overlap joins them
  // into one shape.
  p.FillCircle({64, 78}, 7, Paint::Solid(Color::Hex(0x3a2410)));
  p.FillRect({61, 80}, {67, 94}, Paint::Solid(Color::Hex(0x3a2410)));
  return image;
}

// A green disc with a white tick: the mark of what the player has in hand.
void PaintCheckBadge(engine::Painter& p, glm::vec2 centre, float radius) {
  using engine::Color;
  using engine::Paint;
  p.FillCircle(centre, radius, Paint::Solid(Color::Hex(0x2f9e4f)));
  p.FillCircle(centre, radius * 0.82f, Paint::Solid(Color::Hex(0x46c46a)));
  engine::StrokeStyle tick;
  // Everything in the badge is a fraction of the radius, so one drawing serves both the carousel
  // mark at 34 and the filter badge at 30. At 30 the tick is 7.8 pixels wide.
  tick.width = radius * 0.26f;
  const std::vector<glm::vec2> check{centre + radius * glm::vec2(-0.41f, 0.0f), centre + radius * glm::vec2(-0.09f, 0.32f),
                                     centre + radius * glm::vec2(0.47f, -0.35f)};
  p.Stroke(check, tick, Paint::Solid(Color::Hex(0xffffff)));
}

// A frame around the marked icon with a check badge in its lower right corner.
engine::Image PaintMark() {
  engine::Image image(256, 256);
  engine::Painter p(image);
  using engine::Color;
  using engine::Paint;
  engine::StrokeStyle edge;
  edge.width = 7;
  // The first point is repeated at the end to close the outline, because this kind of stroke also
  // draws open lines such as the padlock's arch. Each corner is cut off by 12 pixels.
  const std::vector<glm::vec2> frame{{18, 30}, {18, 226}, {30, 238}, {226, 238}, {238, 226},
                                     {238, 30}, {226, 18}, {30, 18}, {18, 30}};
  p.Stroke(frame, edge, Paint::Solid(Color::Hex(0x5ce07a, 0.9f)));
  PaintCheckBadge(p, {212, 44}, 34);
  return image;
}

engine::Image PaintShadow() {
  engine::Image image(128, 32);
  engine::Painter p(image);
  // The gradient's radius equals the ellipse's half width of 62, so the shadow fades to nothing at
  // its left and right ends.
  p.FillEllipse({64, 16}, {62, 14}, 0.0f,
                engine::Paint::Radial({64, 16}, 62, {{0.0f, engine::Color::Hex(0x000000, 0.55f)},
                                                      {1.0f, engine::Color::Hex(0x000000, 0.0f)}}));
  return image;
}

engine::Image PaintArrow() {
  engine::Image image(48, 48);
  engine::Painter p(image);
  const std::vector<glm::vec2> down{{8, 16}, {40, 16}, {24, 36}};
  p.FillPolygon(down, engine::Paint::Solid(engine::Color{1, 1, 1, 1}));
  return image;
}

engine::Image PaintCheck() {
  engine::Image image(64, 64);
  engine::Painter p(image);
  engine::StrokeStyle style;
  style.width = 9;
  const std::vector<glm::vec2> tick{{12, 30}, {27, 46}, {53, 16}};
  p.Stroke(tick, style, engine::Paint::Solid(engine::Color{1, 1, 1, 1}));
  return image;
}

// The filters' mark of the weapon in hand: a green badge with a tick, as on its carousel icon.
engine::Image PaintBadge() {
  engine::Image image(64, 64);
  engine::Painter p(image);
  // A radius of 30 around the middle of a 64 pixel picture leaves 2 clear pixels on each side.
  PaintCheckBadge(p, {32, 32}, 30);
  return image;
}

// The full part of a stats bar: gold, lighter along its top.
engine::Image PaintBarFill() {
  engine::Image image(128, 24);
  engine::Painter p(image);
  using engine::Color;
  using engine::Paint;
  p.FillRoundedRect({0, 0}, {128, 24}, 8,
                    Paint::Linear({0, 0}, {0, 24}, {{0.0f, Color::Hex(0xffe08a)}, {1.0f, Color::Hex(0xc98a1e)}}));
  p.FillRoundedRect({6, 3}, {122, 8}, 3, Paint::Solid(Color::Hex(0xffffff, 0.35f)));
  return image;
}

// PaintArmoryArt fills these members by position, not by name. A new picture has to be put at the
// same place here and in its return list, or the sprites after it change places.
struct ArmoryArt {
  engine::SpritePtr padlock, mark, shadow, arrow, check, badge, barFill;
};

// Painted once per engine, like the HUD's pictures, so reopening the menu makes no new textures.
class ArmoryArtCache : public engine::EngineSystem {
 public:
  ArmoryArtCache(hud::HudArt hudArt, ArmoryArt armoryArt) : hud(std::move(hudArt)), armory(std::move(armoryArt)) {}
  hud::HudArt hud;
  ArmoryArt armory;
};

// Packs the armory's pictures into a shared atlas, uploads its pages and cuts a sprite for each
// name. With no texture store, as when the engine has no render system, each page uses the white
// texture instead, so the sprites still exist and the panel can be built.
ArmoryArt PaintArmoryArt(engine::TextureStore* textures) {
  engine::AtlasBuilder builder;
  builder.Add("padlock", PaintPadlock());
  builder.Add("mark", PaintMark());
  builder.Add("shadow", PaintShadow());
  builder.Add("arrow", PaintArrow());
  builder.Add("check", PaintCheck());
  builder.Add("badge", PaintBadge());
  builder.Add("bar_fill", PaintBarFill());
  const engine::Atlas atlas = builder.Build();
  // Filled in the order of atlas.pages, because an entry names its page by index into that list.
  std::vector<engine::TextureId> pages;
  for (const engine::Image& page : atlas.pages)
    pages.push_back(textures ? textures->CreateFromImage(page, {engine::TextureFilter::Linear, false, "armory"})
                             : engine::kWhiteTexture);
  // A name that was not added gives a null sprite rather than an error, so the names here and in
  // the Add calls above must agree.
  auto get = [&](const char* name) -> engine::SpritePtr {
    const engine::AtlasEntry* entry = atlas.Find(name);
    return entry ? engine::Sprite::FromAtlas(*entry, pages[size_t(entry->page)], 100.0f) : nullptr;
  };
  return {get("padlock"), get("mark"), get("shadow"), get("arrow"), get("check"), get("badge"), get("bar_fill")};
}

// The first call paints both the HUD's and the armory's pictures and stores them in the engine;
// later calls return the same object. The reference belongs to the engine's system, so callers
// copy sprites out of it and never own it.
const ArmoryArtCache& PaintedArt(engine::Engine& e) {
  if (ArmoryArtCache* cache = e.GetSystem<ArmoryArtCache>()) return *cache;
  engine::RenderSystem* render = engine::RenderSystem::Of(e);
  engine::TextureStore* textures = render ? &render->textures() : nullptr;
  return *e.AddSystem<ArmoryArtCache>(hud::HudArt::Paint(textures), PaintArmoryArt(textures));
}

// Keeps the armory character (a figure in the world, drawn under the menu) standing on the
// panel's stage, and shows it exactly while the panel is shown. On the panel.
class ArmoryStage : public engine::Behaviour {
  ENGINE_COMPONENT(ArmoryStage)

 public:
  engine::Ref<engine::RectTransform> stage;
  engine::Ref<GameObject> stand;

  // Show accepts an empty `stand`, so being enabled before BuildCharacter has assigned the fields
  // does no harm. The stand is a separate world object, and hiding the panel would not hide it
  // without this pair.
  void OnEnable() override { Show(true); }
  void OnDisable() override { Show(false); }
  void LateUpdate() override {
    // The camera is looked for until one is found and then kept. Until the camera, the stage and
    // the stand are all there, the character stays where it is.
    if (!camera) camera = engine::Camera::main(engine());
    if (!camera || !stage || !stand) return;
    glm::vec3 corners[4];
    stage->GetWorldCorners(corners);
    // Corners 0 and 3 serve as the bottom edge and corner 1 as the top. They are passed on as
    // screen positions, which relies on the panel's canvas measuring its world space in screen
    // pixels.
    const glm::vec3 bottom((corners[0].x + corners[3].x) * 0.5f, corners[0].y, kStandDepth);
    const glm::vec3 foot = camera->ScreenToWorldPoint(bottom);
    const glm::vec3 head = camera->ScreenToWorldPoint({bottom.x, corners[1].y, kStandDepth});
    // The figure is fitted to the stage's height in the world: a stage 5.2 units tall gives 5.2 /
    // 2.6 = 2. The lower limit keeps the scale above zero when the stage has no height.
    const float scale = std::max(0.01f, (head.y - foot.y) / kFigureHeight);
    // The stand's origin goes to the middle of the stage's bottom edge, at world depth 0.
    // Character and shadow are its children, so they move and grow together.
    stand->transform()->position({foot.x, foot.y, 0.0f});
    stand->transform()->localScale({scale, scale, 1.0f});
  }

 private:
  engine::Ref<engine::Camera> camera;
  void Show(bool shown) {
    if (GameObject* figure = stand.get(); figure && figure->activeSelf() != shown) figure->SetActive(shown);
  }
};

// Hides its message again a moment after it was shown, and any other message shown before it.
class ArmoryMessage : public engine::Behaviour {
  ENGINE_COMPONENT(ArmoryMessage)

 public:
  float seconds = kMessageSeconds;

  // Showing a message is just activating its object: that starts its time here and clears the
  // place for it. Unscaled time is used so that the message also closes while game time is slowed
  // or stopped.
  void OnEnable() override {
    shownAt = time().unscaledTime();
    // Every active sibling is switched off, whatever it is, so the holder may contain nothing but
    // messages.
    if (engine::Transform* holder = transform()->parent())
      for (engine::Transform* other : holder->children())
        if (other != transform() && other->gameObject()->activeSelf()) other->gameObject()->SetActive(false);
  }
  void Update() override {
    // Switching the object off also ends these updates; the next activation takes a new start
    // time, so each showing gets its full period.
    if (time().unscaledTime() - shownAt >= seconds) gameObject()->SetActive(false);
  }

 private:
  double shownAt = 0.0;
};

// The selected weapon's name under the carousel, in the player's language.
class SelectedWeaponName : public engine::Behaviour {
  ENGINE_COMPONENT(SelectedWeaponName)

 public:
  engine::Ref<engine::ui::RichText> label;

  void Update() override {
    const WeaponProperties* weapon = Equip::PropertiesOf(Equip::selectedWeapon.get());
    std::string name;
    // With no weapon properties the name stays empty, which clears the label instead of leaving
    // the last weapon's name there.
    if (weapon) name = FiltersInEnglish(engine()) ? weapon->nameOfWeapon : weapon->nameOfWeaponRUS;
    if (label && label->text() != name) label->text(name);
  }
};

// The filters build their texts in code: they are built again whenever the language changes,
// keeping the chosen options. On the filters' row.
class FilterOptionsFollowLanguage : public engine::Behaviour {
  ENGINE_COMPONENT(FilterOptionsFollowLanguage)

 public:
  engine::Ref<WeaponTypeDropdownBehaviour> typeFilter;
  engine::Ref<RarityDropdownLocalizator> rarityFilter;

  void Awake() override { Refresh(); }
  void Update() override {
    // The stored language is compared on every frame, so whatever changes the preference does not
    // have to notify the filters.
    if (engine::Preferences::Of(engine()).GetString(kLanguageKey) != built) Refresh();
  }

 private:
  void Refresh() {
    built = engine::Preferences::Of(engine()).GetString(kLanguageKey);
    if (WeaponTypeDropdownBehaviour* type = typeFilter.get()) Rebuild(type);
    if (RarityDropdownLocalizator* rarity = rarityFilter.get()) Rebuild(rarity);
  }
  template <class Filter>
  static void Rebuild(Filter* filter) {
    engine::ui::Dropdown* dropdown = filter->template GetComponent<engine::ui::Dropdown>();
    // The choice is read before the options are replaced and set again afterwards. It is kept as
    // an index, which is right only while the options have the same order in every language.
    const int chosen = dropdown ? dropdown->value() : 0;
    filter->SetDropdownOptions();
    if (dropdown) dropdown->value(chosen);
  }

  std::string built;
};

// Makes an object in the template store rather than in the scene, for components that copy it as a
// prefab. It is given a RectTransform at creation because PlaceRect works on one.
GameObject* UiTemplate(engine::Engine& e, const std::string& name, glm::vec2 size) {
  GameObject* root = e.templateStore().CreateObject(name, nullptr, std::make_unique<engine::RectTransform>());
  engine::PlaceRect(root, glm::vec2(0.5f), {0.0f, 0.0f}, size);
  return root;
}

// Collects the weapon objects for one type and rarity in the table's order. A definition whose
// object name has no built weapon is left out, so the list can be shorter than the table's and may
// be empty.
SnapScrolling::Weapon::List ListOf(const game::GameContent& content, int armoryType, vocabulary::Rarity rarity) {
  SnapScrolling::Weapon::List list;
  for (const data::WeaponDef* def : content.tables.weapons.List(armoryType, rarity))
    if (GameObject* weapon = content.weapons.Find(def->objectName)) list.emplace_back(weapon);
  return list;
}

SnapScrolling::Weapon WeaponsOf(const game::GameContent& content, int armoryType) {
  using vocabulary::Rarity;
  SnapScrolling::Weapon weapons;
  weapons.common(ListOf(content, armoryType, Rarity::Common));
  weapons.rare(ListOf(content, armoryType, Rarity::Rare));
  weapons.epic(ListOf(content, armoryType, Rarity::Epic));
  weapons.legendary(ListOf(content, armoryType, Rarity::Legendary));
  return weapons;
}

// The messages have their own place under the character, where they cover nothing; each closes
// by itself.
GameObject* Message(engine::Engine& e, GameObject* holder, const std::string& name, const std::string& text,
                    const char* table, int index, const hud::HudArt& art) {
  GameObject* message = Placed(e, name, holder, {0.5f, 0.5f}, {0.0f, 0.0f}, kMessageSize);
  hud::AddImage(message, art.Get("panel"), true, {1.0f, 0.55f, 0.45f, 1.0f});
  // The label is 456 by 120 inside the 500 by 140 panel, which leaves 22 units at the sides and 10
  // above and below.
  GameObject* label = Placed(e, "Label", message, {0.5f, 0.5f}, {0.0f, 0.0f}, kMessageSize - glm::vec2(44.0f, 20.0f));
  hud::AddRichLabel(label, text, LabelStyle{kTextSize, "Roboto-Bold"});
  hud::Localize(label, table, index);
  message->AddComponent<ArmoryMessage>();
  // Messages wait hidden. Activating the object is all that the equip and purchase code needs to
  // do to show one, as ArmoryMessage does the rest.
  message->SetActive(false);
  return message;
}

// A label of a filter drawn at the panel's text size: it keeps its own (larger) font size on a
// rectangle scaled down by kFilterTextScale, starting `left` and ending `right` from its parent's
// edges.
void ScaleFilterLabel(engine::Transform* label, float parentWidth, float height, float left, float right) {
  if (!label) return;
  // The size is divided by the scale so that it comes out right once scaled. The caption's visible
  // 440 - 28 - 130 = 282 units become a rectangle about 627 wide, which 0.45 brings back to 282.
  // The pivot is on the left edge, so scaling does not move the start of the text.
  engine::PlaceRect(label->gameObject(), {0.0f, 0.5f}, {left, 0.0f},
                    glm::vec2(parentWidth - left - right, height) / kFilterTextScale, {0.0f, 0.5f});
  label->localScale({kFilterTextScale, kFilterTextScale, 1.0f});
}

// The picture of an option: the mark of the weapon in hand, before the filter's arrow.
engine::ui::Image* FilterMark(engine::Engine& e, engine::Transform* parent, const char* name, float fromRight,
                              const engine::SpritePtr& badge) {
  GameObject* o = engine::CreateRectObject(e, name, parent);
  // Anchor and pivot are both on the right, so `fromRight` is the distance from the parent's right
  // edge to the mark's right edge.
  engine::PlaceRect(o, {1.0f, 0.5f}, {-fromRight, 0.0f}, glm::vec2(kFilterMarkSize), {1.0f, 0.5f});
  engine::ui::Image* image = hud::AddImage(o, badge, false);
  image->preserveAspect(true);
  // Starts disabled because no option has a picture until EquippedFilterMarks gives it one.
  image->enabled(false);
  return image;
}

GameObject* Filter(engine::Engine& e, GameObject* row, const char* name, float x, const ArmoryArt& art,
                   const hud::HudArt& hudArt) {
  engine::ui::WidgetLook look;
  look.panel = hudArt.Get("panel");
  look.arrow = art.arrow;
  look.check = art.check;
  look.accentColor = kGold;
  look.font = "Roboto-Bold";
  // The list's height is 4 * 124 + 16 = 512: four rows and the margins. Longer lists have to
  // scroll.
  GameObject* o = engine::ui::CreateDropdown(e, row->transform(), name, look, 4.0f * kFilterRowHeight + 16.0f);
  engine::PlaceRect(o, {0.5f, 0.5f}, {x, 0.0f}, kFilterSize, {0.5f, 0.5f});
  auto* dropdown = o->GetComponent<engine::ui::Dropdown>();
  // Measured from the right edge, the mark covers 80 to 120 and the text stops at 130, so a long
  // caption ends 10 units before the mark. The list rows below keep the same gap, with the mark at
  // 20 to 60 and the text ending at 70.
  constexpr float kCaptionLeft = 28.0f, kCaptionRight = 130.0f, kMarkFromRight = 80.0f;
  ScaleFilterLabel(o->transform()->Find("Label"), kFilterSize.x, kFilterSize.y, kCaptionLeft, kCaptionRight);
  dropdown->captionImage(FilterMark(e, o->transform(), "Equipped", kMarkFromRight, art.badge));
  // These paths are the object names that CreateDropdown gives its parts. If one is not found, its
  // adjustment is skipped and the widget keeps its default size. The content and the row template
  // get the same height so that rows are spaced as tall as they are.
  if (engine::Transform* content = o->transform()->Find("Template/Viewport/Content"))
    static_cast<engine::RectTransform*>(content)->sizeDelta({0.0f, kFilterRowHeight});
  if (engine::Transform* item = o->transform()->Find("Template/Viewport/Content/Item")) {
    static_cast<engine::RectTransform*>(item)->sizeDelta({0.0f, kFilterRowHeight});
    // The list's rows are as wide as the list inside its viewport's margins.
    constexpr float kRowWidth = kFilterSize.x - 16.0f, kItemLeft = 76.0f, kItemRight = 70.0f, kItemMark = 20.0f;
    ScaleFilterLabel(item->Find("Item Label"), kRowWidth, kFilterRowHeight, kItemLeft, kItemRight);
    dropdown->itemImage(FilterMark(e, item, "Item Equipped", kItemMark, art.badge));
  }
  return o;
}

struct Filters {
  WeaponTypeDropdownBehaviour* type = nullptr;
  RarityDropdownLocalizator* rarity = nullptr;
};

// Where each weapon of the table stands in the filters.
std::map<std::string, EquippedFilterMarks::Place> FilterPlaces(const game::GameContent& content) {
  // The loop indices are stored as the places, so they match the dropdowns only while option i of
  // each filter is type or rarity position i. A weapon listed as type 2 and rarity 1 gets {2, 1}.
  // Should a name be listed twice, the later place wins.
  std::map<std::string, EquippedFilterMarks::Place> places;
  for (int type = 0; type < vocabulary::kWeaponTypeCount; ++type)
    for (int rarity = 0; rarity < vocabulary::kRarityCount; ++rarity)
      for (const data::WeaponDef* def : content.tables.weapons.List(type, vocabulary::Rarity(rarity)))
        places[def->objectName] = {type, rarity};
  return places;
}

Filters BuildFilters(engine::Engine& e, const game::GameContent& content, GameObject* panel, SnapScrolling* carousel,
                     const ArmoryArtCache& art) {
  GameObject* row = Placed(e, "Filters", panel, {0.5f, 0.5f}, {kRightColumnX, kFiltersY},
                           {kRightColumnWidth, kFilterSize.y});
  // Half of 440 + 20 is 230, so the filters' centres are at -230 and 230 and their inner edges are
  // 20 units apart.
  const float apart = 0.5f * (kFilterSize.x + kFiltersGap);
  GameObject* typeObject = Filter(e, row, "TypeFilter", -apart, art.armory, art.hud);
  GameObject* rarityObject = Filter(e, row, "RarityFilter", apart, art.armory, art.hud);
  auto* typeDropdown = typeObject->GetComponent<engine::ui::Dropdown>();
  auto* rarityDropdown = rarityObject->GetComponent<engine::ui::Dropdown>();
  // The target methods are named by strings, which the compiler cannot check. Renaming either one
  // in SnapScrolling means changing it here as well.
  typeDropdown->onValueChanged().AddOperation(carousel, "SortingWeaponTypes");
  rarityDropdown->onValueChanged().AddOperation(carousel, "SortingWeaponRarities");

  // Both dropdown objects are made before their behaviours are added, because the type filter's
  // behaviour also needs the rarity filter's object.
  Filters filters;
  filters.type = typeObject->AddComponent<WeaponTypeDropdownBehaviour>();
  filters.type->rarityDropdown = rarityObject;
  filters.type->labelText = typeDropdown->captionText();
  filters.type->itemText = typeDropdown->itemText();
  filters.rarity = rarityObject->AddComponent<RarityDropdownLocalizator>();
  filters.rarity->labelText = rarityDropdown->captionText();
  filters.rarity->itemText = rarityDropdown->itemText();
  // The follower and the marks are on the row that holds both filters, as each of them works on
  // the pair. They share the two dropdowns without conflict: one rebuilds the texts, the other
  // changes only the options' pictures.
  auto* follow = row->AddComponent<FilterOptionsFollowLanguage>();
  follow->typeFilter = filters.type;
  follow->rarityFilter = filters.rarity;
  auto* marks = row->AddComponent<EquippedFilterMarks>();
  marks->places = FilterPlaces(content);
  marks->typeFilter = typeDropdown;
  marks->rarityFilter = rarityDropdown;
  marks->mark = art.armory.badge;
  return filters;
}

SnapScrolling* BuildCarousel(engine::Engine& e, const game::GameContent& content, GameObject* panel,
                             const ArmoryArtCache& art) {
  engine::ui::WidgetLook look;
  look.panel = art.hud.Get("panel");
  look.panelColor = kRowBackground;
  engine::ui::ScrollView row = engine::ui::CreateScrollView(e, panel->transform(), "Carousel", kRowSize, true, false, look);
  engine::PlaceRect(row.root, {0.5f, 0.5f}, {kRightColumnX, kRowY}, kRowSize, {0.5f, 0.5f});
  // The carousel itself brings the row back from its ends and snaps it.
  row.scroll->movementType(engine::ui::MovementType::Unrestricted);
  row.scroll->decelerationRate(0.12f);
  // Content x 0 centres the first icon.
  engine::PlaceRect(row.content->gameObject(), {0.5f, 0.5f}, {0.0f, 0.0f}, kIconSize, {0.5f, 0.5f});

  // The icons and the padlock are templates outside the scene, to be copied by the components that
  // receive them below. Their pictures are drawn in front of the row's background because the
  // copies belong to the scrolled content.
  GameObject* icon = UiTemplate(e, "ArmoryIcon", kIconSize);
  hud::AddImage(icon, nullptr, false)->preserveAspect(true);
  GameObject* daggersIcon = UiTemplate(e, "ArmoryDaggersIcon", kIconSize);
  hud::AddImage(daggersIcon, nullptr, false)->preserveAspect(true);
  GameObject* padlock = UiTemplate(e, "Padlock", {96.0f, 96.0f});
  hud::AddImage(padlock, art.armory.padlock, false);

  // The checkmark is a child of the scrolled content, so it moves along with the icons.
  // BuildArmoryPanel later finds it by this name to connect the equip button.
  GameObject* checkmark = engine::CreateRectObject(e, "Checkmark", row.content->transform());
  engine::PlaceRect(checkmark, {0.5f, 0.5f}, {0.0f, 0.0f}, kIconSize, {0.5f, 0.5f});
  checkmark->tag(vocabulary::tags::kCheckmark);
  GameObject* mark = engine::CreateRectObject(e, "Mark", checkmark->transform());
  engine::PlaceRect(mark, {0.5f, 0.5f}, {0.0f, 0.0f}, kIconSize, {0.5f, 0.5f});
  hud::AddImage(mark, art.armory.mark, false);
  // Only the visible child is switched off. Its tagged parent stays active, so CheckmarkArmory
  // keeps running and can still be found while no mark is shown.
  mark->SetActive(false);
  checkmark->AddComponent<CheckmarkArmory>();

  // The carousel component goes on the content object, the part that moves, and not on the scroll
  // view around it. Its scrollRect leads back to the view.
  auto* carousel = row.content->gameObject()->AddComponent<SnapScrolling>();
  carousel->itemOffset = kItemOffset;
  carousel->snapSpeed = kSnapSpeed;
  carousel->scaleOffset = kScaleOffset;
  carousel->scaleChangeSpeed = kScaleChangeSpeed;
  carousel->itemPrefab = icon;
  carousel->daggersPrefab = daggersIcon;
  carousel->scrollRect = row.scroll;
  // The numbers are armory type positions, the same ones FilterPlaces and the defence lines use.
  // Exchanging two would make the type filter list one kind of weapon and mark another.
  carousel->lightWeapons = WeaponsOf(content, 0);
  carousel->heavyWeapons = WeaponsOf(content, 1);
  carousel->daggers = WeaponsOf(content, 2);
  carousel->katanas = WeaponsOf(content, 3);
  // One method serves both events, with the argument fixed at binding: true when a drag begins,
  // false when it ends.
  row.scroll->onBeginDrag().AddOperation(carousel, "Scrolling", true);
  row.scroll->onEndDrag().AddOperation(carousel, "Scrolling", false);
  panel->AddComponent<PadlockBehaviour>()->Padlock = padlock;
  return carousel;
}

void BuildDots(engine::Engine& e, GameObject* panel, SnapScrolling* carousel, const hud::HudArt& art) {
  // The row is as high as a lit dot, the larger of the two sizes. CarouselDots spreads the dots
  // from the row's centre, so its width does not affect their spacing.
  GameObject* row = Placed(e, "PageDots", panel, {0.5f, 0.5f}, {kRightColumnX, kDotsY},
                           {kRightColumnWidth, CarouselDots::kLitDot});
  auto* dots = row->AddComponent<CarouselDots>();
  dots->carousel = carousel;
  dots->dot = art.Get("solid_disc");
  dots->litColor = kGold;
}

Equip* BuildCharacter(engine::Engine& e, const game::GameContent& content, GameObject* panel, GameObject* notOwned,
                      const ArmoryArt& art) {
  // An empty rectangle that only measures where the character belongs. Nothing is drawn in it;
  // ArmoryStage reads its corners each frame and moves the world figure to match.
  GameObject* stageObject =
      Placed(e, "CharacterStage", panel, {0.5f, 0.5f}, {kLeftColumnX, kStageBottomY}, kStageSize, {0.5f, 0.0f});
  auto* stageRect = hud::RectOf(stageObject);

  // The stand gets no parent, since the figure is in the world and not on the canvas. That is why
  // its visibility and position have to be copied from the panel.
  GameObject* stand = e.CreateObject("ArmoryStand");
  GameObject* shadow = e.CreateObject("Shadow", stand->transform());
  shadow->transform()->localScale({1.6f, 1.6f, 1.0f});
  auto* shadowRenderer = shadow->AddComponent<engine::SpriteRenderer>();
  shadowRenderer->sprite(art.shadow);
  shadowRenderer->sortingOrder(kShadowSortingOrder);

  GameObject* character = e.CreateObject("ArmoryCharacter", stand->transform());
  character->AddComponent<PlayerArmoryManager>();
  const fighters::FighterRig rig = fighters::BuildFighterRig(e, character, fighters::PlayerRigStyle());
  rig.body->AddComponent<engine::Animator>(fighters::MakePlayerController());
  // Equip is added to the right hand's object and is told of the left hand separately, so one
  // component can reach both.
  auto* equip = rig.rightHand->AddComponent<Equip>();
  equip->leftHand = rig.leftHand->transform();
  equip->startWeapon = content.weapons.startWeapon();
  equip->errorMessageUI = notOwned;

  auto* placing = panel->AddComponent<ArmoryStage>();
  placing->stage = stageRect;
  placing->stand = stand;
  // ArmoryStage hides the stand when the panel is disabled. A panel that is built hidden has not
  // gone through that change, so without this line the character would stand in the world before
  // the armory is first opened.
  if (!panel->activeInHierarchy()) stand->SetActive(false);
  return equip;
}

// A buy or equip control; its caption is written by ArmoryButtons, which follows the language.
engine::ui::Button* ArmoryButton(engine::Engine& e, const hud::HudArt& art, GameObject* panel, const char* name,
                                 float x, const char* face, const char* icon) {
  GameObject* button = hud::MenuButton(e, art, name, panel, {0.0f, 0.0f}, face, icon, "");
  engine::RectTransform* rect = hud::RectOf(button);
  // The anchors and the pivot are moved to the centre before the position is set, because the
  // position is measured from them. The size that MenuButton chose is left as it is.
  rect->anchorMin({0.5f, 0.5f});
  rect->anchorMax({0.5f, 0.5f});
  rect->pivot({0.5f, 0.5f});
  rect->anchoredPosition({x, kButtonsY});
  return button->GetComponent<engine::ui::Button>();
}

void BuildGold(engine::Engine& e, GameObject* panel, const hud::HudArt& art) {
  // Tied to the panel's top right corner by both anchor and pivot, so it keeps its 60 and 50 unit
  // margins on every screen shape. Inside, the coin covers 18 to 82 and the amount 100 to 340 of
  // the 360 units.
  GameObject* gold = Placed(e, "Gold", panel, {1.0f, 1.0f}, {-60.0f, -50.0f}, {360.0f, 90.0f}, {1.0f, 1.0f});
  hud::AddImage(gold, art.Get("panel"), false, kCard);
  GameObject* coin = Placed(e, "Coin", gold, {0.0f, 0.5f}, {50.0f, 0.0f}, {64.0f, 64.0f});
  hud::AddImage(coin, art.Get("coin"), false)->preserveAspect(true);
  GameObject* amount = Placed(e, "Amount", gold, {0.0f, 0.5f}, {100.0f, 0.0f}, {240.0f, 80.0f}, {0.0f, 0.5f});
  hud::AddRichLabel(amount, "0", LabelStyle{52.0f, "Roboto-Bold", kGold, engine::HorizontalAlignment::Left});
  amount->AddComponent<GoldenCoinsCounter>();
}

// The price line of the stats card, shown while the centred weapon is not owned.
void BuildPrice(engine::Engine& e, GameObject* card, const hud::HudArt& art, PurchaseItem* purchase) {
  // Centred at three quarters of the card's width, in the half the stat bars leave free, and below
  // the defence line: this one covers -78 to -22, that one 2 to 66.
  GameObject* price = Placed(e, "Price", card, {0.75f, 0.5f}, {0.0f, -50.0f}, {480.0f, 56.0f});
  // The caption is aligned right and ends at 10, the coin covers 12 to 56 and the figure starts at
  // 65. A caption of any length in another language therefore stays next to the coin.
  GameObject* caption = Placed(e, "Caption", price, {0.5f, 0.5f}, {-110.0f, 0.0f}, {240.0f, 56.0f});
  hud::AddRichLabel(caption, "Price:", LabelStyle{kTextSize, "Roboto-Regular", glm::vec4(1.0f),
                                                  engine::HorizontalAlignment::Right});
  // The caption's localizator is handed over so that PurchaseItem can change the text later. The
  // starting entry comes from PurchaseItem's own constants, which keeps the two in agreement.
  purchase->localizator = hud::Localize(caption, PurchaseItem::kPriceCaptionTable, PurchaseItem::kPriceCaptionIndex);
  GameObject* coin = Placed(e, "Coin", price, {0.5f, 0.5f}, {34.0f, 0.0f}, {44.0f, 44.0f});
  hud::AddImage(coin, art.Get("coin"), false)->preserveAspect(true);
  GameObject* figure = Placed(e, "Figure", price, {0.5f, 0.5f}, {150.0f, 0.0f}, {170.0f, 56.0f});
  purchase->priceText = hud::AddRichLabel(figure, "", LabelStyle{kTextSize + 4.0f, "Roboto-Bold", kGold,
                                                                  engine::HorizontalAlignment::Left});
  // The parent object is handed over too, so caption, coin and figure can be shown or hidden
  // together.
  purchase->priceTextObject = price;
}

// One stat of the card at row `y`: its name, a bar and its figure.
WeaponStatsCard::Bar StatBar(engine::Engine& e, GameObject* card, const char* name, int caption, float y,
                             const ArmoryArtCache& art) {
  // Within the row the label covers 0 to 170, the bar 180 to 430 and the figure 445 to 520. The
  // row itself runs from 20 to 540, just short of the card's middle at 546.
  GameObject* row = Placed(e, name, card, {0.0f, 0.5f}, {20.0f, y}, {520.0f, 48.0f}, {0.0f, 0.5f});
  GameObject* label = Placed(e, "Label", row, {0.0f, 0.5f}, {0.0f, 0.0f}, {170.0f, 48.0f}, {0.0f, 0.5f});
  hud::AddRichLabel(label, name, LabelStyle{kTextSize - 4.0f, "Roboto-Regular", glm::vec4(0.85f, 0.87f, 0.92f, 1.0f),
                                            engine::HorizontalAlignment::Left});
  hud::Localize(label, kArmoryTable, caption);
  GameObject* bar = Placed(e, "Bar", row, {0.0f, 0.5f}, {180.0f, 0.0f}, {kBarWidth, kBarHeight}, {0.0f, 0.5f});
  hud::AddImage(bar, art.hud.Get("panel"), false, kBarBackground);
  // Starts with no width. Its pivot is on the left edge, so when WeaponStatsCard sets a width the
  // bar grows to the right from a fixed start.
  GameObject* fill = Placed(e, "Fill", bar, {0.0f, 0.5f}, {0.0f, 0.0f}, {0.0f, kBarHeight}, {0.0f, 0.5f});
  hud::AddImage(fill, art.armory.barFill, false);
  GameObject* figure = Placed(e, "Figure", row, {0.0f, 0.5f}, {445.0f, 0.0f}, {75.0f, 48.0f}, {0.0f, 0.5f});
  WeaponStatsCard::Bar out;
  out.fill = hud::RectOf(fill);
  out.figure = hud::AddRichLabel(figure, "", LabelStyle{kTextSize, "Roboto-Bold", glm::vec4(1.0f),
                                                         engine::HorizontalAlignment::Left});
  return out;
}

GameObject* BuildStatsCard(engine::Engine& e, const game::GameContent& content, GameObject* panel,
                           const ArmoryArtCache& cache) {
  const hud::HudArt& art = cache.hud;
  GameObject* card = Placed(e, "Stats", panel, {0.5f, 0.5f}, {kRightColumnX, kCardY}, kCardSize);
  hud::AddImage(card, art.Get("panel"), false, kCard);
  auto* stats = card->AddComponent<WeaponStatsCard>();
  // All weapons' stats are worked out once here, so a new selection costs the card only a lookup.
  // The key has to equal the weapon object's name, which is what the card searches by.
  for (const data::WeaponDef& def : content.tables.weapons.weapons) stats->stats[def.objectName] = StatsOf(content.tables, def);
  stats->largest = LargestStats(content.tables);
  // The same constant sizes the bars' backgrounds, so a full bar covers its background exactly.
  stats->barWidth = kBarWidth;
  // The rows are 52 units apart and 48 high, which leaves 4 between them. The outer ones reach 76
  // from the middle, inside the card's 88.
  stats->damage = StatBar(e, card, "Damage", kDamage, 52.0f, cache);
  stats->speed = StatBar(e, card, "Speed", kSpeed, 0.0f, cache);
  stats->reach = StatBar(e, card, "Reach", kReach, -52.0f, cache);

  GameObject* defence = Placed(e, "Defence", card, {0.75f, 0.5f}, {0.0f, 34.0f}, {526.0f, 64.0f});
  GameObject* icon = Placed(e, "Icon", defence, {0.0f, 0.5f}, {0.0f, 0.0f}, {56.0f, 56.0f}, {0.0f, 0.5f});
  stats->defenceIcon = hud::AddImage(icon, nullptr, false);
  stats->defenceIcon->preserveAspect(true);
  // Indexed by armory type position, like kDefenceLines: the first two types share the shield, the
  // third has evasion and the fourth parry. Both lists must change together.
  stats->defenceIcons = {art.Get("shield"), art.Get("shield"), art.Get("evasion"), art.Get("parry")};
  GameObject* line = Placed(e, "Line", defence, {0.0f, 0.5f}, {66.0f, 0.0f}, {460.0f, 64.0f}, {0.0f, 0.5f});
  // One line: the texts are written to fit it.
  hud::AddRichLabel(line, "", LabelStyle{kTextSize - 6.0f, "Roboto-Regular", glm::vec4(1.0f),
                                         engine::HorizontalAlignment::Left})
      ->wordWrap(false);
  // The first line is only a starting text; WeaponStatsCard switches the entry once a weapon with
  // known properties is selected.
  stats->defence = hud::Localize(line, WeaponStatsCard::kTable, WeaponStatsCard::kDefenceLines[0]);
  return card;
}

}  // namespace

// Adds everything to `panel` without looking for earlier contents, so it is meant to run once for
// each panel. The panel may be active or hidden at the time. The messages come first because the
// character and the purchase component are given them, and the carousel comes before the filters,
// dots and keys that refer to it.
void BuildArmoryPanel(engine::Engine& engine, const game::GameContent& content, engine::GameObject& panel) {
  const ArmoryArtCache& art = PaintedArt(engine);
  GameObject* root = &panel;

  hud::Localize(hud::AddRichLabel(Placed(engine, "Title", root, {0.5f, 1.0f}, {0.0f, -75.0f}, {700.0f, 110.0f}),
                                  "Armory", LabelStyle{84.0f, "RobotoCondensed-Bold", kGold})
                    ->gameObject(),
                kArmoryTable, kTitle);
  BuildGold(engine, root, art.hud);

  // The three messages share one holder of exactly their size. ArmoryMessage relies on this: it
  // hides the holder's other children, so a new message replaces the old one instead of covering
  // it.
  GameObject* messages = Placed(engine, "Messages", root, {0.5f, 0.5f}, {kLeftColumnX, kMessageY}, kMessageSize);
  GameObject* notOwned = Message(engine, messages, "NotOwnedMessage", "You don't own this weapon yet. Buy it first.",
                                 kErrorsTable, kNotOwned, art.hud);
  GameObject* notEnough = Message(engine, messages, "NotEnoughMoneyMessage", "Not enough gold!", kErrorsTable,
                                  kNotEnoughGold, art.hud);
  GameObject* owned = Message(engine, messages, "AlreadyPurchasedMessage", "You already own this weapon.",
                              kArmoryTable, kAlreadyOwned, art.hud);

  Equip* equip = BuildCharacter(engine, content, root, notOwned, art.armory);
  SnapScrolling* carousel = BuildCarousel(engine, content, root, art);
  // The keys component is placed on the scroll view's object, while the carousel it steers is on
  // the content inside.
  carousel->scrollRect->gameObject()->AddComponent<CarouselKeys>()->carousel = carousel;
  BuildFilters(engine, content, root, carousel, art);
  BuildDots(engine, root, carousel, art.hud);

  GameObject* name = Placed(engine, "WeaponName", root, {0.5f, 0.5f}, {kRightColumnX, kNameY}, {1000.0f, kNameHeight});
  name->AddComponent<SelectedWeaponName>()->label =
      hud::AddRichLabel(name, "", LabelStyle{44.0f, "RobotoCondensed-Bold", glm::vec4(1.0f)});

  // Added before the card, because BuildPrice writes the price line's widgets into it.
  auto* purchase = root->AddComponent<PurchaseItem>();
  purchase->alreadyPurchasedUI = owned;
  purchase->notEnoughMoneyUI = notEnough;
  GameObject* card = BuildStatsCard(engine, content, root, art);
  BuildPrice(engine, card, art.hud, purchase);

  // Half of 460 + 40 is 250, the distance of each button from their common centre. The width is
  // used only for this spacing, so it has to follow the size that MenuButton gives.
  const float apart = 0.5f * (kButtonWidth + kButtonsGap);
  engine::ui::Button* buy = ArmoryButton(engine, art.hud, root, "BuyButton", kButtonsX - apart, "button_gold", "coin");
  engine::ui::Button* equipButton =
      ArmoryButton(engine, art.hud, root, "EquipButton", kButtonsX + apart, "button_blue", "arrow_right");
  auto* buttons = root->AddComponent<ArmoryButtons>();
  buttons->purchase = purchase;
  buttons->buyButton = buy;
  // The children are taken by name without a check, so MenuButton must give both buttons a "Label"
  // and an "Icon".
  buttons->buyLabel = buy->transform()->Find("Label")->gameObject()->GetComponent<engine::ui::RichText>();
  buttons->equipButton = equipButton;
  buttons->equipLabel = equipButton->transform()->Find("Label")->gameObject()->GetComponent<engine::ui::RichText>();
  buttons->buyImage = buy->transform()->Find("Icon")->gameObject()->GetComponent<engine::ui::Image>();
  buttons->equipImage = equipButton->transform()->Find("Icon")->gameObject()->GetComponent<engine::ui::Image>();
  // These two repeat the pictures the buttons were built with; the padlock and the badge are the
  // alternatives ArmoryButtons can put in their place.
  buttons->buyIcon = art.hud.Get("coin");
  buttons->equipIcon = art.hud.Get("arrow_right");
  buttons->lockedIcon = art.armory.padlock;
  buttons->ownedIcon = art.armory.badge;
  buy->onClick().AddOperation(buttons, "PressBuy");
  equipButton->onClick().AddOperation(equip, "EquipIteminArmory");
  // The equip button gets a second operation, so one press both equips the weapon and updates the
  // checkmark. The search starts from the carousel's own transform, which is the content object
  // BuildCarousel put the checkmark under.
  if (auto* mark = carousel->transform()->Find("Checkmark"))
    equipButton->onClick().AddOperation(mark->gameObject()->GetComponent<CheckmarkArmory>(), "SetCheckmark");
  // The messages are drawn over everything else of the panel.
  messages->transform()->SetAsLastSibling();
}

}  // namespace content::menus
