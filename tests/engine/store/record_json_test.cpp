// Records to JSON text and back: declared order, no whitespace, overwriting member by member.

#include "engine/store/record_json.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Shaped like the game's saved record: a list of names, a reference kept by name, switches.
struct SavedRecord {
  std::vector<std::string> weapons;
  std::string equippedWeapon;
  bool firstLaunch = true;
  bool bloodIsActivce = true;
  bool musicIsActive = true;

  // Both directions go through this one template: ToJson and FromJsonOverwrite are given nothing
  // else that names the members. The visitor receives the fields themselves, so a reader can store
  // into them, and the order of the calls is the order of the members in the written text.
  template <class V>
  void Fields(V& v) {
    v("weapons", weapons);
    v("equippedWeapon", equippedWeapon);
    v("firstLaunch", firstLaunch);
    v("bloodIsActivce", bloodIsActivce);
    v("musicIsActive", musicIsActive);
  }
};

// A record that serves as a member and as a list element of Everything. It stays an aggregate,
// which lets the tests write points as {1, 2}.
struct Point {
  float x = 0;
  float y = 0;
  template <class V>
  void Fields(V& v) {
    v("x", x);
    v("y", y);
  }
};

// Fields declared out of alphabetical order, with every supported kind.
struct Everything {
  int zeta = 1;
  std::string alpha = "a";
  float mid = 0.5f;
  double wide = 0.25;
  std::vector<int> counts;
  std::vector<float> ratios;
  std::vector<bool> flags;
  Point origin;
  std::vector<Point> path;
  std::vector<std::vector<std::string>> tables;

  template <class V>
  void Fields(V& v) {
    v("zeta", zeta);
    v("alpha", alpha);
    v("mid", mid);
    v("wide", wide);
    v("counts", counts);
    v("ratios", ratios);
    v("flags", flags);
    v("origin", origin);
    v("path", path);
    v("tables", tables);
  }
};

// Puts a silent, capturing log in place as the default one, because the JSON functions are handed
// no log of their own. Tests can then check both that a message came and that none did.
class RecordJsonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    log.SetEchoToStderr(false);
    log.StartCapture();
    SetDefaultLog(&log);
  }
  // The default log is a pointer to this fixture's member, so it has to be reset before the
  // fixture is destroyed.
  void TearDown() override { SetDefaultLog(nullptr); }
  Log log;
};

TEST_F(RecordJsonTest, WritesMembersInDeclaredOrderWithoutWhitespace) {
  SavedRecord record;
  record.weapons = {"LightSword_Common", "Katana Rare"};
  record.equippedWeapon = "Katana Rare";
  record.musicIsActive = false;
  EXPECT_EQ(ToJson(record),
            R"({"weapons":["LightSword_Common","Katana Rare"],"equippedWeapon":"Katana Rare",)"
            R"("firstLaunch":true,"bloodIsActivce":true,"musicIsActive":false})");
  EXPECT_EQ(ToJson(SavedRecord{}),
            R"({"weapons":[],"equippedWeapon":"","firstLaunch":true,"bloodIsActivce":true,)"
            R"("musicIsActive":true})");

  Everything everything;
  // One point made from whole numbers: floats keep a fraction in the text, so 1 comes out as 1.0.
  everything.path = {{1, 2}};
  everything.tables = {{"a", "b"}, {}};
  EXPECT_EQ(ToJson(everything),
            R"({"zeta":1,"alpha":"a","mid":0.5,"wide":0.25,"counts":[],"ratios":[],"flags":[],)"
            R"("origin":{"x":0.0,"y":0.0},"path":[{"x":1.0,"y":2.0}],"tables":[["a","b"],[]]})");
}

