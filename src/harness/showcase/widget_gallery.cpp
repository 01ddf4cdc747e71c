/*
 * Builds a panel of menu widgets and shows their events as text. BuildWidgetGallery paints the
 * art, creates the GalleryStatus behaviour and then makes the widgets, each bound to a status
 * method by its operation name. Those methods only store a line or a flag; Update joins them every
 * frame with the row's speed, the device language and the state of a file read, and writes the
 * label. The status object has to exist before the widgets that bind to it, while its own
 * references are filled in as those widgets are made. Starting values are set without
 * notification, so Start repeats them by hand.
 */
#include "harness/showcase/widget_gallery.h"

#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/paint/atlas_builder.h"
#include "engine/paint/painter.h"
#include "engine/paint/stroke.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/store/device_language.h"
#include "engine/store/shipped_files.h"
#include "engine/services/web_browser.h"
#include "engine/ui/aspect_anchors.h"
#include "engine/ui/button.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/event_system.h"
#include "engine/ui/horizontal_layout_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rich_text.h"
#include "engine/ui/safe_area_fitter.h"
#include "engine/ui/scroll_rect.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "engine/ui/widget_factory.h"

using namespace engine;

namespace showcase {

namespace {

// Cells in the row; they share eight painted pictures, which repeat.
constexpr int kIconCount = 64;
constexpr const char* kWebPage = "https://example.com/steelwave/privacy?from=showcase&lang=en";
constexpr const char* kShippedFile = "settings.json";
// Has to cover the panel's rounded corners, which end 19 pixels in (inset 1 plus radius 18). At
// 22, the middle 20 of the 64 pixels are what stretches.
constexpr float kPanelBorder = 22.0f;

// Shows on its label what the widgets last sent it; the widgets reach it by operation name.
class GalleryStatus : public Behaviour {
  ENGINE_COMPONENT(GalleryStatus)

 public:
  Ref<ui::Text> label;
  Ref<ui::ScrollRect> row;
  Ref<ui::Dropdown> typeFilter;
  Ref<ui::Dropdown> rarityFilter;

  void BloodControl(bool on) { Set(0, std::string("Blood ") + (on ? "on" : "off")); }
  void SoundControl(bool on) { Set(1, std::string("Sound ") + (on ? "on" : "off")); }
  void MusicControl(bool on) { Set(2, std::string("Music ") + (on ? "on" : "off")); }
  void VisualEffectsControl(bool on) { Set(3, std::string("Effects ") + (on ? "on" : "off")); }
  // The dropdown sends only an index; the words come from its own option list through the
  // reference set while building.
  void SortingWeaponTypes(int index) { Set(4, "Type " + OptionText(typeFilter, index)); }
  void SortingWeaponRarities(int index) { Set(5, "Rarity " + OptionText(rarityFilter, index)); }
  void Scrolling(bool scroll) { dragging_ = scroll; }
  // The index counts from zero and the text from one, so index 0 reads "Icon 1", like the object's
  // name.
  void IconPressed(int index) { Set(6, "Icon " + std::to_string(index + 1) + " pressed"); }
  void OpenPage() {
    const bool opened = WebBrowser::Of(engine()).OpenUrl(engine(), kWebPage);
    Set(6, opened ? "Asked the browser for the page" : "The page was refused");
  }

  void Start() override {
    // The toggles are set up without notifying, so these words have to match the on and off values
    // passed in BuildWidgetGallery; change both together.
    lines_[0] = "Blood on";
    lines_[1] = "Sound on";
    lines_[2] = "Music off";
    lines_[3] = "Effects on";
    // Both filters are taken to start at option 0. The references have to be set by the time this
    // runs, or the line reads "?".
    lines_[4] = "Type " + OptionText(typeFilter, 0);
    lines_[5] = "Rarity " + OptionText(rarityFilter, 0);
    lines_[6] = "Tap, drag or use the arrow keys and Return";
    // Starts the read and keeps the request; Update polls it, so the frame does not wait for the
    // file.
    file_.emplace(ShippedFiles::Of(engine()).Read(kShippedFile));
  }

