#pragma once
// The limits every JSON reader and writer of the game keeps, and the scans that check them without
// building the value first: nesting is counted while the text is walked, never by recursion, so a
// file nested a hundred thousand levels deep is refused as quickly as a flat one.
//
// Files that keep members they do not understand (the preferences, the leaderboard) read them
// member by member: a member nested too deep, or one more than the file can carry back, is left
// out on its own, and the members the game reads stay.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine {

// Far deeper than anything the game writes (its saved record nests three levels).
inline constexpr int kMaxJsonDepth = 64;

// The deepest nesting of arrays and objects in `text` (0 for a number or a string), counting
// brackets outside strings; stops counting once past `stopAbove`.
int JsonNesting(std::string_view text, int stopAbove = kMaxJsonDepth);
inline bool JsonNestsWithin(std::string_view text, int maxDepth = kMaxJsonDepth) {
  return JsonNesting(text, maxDepth) <= maxDepth;
}

// Parses `text` as JSON within kMaxJsonDepth; false (out untouched, `problem` filled) on invalid
// JSON, a NUL byte, or nesting past the limit. Never throws for anything in `text`.
template <class Json>
bool ParseJsonWithin(std::string_view text, Json& out, std::string& problem) {
  // The JSON reader would stop at a NUL byte and accept what came before it.
  if (text.find('\0') != std::string_view::npos) {
    problem = "the text holds a NUL byte";
    return false;
  }
  if (!JsonNestsWithin(text)) {
    problem = "it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return false;
  }
  try {
    Json parsed = Json::parse(text.begin(), text.end());
    out = std::move(parsed);
    return true;
  } catch (const nlohmann::json::exception& error) {
    // Not only syntax: a number no double can hold is reported as out of range.
    problem = error.what();
    return false;
  }
}

struct JsonMemberText {
  std::string key;
  // The member's value as it stands in the text, not yet read.
  std::string_view value;
};

// Splits the text of one JSON object into its members' keys and value texts, in order; false when
// the text is not shaped as one object (the values themselves are checked only when read).
bool SplitJsonObject(std::string_view text, std::vector<JsonMemberText>& members);

// What a member-by-member read did with one member it did not keep.
struct LeftOutMember {
  std::string key;
  std::string why;
};

// Reads one JSON object member by member into `out`: a member nested past kMaxJsonDepth is left
// out; a member `budgeted` claims is left out too when its written form (indented by 2) would take
// the budgeted members past `budgetBytes`. False, `out` untouched, when the text is not one
// object or a kept member is not valid JSON.
bool ReadJsonObjectWithin(std::string_view text, nlohmann::json& out, std::vector<LeftOutMember>& leftOut,
                          std::size_t budgetBytes,
                          const std::function<bool(std::string_view key, const nlohmann::json& value)>& budgeted);

// "a, b and c" of the left-out keys, for a log line.
std::string DescribeLeftOut(const std::vector<LeftOutMember>& leftOut);

}  // namespace engine
