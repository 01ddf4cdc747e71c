// The buy and equip controls read the centred weapon's state, and a buy that spends gold asks a
// second tap within three seconds before it buys, writing the store no more than a purchase does.

#include "armory/armory_buttons.h"

#include <fstream>
#include <sstream>

#include "armory_fixture.h"
#include "engine/store/memory_preferences_store.h"
#include "engine/ui/button.h"
#include "localization/language_manager.h"

namespace armorytest {
namespace {

// Adds the buy and equip controls to the armory of ArmoryFixture. A test calls BuildShop first,
// since it creates the weapons and the buttons, then SelectIcon to centre a weapon, and only then
// presses.
class ArmoryButtonsTest : public ArmoryFixture {
 protected:
  void SetUp() override {
    // The language is static and outlives the test, so it is kept before Speak replaces it and put
    // back in TearDown.
    keptLanguage = LanguageManager::lang;
    Speak("en_US");
  }
  static void Speak(const std::string& language) {
    // Loads the language file from the source tree, so the captions expected below are the file's
    // own texts and change with it.
    std::ifstream in(std::string(STEELWAVE_SOURCE_DIR) + "/assets/Languages/" + language + ".json", std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    LanguageManager::lang = ParseLanguage(text.str()).language;
    ASSERT_TRUE(LanguageManager::lang);
  }
  void TearDown() override { LanguageManager::lang = keptLanguage; }

  // Icons: 0 the start sword (owned, in hand), 1 for sale at 100, 2 for sale at 500, 3 owned.
  void BuildShop(int gold) {
    start = Weapon("LightSword_Common_1", TypeOfWeapon::LightSword, 0, true);
    cheap = Weapon("LightSword_Common_2", TypeOfWeapon::LightSword, 100);
    dear = Weapon("LightSword_Common_3", TypeOfWeapon::LightSword, 500);
    spare = Weapon("LightSword_Common_4", TypeOfWeapon::LightSword, 300, true);
    // The gold lives in two places, the store and the static counter. Both are set so that they
    // agree before the armory is built.
    store().SetInt(kGoldenCoinsAmountKey, gold);
    GoldenCoinsCounter::goldenCoinsAmount = gold;
    BuildArmory(start, {ListOf({start, cheap, dear, spare})});
    engine::Engine& e = world.engine();
    // The component is wired by hand, and the frame at the end runs only once each reference and
    // icon is set.
    engine::GameObject* panel = e.CreateObject("Buttons");
    buttons = panel->AddComponent<ArmoryButtons>();
    buttons->purchase = purchase;
    buttons->buyButton = e.CreateObject("Buy")->AddComponent<engine::ui::Button>();
    buttons->buyLabel = buttons->buyButton->gameObject()->AddComponent<engine::ui::RichText>();
    buttons->equipButton = e.CreateObject("Equip")->AddComponent<engine::ui::Button>();
    buttons->equipLabel = buttons->equipButton->gameObject()->AddComponent<engine::ui::RichText>();
    buttons->buyImage = e.CreateObject("BuyIcon")->AddComponent<engine::ui::Image>();
    buttons->equipImage = e.CreateObject("EquipIcon")->AddComponent<engine::ui::Image>();
    // Each icon gets a sprite of its own although all share the white texture, because the tests
    // tell the icons apart by comparing sprites.
    for (engine::SpritePtr* icon : {&buttons->buyIcon, &buttons->equipIcon, &buttons->lockedIcon, &buttons->ownedIcon})
      *icon = engine::Sprite::FromTexture(engine::kWhiteTexture, 8, 8, glm::vec2(0.5f), 100.0f, "icon");
    world.Step();
  }
  // Scrolls the content left by one kStep per icon, so index 2 sits at -2 * kStep, and runs three
  // frames for the carousel to take up the selection. The check stops a test from going on quietly
  // with the wrong weapon centred.
  void SelectIcon(int index) {
    contentRect()->anchoredPosition({-kStep * float(index), 0.0f});
    world.Step(3);
    ASSERT_EQ(carousel->selectedItemID, index);
  }
  // Counts the flushes so far, so tests compare differences. The cast to a reference throws if the
  // store is not the in-memory one.
  int Flushes() { return dynamic_cast<engine::MemoryPreferencesStore&>(store()).FlushCount(); }
  bool Owns(engine::GameObject* weapon) const { return weapon->GetComponent<WeaponProperties>()->isPurchased; }
  std::string BuyCaption() const { return buttons->buyLabel->text(); }

  std::optional<Language> keptLanguage;
  engine::GameObject *start = nullptr, *cheap = nullptr, *dear = nullptr, *spare = nullptr;
  ArmoryButtons* buttons = nullptr;
};

TEST_F(ArmoryButtonsTest, TheControlsShowTheCentredWeaponsState) {
  using State = ArmoryButtons::State;
  struct Case {
    const char* what;
    int gold, icon;
    State state;
    const char *buy, *equip;
    bool buyLively, equipLively;
    engine::SpritePtr ArmoryButtons::*buyIcon;
    engine::SpritePtr ArmoryButtons::*equipIcon;
  };
  using B = ArmoryButtons;
  // The price of 100 is tried at its edge: 100 gold gives Locked with a lively buy control, 99
  // gives Short by 100 - 99 = 1.
  const Case cases[] = {
      {"the one in hand", 0, 0, State::Equipped, "Equipped", "Equipped", false, false, &B::ownedIcon, &B::ownedIcon},
      {"locked, gold enough", 100, 1, State::Locked, "Buy 100", "Equip", true, false, &B::buyIcon, &B::lockedIcon},
      {"locked, one coin short", 99, 1, State::Short, "Buy 100\n<size=30>Short by 1</size>", "Equip", false, false,
       &B::buyIcon, &B::lockedIcon},
      {"locked, no gold", 0, 2, State::Short, "Buy 500\n<size=30>Short by 500</size>", "Equip", false, false,
       &B::buyIcon, &B::lockedIcon},
      {"owned, not in hand", 0, 3, State::Owned, "Owned", "Equip", false, true, &B::ownedIcon, &B::equipIcon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Builds the shop anew with this row's gold; the pointers in the fixture then refer to the new
    // objects.
    BuildShop(c.gold);
    SelectIcon(c.icon);
    EXPECT_EQ(buttons->state(), c.state);
    EXPECT_EQ(BuyCaption(), c.buy);
    EXPECT_EQ(buttons->equipLabel->text(), c.equip);
    // Pure white means lively; any other tint counts as dimmed.
    EXPECT_EQ(buttons->buyButton->normalColor() == glm::vec4(1.0f), c.buyLively);
    EXPECT_EQ(buttons->equipButton->normalColor() == glm::vec4(1.0f), c.equipLively);
    // The row names a member of ArmoryButtons, which is looked up on the buttons BuildShop has
    // just made.
    EXPECT_EQ(buttons->buyImage->sprite(), buttons->*c.buyIcon);
    EXPECT_EQ(buttons->equipImage->sprite(), buttons->*c.equipIcon);
    EXPECT_TRUE(buttons->buyButton->interactable()) << "a dimmed control still answers with its message";
  }
}

TEST_F(ArmoryButtonsTest, ABuyThatSpendsGoldAsksASecondTapWithinThreeSeconds) {
  BuildShop(1000);
  SelectIcon(2);
  // Buys the 500 weapon directly, past the buttons, to measure how many flushes a purchase costs.
  // The confirmed buy below is held to that measure instead of a fixed number.
  const int alone = Flushes();
  purchase->Purchase();
  const int writesOfAPurchase = Flushes() - alone;
  ASSERT_TRUE(Owns(dear));
  ASSERT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 500);

  SelectIcon(1);
  // Taken after the carousel has moved, so that only flushes from the taps are counted.
  const int before = Flushes();
  buttons->PressBuy();
  EXPECT_FALSE(Owns(cheap)) << "the first tap only asks";
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 500);
  EXPECT_EQ(store().GetInt(kGoldenCoinsAmountKey), 500);
  EXPECT_EQ(Flushes(), before) << "asking writes nothing";
  EXPECT_TRUE(buttons->armed());
  EXPECT_EQ(BuyCaption(), "<size=34>Tap again to buy</size>");
  EXPECT_FALSE(notEnough->activeSelf());
  EXPECT_FALSE(alreadyOwned->activeSelf());