  void Update() override {
    // Without a scroll row the speed reads as zero.
    const float speed = row ? row->velocity().x : 0.0f;
    std::string file = "reading…";
    // Shows "reading…" until the request is done, then the size of the text in bytes, or "not
    // found" for a read that failed for whatever reason.
    if (file_ && file_->IsDone()) file = file_->Succeeded() ? std::to_string(file_->Text().size()) + " bytes" : "not found";
    std::string text = lines_[0] + " · " + lines_[1] + " · " + lines_[2] + " · " + lines_[3] + "\n";
    text += lines_[4] + " · " + lines_[5] + "\n" + lines_[6] + "\n";
    // The colour tag needs a rich text label, which is why the status text is created with the
    // rich flag.
    text += "<color=#9fb4ff>Row " + std::string(dragging_ ? "dragging" : "free") + ", " +
            std::to_string(int(std::lround(speed))) + " px/s · Device language " + DeviceLanguage::Of(engine()) +
            " · " + kShippedFile + " " + file + "</color>";
    if (ui::Text* l = label.get()) l->text(text);
  }

 private:
  // Answers "?" for a missing dropdown or an index outside its options, so a stale index cannot
  // read past the list.
  static std::string OptionText(const Ref<ui::Dropdown>& dropdown, int index) {
    const ui::Dropdown* d = dropdown.get();
    if (!d || index < 0 || index >= int(d->options().size())) return "?";
    return d->options()[size_t(index)].text;
  }
  void Set(std::size_t line, std::string text) { lines_[line] = std::move(text); }