TEST_F(RecordJsonTest, EverythingWrittenReadsBackEqual) {
  Everything written;
  written.zeta = -7;
  // Covers non-ASCII text and the characters JSON has to escape: quotes, a backslash and a line
  // break.
  written.alpha = "Привет \"quoted\" \\ back\nline";
  written.mid = 0.1f;
  written.wide = 1.0 / 3.0;
  written.counts = {3, -1, 2147483647};
  // Values at the edges of float: the smallest normal one, the largest, and the first one above 1.
  // 16777217 is 2^24 + 1, which float cannot hold, so the literal is already rounded to 16777216
  // before it is written.
  written.ratios = {0.3f, FLT_MIN, FLT_MAX, -1e-30f, 16777217.0f, std::nextafter(1.0f, 2.0f)};
  written.flags = {true, false, true};
  written.origin = {0.7f, -2.25f};
  written.path = {{1.1f, 2.2f}, {3.3f, 4.4f}};
  written.tables = {{"x"}, {"y", "z"}};

  Everything read;
  ASSERT_TRUE(FromJsonOverwrite(ToJson(written), read));
  // Compared with plain equality, without a tolerance: the text must carry enough digits to
  // restore the same bits.
  EXPECT_EQ(read.zeta, written.zeta);
  EXPECT_EQ(read.alpha, written.alpha);
  EXPECT_EQ(read.mid, written.mid);
  EXPECT_EQ(read.wide, written.wide);
  EXPECT_EQ(read.counts, written.counts);
  EXPECT_EQ(read.ratios, written.ratios);
  EXPECT_EQ(read.flags, written.flags);
  EXPECT_EQ(read.origin.x, written.origin.x);
  EXPECT_EQ(read.origin.y, written.origin.y);
  ASSERT_EQ(read.path.size(), 2u);
  EXPECT_EQ(read.path[1].y, 4.4f);
  EXPECT_EQ(read.tables, written.tables);
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(RecordJsonTest, FloatsAreWrittenInTheirShortestExactForm) {
  // Formatting must happen as float: widened to double first, 0.1f would print as
  // 0.10000000149011612.
  Point point{0.1f, 1e-7f};
  EXPECT_EQ(ToJson(point), R"({"x":0.1,"y":1e-07})");
}

TEST_F(RecordJsonTest, ReadingOverwritesMemberByMember) {
  SavedRecord record;
  record.weapons = {"old"};
  // Set to the opposite of its default, so the check below tells a field that was left alone from
  // one that was reset to true.
  record.bloodIsActivce = false;
  // An unknown member, a missing one (bloodIsActivce), and the rest.
  ASSERT_TRUE(FromJsonOverwrite(R"({"unknown":[1,{"deep":true}],"musicIsActive":false,)"
                                R"("weapons":["a","b"],"firstLaunch":false})",
                                record));
  EXPECT_EQ(record.weapons, (std::vector<std::string>{"a", "b"}));
  EXPECT_FALSE(record.musicIsActive);
  EXPECT_FALSE(record.firstLaunch);
  EXPECT_FALSE(record.bloodIsActivce);
  EXPECT_EQ(record.equippedWeapon, "");

  // Loading into a record that already holds weapons replaces the list.
  ASSERT_TRUE(FromJsonOverwrite(R"({"weapons":["c"]})", record));
  // Had the reader appended, the list would now be a, b, c.
  EXPECT_EQ(record.weapons, (std::vector<std::string>{"c"}));
  ASSERT_TRUE(FromJsonOverwrite(R"({"weapons":[]})", record));
  EXPECT_TRUE(record.weapons.empty());
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(RecordJsonTest, AMemberOfTheWrongTypeKeepsTheFieldsValue) {
  struct Case {
    const char* json;
  };
  // Each text is valid JSON with one unsuitable value. 4294967296 is 2^32 and would wrap to 0 in
  // an int, -2147483649 is one below the smallest int, and 1e300 fits a double but not a float. In
  // the lists a good element comes before or beside a bad one: a single misfit rejects the whole
  // list, so counts stays {9} instead of becoming {1} or {1, 3}.
  const Case cases[] = {
      {R"({"zeta":"5"})"},        {R"({"zeta":2.5})"},         {R"({"zeta":true})"},
      {R"({"zeta":4294967296})"}, {R"({"zeta":-2147483649})"}, {R"({"alpha":3})"},
      {R"({"alpha":null})"},      {R"({"mid":"0.5"})"},        {R"({"mid":1e300})"},
      {R"({"counts":5})"},        {R"({"counts":[1,"2",3]})"}, {R"({"flags":[1,0]})"},
      {R"({"origin":[1,2]})"},    {R"({"path":[{"x":1},7]})"}, {R"({"tables":[["a"],[1]]})"},
  };
  for (const Case& c : cases) {
    // The lists start out filled, so that clearing one before its elements are checked would show.
    Everything record;
    record.counts = {9};
    record.flags = {true};
    record.path = {{5, 5}};
    record.tables = {{"keep"}};
    const std::string before = ToJson(record);
    // A misfit member is not a failure of the read: the call still returns true, and nothing is
    // logged.
    EXPECT_TRUE(FromJsonOverwrite(c.json, record)) << c.json;
    EXPECT_EQ(ToJson(record), before) << c.json;
  }
  EXPECT_TRUE(log.Captured().empty());
}

TEST_F(RecordJsonTest, NumbersWidenWhereNothingIsLost) {
  Everything record;
  // Whole numbers are accepted for float and double fields, but 4e0 is parsed as floating point
  // and zeta keeps its 1. The nested origin is overwritten member by member too, so x stays 0.
  ASSERT_TRUE(FromJsonOverwrite(R"({"mid":3,"wide":-2,"zeta":4e0,"origin":{"y":1}})", record));
  EXPECT_EQ(record.mid, 3.0f);
  EXPECT_EQ(record.wide, -2.0);
  EXPECT_EQ(record.zeta, 1) << "a float-typed number is not an int";
  EXPECT_EQ(record.origin.x, 0.0f);
  EXPECT_EQ(record.origin.y, 1.0f);
}

TEST_F(RecordJsonTest, NestingUpToTheLimitIsRead) {
  SavedRecord record;
  // The outer object and 63 arrays make 64 levels, the deepest that is read; the next test uses 64
  // arrays, 65 levels, and expects a refusal. Depth counts even inside a member the record does
  // not have.
  const std::string text = R"({"weapons":["a"],"x":)" + std::string(63, '[') + std::string(63, ']') + "}";
  EXPECT_TRUE(FromJsonOverwrite(text, record, "SavedData"));
  EXPECT_EQ(record.weapons, (std::vector<std::string>{"a"}));
}

TEST_F(RecordJsonTest, TextThatIsNotAJsonObjectLeavesTheRecordUntouched) {
  // Several texts give a good weapons list before the part that breaks them, so storing members
  // while still parsing would replace "kept". The text with the NUL needs its explicit length of
  // 16, 14 for the object plus two more bytes, or the string would end at the NUL.
  const std::string texts[] = {
      "", "{", R"({"weapons":["a"],})", "not json", "[1,2]", "true", "{\"weapons\":[\"\xff\"]}",
      std::string("{\"weapons\":[]}\0{", 16),  // valid up to a NUL byte
      // Numbers no double holds: the JSON library reports these as out of range.
      R"({"weapons":["a"],"firstLaunch":1e999})", R"({"x":[-1e400]})", "1e999",
      // Nested past the limit, however little the text takes.
      R"({"weapons":["a"],"x":)" + std::string(64, '[') + std::string(64, ']') + "}",
      R"({"weapons":["a"],"x":)" + std::string(70000, '[') + std::string(70000, ']') + "}",
  };
  for (const std::string& text : texts) {
    SavedRecord record;
    record.weapons = {"kept"};
    // All the texts share one log, so it is emptied here to make the counts below belong to this
    // text.
    log.ClearCapture();
    EXPECT_FALSE(FromJsonOverwrite(text, record, "SavedData")) << text;
    EXPECT_EQ(record.weapons, (std::vector<std::string>{"kept"})) << text;
    EXPECT_EQ(log.Captured().size(), 1u) << text;
    EXPECT_EQ(log.Count("JSON of SavedData could not be read"), 1) << text;
  }
}

}  // namespace
}  // namespace engine