  // Goes 0.1 s past the limit, so the question has lapsed and the next tap counts as a first one.
  world.StepSeconds(ArmoryButtons::kConfirmSeconds + 0.1);
  EXPECT_FALSE(buttons->armed()) << "the question lapses";
  EXPECT_EQ(BuyCaption(), "Buy 100");
  buttons->PressBuy();
  EXPECT_FALSE(Owns(cheap)) << "a tap after three seconds asks again";
  EXPECT_EQ(Flushes(), before);

  // The tap above asked again; half a second before the limit the question still stands, and this
  // tap buys: 500 - 100 = 400.
  world.StepSeconds(ArmoryButtons::kConfirmSeconds - 0.5);
  buttons->PressBuy();
  EXPECT_TRUE(Owns(cheap));
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 400);
  EXPECT_EQ(store().GetInt(kGoldenCoinsAmountKey), 400);
  EXPECT_EQ(Flushes() - before, writesOfAPurchase) << "confirming adds no write to the purchase's";
  // The saved list keeps the order of buying. The start sword and the spare are owned through
  // their flag alone and do not appear in it.
  EXPECT_EQ(SaveSystem::saveData.weapons, (std::vector<std::string>{"LightSword_Common_3", "LightSword_Common_2"}));
  EXPECT_FALSE(buttons->armed());
  // A frame runs before the caption is read. "Equipped" rather than "Owned" shows that buying also
  // puts the weapon in hand.
  world.Step();
  EXPECT_EQ(BuyCaption(), "Equipped");
}

TEST_F(ArmoryButtonsTest, TheQuestionBelongsToItsWeaponAndOtherPressesAnswerAtOnce) {
  // 450 lies between the two prices: the 100 weapon can be bought and so raises the question, the
  // 500 one cannot.
  BuildShop(450);
  SelectIcon(1);
  buttons->PressBuy();
  ASSERT_TRUE(buttons->armed());
  // Turning the carousel to another weapon drops the question.
  SelectIcon(2);
  EXPECT_FALSE(buttons->armed());
  // If the question had carried over from the other weapon, this would be its second tap; the
  // checks below show that neither weapon was bought.
  buttons->PressBuy();
  EXPECT_TRUE(notEnough->activeSelf()) << "too dear: the message at the first tap";
  EXPECT_FALSE(buttons->armed());
  EXPECT_FALSE(Owns(cheap));
  EXPECT_FALSE(Owns(dear));

  SelectIcon(3);
  buttons->PressBuy();
  EXPECT_TRUE(alreadyOwned->activeSelf()) << "owned: the message at the first tap";
  EXPECT_EQ(GoldenCoinsCounter::goldenCoinsAmount, 450);
}


TEST_F(ArmoryButtonsTest, TheCaptionsFollowTheLanguage) {
  BuildShop(150);
  // Switches after the shop was built in English, so the controls have to renew captions they
  // already show.
  Speak("ru_RU");
  struct Case {
    int icon;
    bool ask;
    const char *buy, *equip;
  };
  // With 150 gold the 500 weapon is short by 350. The sum holds in the fourth row only because the
  // single press in the third asks and spends nothing.
  const Case cases[] = {{0, false, "Выбрано", "Выбрано"},
                        {1, false, "Купить 100", "Выбрать"},
                        {1, true, "<size=34>Нажмите ещё раз</size>", "Выбрать"},
                        {2, false, "Купить 500\n<size=30>Не хватает 350</size>", "Выбрать"},
                        {3, false, "Куплено", "Выбрать"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.buy);
    SelectIcon(c.icon);
    if (c.ask) buttons->PressBuy();
    world.Step();
    EXPECT_EQ(BuyCaption(), c.buy);
    EXPECT_EQ(buttons->equipLabel->text(), c.equip);
  }
}

}  // namespace
}  // namespace armorytest