  // Slots 0 to 3 hold the switches, 4 and 5 the filters and 6 the latest press; the methods above
  // address them by number.
  std::array<std::string, 7> lines_;
  bool dragging_ = false;
  // Empty until Start issues the read.
  std::optional<AssetRequest> file_;
};

// Painted white and light grey so that each image's own colour can tint it: the cards, icon frames
// and web button all share this sprite.
Image PaintPanel() {
  Image image(64, 64);
  Painter painter(image);
  painter.FillRoundedRect({1, 1}, {63, 63}, 18, Paint::Solid(Color{1, 1, 1, 1}));
  painter.FillRoundedRect({1, 1}, {63, 32}, 18, Paint::Solid(Color{0.86f, 0.86f, 0.9f, 1}));
  // Laid last, to blend the grey upper part into the white over the edge at 32. It has square
  // ends, so it stays between 20 and 40, where the panel's sides are straight (19 to 45).
  painter.FillRect({1, 20}, {63, 40}, Paint::Linear({0, 20}, {0, 40}, {{0.0f, Color{0.86f, 0.86f, 0.9f, 1}},
                                                                        {1.0f, Color{1, 1, 1, 1}}}));
  return image;
}

Image PaintCheck() {
  Image image(64, 64);
  Painter painter(image);
  StrokeStyle style;
  style.width = 9;
  const std::vector<glm::vec2> tick{{12, 30}, {27, 46}, {53, 16}};
  painter.Stroke(tick, style, Paint::Solid(Color{1, 1, 1, 1}));
  return image;
}

Image PaintArrow() {
  Image image(48, 48);
  Painter painter(image);
  // The third point has the largest y and lies midway between the others, which makes the arrow
  // point down.
  const std::vector<glm::vec2> down{{8, 14}, {40, 14}, {24, 36}};
  painter.FillPolygon(down, Paint::Solid(Color{1, 1, 1, 1}));
  return image;
}

// A weapon icon: a blade over a glowing disc in the rarity's colour.
Image PaintIcon(int variant) {
  // The variant picks the colour by its remainder by 4 and the tilt by its remainder by 3, and
  // from 4 up the blade is shorter and thicker. Variant 5 gets the second colour, a rotation of
  // 0.6 + 0.25 * 2 = 1.1, length 40 and radius 7. It must not be negative, since it indexes this
  // table.
  static constexpr std::uint32_t kRarity[] = {0x9aa4b5, 0x3f8cff, 0xb455ff, 0xffb02e};
  const Color glow = Color::Hex(kRarity[variant % 4], 0.85f);
  Image image(128, 128);
  Painter painter(image);
  painter.FillCircle({64, 64}, 58, Paint::Radial({64, 64}, 60, {{0.0f, Color::Hex(kRarity[variant % 4], 0.55f)},
                                                                {1.0f, Color::Hex(0x10131c, 0.0f)}}));
  // Moves the origin to the icon's centre, so the sword is drawn along the x axis and tilted as a
  // whole.
  painter.Save();
  painter.Translate({64, 64});
  painter.Rotate(0.6f + 0.25f * float(variant % 3));
  Path blade;
  const float length = variant >= 4 ? 40.0f : 52.0f;
  blade.AddCapsule({-length * 0.6f, 0}, {length, 0}, variant >= 4 ? 7.0f : 5.0f);
  painter.Glow(blade, glow, 6.0f);
  painter.FillCapsule({-length * 0.6f, 0}, {length, 0}, variant >= 4 ? 7.0f : 5.0f,
                      Paint::Linear({0, -6}, {0, 6}, {{0.0f, Color::Hex(0xf4f7ff)}, {1.0f, Color::Hex(0x7d8aa6)}}));
  // Offsets follow the blade's length so that the parts stay joined: at 52 the blade starts at
  // -31.2 and the guard spans -39 to -29.2, overlapping it by 2.
  painter.FillRoundedRect({-length * 0.75f, -14}, {-length * 0.6f + 2, 14}, 3, Paint::Solid(Color::Hex(0xc8a040)));
  painter.FillCapsule({-length - 8, 0}, {-length * 0.7f, 0}, 5, Paint::Solid(Color::Hex(0x5a3218)));
  painter.Restore();
  return image;
}

struct GalleryArt {
  SpritePtr panel, check, arrow;
  std::vector<SpritePtr> icons;
};

// Packs all the pictures together and cuts sprites from the uploaded pages. The names are used
// twice, to add and to look up; a mismatch yields a null sprite.
GalleryArt PaintGalleryArt(TextureStore& textures) {
  AtlasBuilder builder;
  builder.Add("panel", PaintPanel());
  builder.Add("check", PaintCheck());
  builder.Add("arrow", PaintArrow());
  for (int i = 0; i < 8; ++i) builder.Add("icon" + std::to_string(i), PaintIcon(i));
  const Atlas atlas = builder.Build();
  std::vector<TextureId> pages;
  // Keeps the atlas's page order, which the lookup below relies on.
  for (const Image& page : atlas.pages) pages.push_back(textures.CreateFromImage(page, {TextureFilter::Linear, false, "gallery"}));
  auto get = [&](const std::string& name) -> SpritePtr {
    const AtlasEntry* entry = atlas.Find(name);
    return entry ? Sprite::FromAtlas(*entry, pages[size_t(entry->page)]) : nullptr;
  };
  GalleryArt art{get("panel"), get("check"), get("arrow"), {}};
  // This count has to equal the number of icons added above and the divisor used when the row
  // picks its pictures.
  for (int i = 0; i < 8; ++i) art.icons.push_back(get("icon" + std::to_string(i)));
  return art;
}

// Anchored to the bottom-right corner, narrower on a tablet so the settings card keeps its room.
void FollowAspect(GameObject* o, float y, float height) {
  // Only the width differs between the placements; y and height are the caller's, so the vertical
  // stacking is the same on each shape of screen.
  auto* anchors = o->AddComponent<ui::AspectAnchors>();
  anchors->AddPlacement({ui::AspectAnchors::kTablet, {1, 0}, {1, 0}, {-60, y}, {960, height}});
  anchors->AddPlacement({ui::AspectAnchors::kDesktop, {1, 0}, {1, 0}, {-60, y}, {1240, height}});
  anchors->AddPlacement({ui::AspectAnchors::kWidestPhone, {1, 0}, {1, 0}, {-60, y}, {1480, height}});
}

ui::Text* AddText(Engine& e, GameObject* parent, const char* name, const std::string& text, float size, glm::vec2 anchor,
                  glm::vec2 position, glm::vec2 box, bool rich = false) {
  GameObject* o = CreateRectObject(e, name, parent->transform());
  // The anchor serves as the pivot too, so the position is measured between matching points of
  // label and parent.
  PlaceRect(o, anchor, position, box, anchor);
  ui::Text* label = rich ? o->AddComponent<ui::RichText>() : o->AddComponent<ui::Text>();
  label->fontSize(size);
  // Lets a press pass through the text to the button beneath.
  label->raycastTarget(false);
  label->text(text);
  return label;
}

// Leaves the card unplaced; the caller sets its rectangle. It takes no raycasts, being only a
// backdrop for what stands on it.
ui::Image* AddCard(Engine& e, GameObject* parent, const char* name, const ui::WidgetLook& look) {
  GameObject* o = CreateRectObject(e, name, parent->transform());
  auto* image = o->AddComponent<ui::Image>();
  image->sprite(look.panel);
  image->type(ui::ImageType::Sliced);
  image->sliceBorder(look.panelBorder);
  image->color({0.07f, 0.08f, 0.12f, 0.82f});
  image->raycastTarget(false);
  return image;
}

ui::Toggle* SettingsToggle(Engine& e, GameObject* card, const std::string& name, const std::string& text, float y,
                           GalleryStatus* status, const char* operation, bool on, const ui::WidgetLook& look) {
  GameObject* o = ui::CreateToggle(e, card->transform(), name, text, look);
  PlaceRect(o, {0, 1}, {36, y}, {440, 80}, {0, 1});
  auto* toggle = o->GetComponent<ui::Toggle>();
  // Set before the operation is attached and without notifying, so building the scene does not
  // count as a change by the player.
  toggle->SetIsOnWithoutNotify(on);
  // The toggle hands its new state to the named method, which therefore has to take a bool.
  toggle->onValueChanged().AddOperation(status, operation);
  return toggle;
}

ui::Dropdown* Filter(Engine& e, GameObject* parent, const char* name, const std::vector<std::string>& options,
                     GalleryStatus* status, const char* operation, const ui::WidgetLook& look, float wideX, float tabletY) {
  GameObject* o = ui::CreateDropdown(e, parent->transform(), name, look, 336);
  auto* dropdown = o->GetComponent<ui::Dropdown>();
  dropdown->AddOptions(options);
  dropdown->onValueChanged().AddOperation(status, operation);
  auto* rect = static_cast<RectTransform*>(o->transform());
  // The top-right pivot goes with the top-right anchors below, so the offsets run from that
  // corner.
  rect->pivot({1, 1});
  // Side by side on wide screens, one over the other on a tablet.
  auto* anchors = o->AddComponent<ui::AspectAnchors>();
  anchors->AddPlacement({ui::AspectAnchors::kTablet, {1, 1}, {1, 1}, {-60, tabletY}, {460, 100}});
  // With wideX at -540 and -60 and a width of 440, the two filters span -980 to -540 and -500 to
  // -60, 40 apart. The widest phone stretches the offsets by 1.1 to make room for 480, which
  // leaves 48.
  anchors->AddPlacement({ui::AspectAnchors::kDesktop, {1, 1}, {1, 1}, {wideX, -60}, {440, 100}});
  anchors->AddPlacement({ui::AspectAnchors::kWidestPhone, {1, 1}, {1, 1}, {wideX * 1.1f, -60}, {480, 100}});
  return dropdown;
}

}  // namespace

// The widgets hold these names as plain strings, so a renamed entry needs the same change where
// BuildWidgetGallery binds it.
ENGINE_OPERATIONS(GalleryStatus) {
  ops.Add("BloodControl", &GalleryStatus::BloodControl);
  ops.Add("SoundControl", &GalleryStatus::SoundControl);
  ops.Add("MusicControl", &GalleryStatus::MusicControl);
  ops.Add("VisualEffectsControl", &GalleryStatus::VisualEffectsControl);
  ops.Add("SortingWeaponTypes", &GalleryStatus::SortingWeaponTypes);
  ops.Add("SortingWeaponRarities", &GalleryStatus::SortingWeaponRarities);
  ops.Add("Scrolling", &GalleryStatus::Scrolling);
  ops.Add("IconPressed", &GalleryStatus::IconPressed);
  ops.Add("OpenPage", &GalleryStatus::OpenPage);
}

void BuildWidgetGallery(Engine& e, GameObject* canvas, TextureStore& textures) {
  // Makes the operation table known before any widget binds to it.
  e.operations().Register<GalleryStatus>();
  const GalleryArt art = PaintGalleryArt(textures);
  ui::WidgetLook look;
  look.panel = art.panel;
  look.panelBorder = glm::vec4(kPanelBorder);
  look.check = art.check;
  look.arrow = art.arrow;

  GameObject* safe = CreateRectObject(e, "Safe Area", canvas->transform());
  safe->AddComponent<ui::SafeAreaFitter>();
  // Created ahead of the widgets, because each binding below needs it as its target.
  auto* status = e.CreateObject("Gallery Status")->AddComponent<GalleryStatus>();

  // Settings: four switches and a language pair that keeps one on.
  ui::Image* settings = AddCard(e, safe, "Settings", look);
  PlaceRect(settings->gameObject(), {0, 0.5f}, {60, -60}, {540, 620}, {0, 0.5f});
  AddText(e, settings->gameObject(), "Title", "Settings · Настройки", 44, {0, 1}, {36, -24}, {480, 60});
  // Rows are 80 high and 90 apart, so the switches sit at -100, -190, -280 and -370; the language
  // pair follows at -480 after a wider gap.
  const float top = -100;
  ui::Toggle* first = SettingsToggle(e, settings->gameObject(), "Blood", "Blood · Кровь", top, status, "BloodControl", true, look);
  SettingsToggle(e, settings->gameObject(), "Sound", "Sound · Звук", top - 90, status, "SoundControl", true, look);
  SettingsToggle(e, settings->gameObject(), "Music", "Music · Музыка", top - 180, status, "MusicControl", false, look);
  SettingsToggle(e, settings->gameObject(), "Effects", "Effects · Эффекты", top - 270, status, "VisualEffectsControl", true,
                 look);
  auto* languages = settings->gameObject()->AddComponent<ui::ToggleGroup>();
  // These two have no operation attached, so choosing a language changes nothing in the status
  // text. English is switched on before the toggles join the group.
  for (int i = 0; i < 2; ++i) {
    GameObject* o = ui::CreateToggle(e, settings->transform(), i == 0 ? "English" : "Russian",
                                     i == 0 ? "English" : "Русский", look);
    PlaceRect(o, {0, 1}, {36.0f + 240.0f * float(i), top - 380}, {220, 80}, {0, 1});
    auto* toggle = o->GetComponent<ui::Toggle>();
    toggle->SetIsOnWithoutNotify(i == 0);
    toggle->group(languages);
  }

  // The armory's filters.
  status->typeFilter = Filter(e, safe, "Type Filter", {"Light Sword", "Heavy Sword", "Daggers", "Katana"}, status,
                              "SortingWeaponTypes", look, -540, -60);
  status->rarityFilter = Filter(e, safe, "Rarity Filter", {"Common", "Rare", "Epic", "Legendary"}, status,
                                "SortingWeaponRarities", look, -60, -180);

  // A row of weapon icons in a masked scroll view.
  ui::ScrollView row = ui::CreateScrollView(e, safe->transform(), "Weapon Row", {1240, 260}, true, false, look);
  PlaceRect(row.root, {1, 0}, {-60, 270}, {1240, 260}, {1, 0});
  FollowAspect(row.root, 270, 260);
  row.scroll->decelerationRate(0.2f);
  // The drag events carry fixed arguments, so a single method handles both the start and the end.
  row.scroll->onBeginDrag().AddOperation(status, "Scrolling", true);
  row.scroll->onEndDrag().AddOperation(status, "Scrolling", false);
  auto* line = row.content->gameObject()->AddComponent<ui::HorizontalLayoutGroup>();
  line->padding({20, 20, 0, 0});
  line->spacing(24);
  // Grows the content with its icons: 64 * 200 + 63 * 24 + 40 of padding gives 14352, far wider
  // than the 1240 view, so there is something to scroll.
  line->fitWidth(true);
  for (int i = 0; i < kIconCount; ++i) {
    GameObject* icon = CreateRectObject(e, "Icon " + std::to_string(i + 1), row.content->transform());
    // The zero position is only a start; the layout group spaces the icons along the row.
    PlaceRect(icon, {0, 0.5f}, {0, 0}, {200, 200}, glm::vec2(0.5f));
    auto* frame = icon->AddComponent<ui::Image>();
    frame->sprite(look.panel);
    frame->type(ui::ImageType::Sliced);
    frame->sliceBorder(look.panelBorder);
    frame->color({0.16f, 0.18f, 0.25f, 1});
    GameObject* picture = CreateRectObject(e, "Picture", icon->transform());
    PlaceRect(picture, glm::vec2(0.5f), {0, 0}, {180, 180}, glm::vec2(0.5f));
    auto* image = picture->AddComponent<ui::Image>();
    // Eight pictures repeat along the row, so "Icon 10" (i = 9) shows the same one as "Icon 2".
    image->sprite(art.icons[size_t(i % 8)]);
    // The picture lies over the frame, so it lets presses through to the frame that carries the
    // button.
    image->raycastTarget(false);
    // Each button stores its own index at this point and sends it with the press.
    icon->AddComponent<ui::Button>()->onClick().AddOperation(status, "IconPressed", i);
  }

  // What the widgets said, and what behaviours can ask the platform.
  ui::Image* card = AddCard(e, safe, "Status", look);
  // Starts at 560, 30 above the icon row's top edge (270 + 260).
  PlaceRect(card->gameObject(), {1, 0}, {-60, 560}, {1240, 200}, {1, 0});
  FollowAspect(card->gameObject(), 560, 200);
  auto* statusText = AddText(e, card->gameObject(), "Status Text", "", 32, {0, 1}, {32, -22}, {1180, 170}, true);
  auto* statusRect = static_cast<RectTransform*>(statusText->transform());
  // Replaces the fixed box from AddText with one that stretches with the card. The size becomes
  // the card's less 64 and 44, giving margins of 32 and 22 on either side: 1176 wide on a 1240
  // card and 896 on the tablet's 960.
  statusRect->anchorMin({0, 0});
  statusRect->anchorMax({1, 1});
  statusRect->sizeDelta({-64, -44});
  statusRect->anchoredPosition({32, -22});
  status->label = statusText;
  status->row = row.scroll;

  GameObject* web = CreateRectObject(e, "Privacy Policy", safe->transform());
  // Spans -960 to -540 from the right, which leaves room for the showcase's own button in the
  // corner.
  PlaceRect(web, {1, 0}, {-540, 80}, {420, 150}, {1, 0});
  auto* webImage = web->AddComponent<ui::Image>();
  webImage->sprite(look.panel);
  webImage->type(ui::ImageType::Sliced);
  webImage->sliceBorder(look.panelBorder);
  webImage->color({0.2f, 0.45f, 0.38f, 1});
  web->AddComponent<ui::Button>()->onClick().AddOperation(status, "OpenPage");
  AddText(e, web, "Label", "Privacy policy", 38, glm::vec2(0.5f), {0, 0}, {400, 140})
      ->alignment(HorizontalAlignment::Center, VerticalAlignment::Middle);

  // Gives keyboard navigation a starting point at the first switch; without an event system the
  // step is skipped.
  if (auto* events = ui::EventSystem::Of(e)) events->firstFocus(first->gameObject());
}

}  // namespace showcase
