/*
 * Walks JSON text by character to find where strings, values and members end. ReadJsonObjectWithin
 * lets SplitJsonObject cut the object into key and value texts, then measures each value with
 * JsonNesting, parses it and charges it to the budget where the caller's predicate claims it.
 * Results are gathered in locals and moved to the caller's arguments only on success.
 */
#include "engine/store/json_limits.h"

namespace engine {

namespace {

bool IsJsonSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::size_t SkipSpace(std::string_view text, std::size_t at) {
  while (at < text.size() && IsJsonSpace(text[at])) ++at;
  return at;
}

// The position just past the string that opens at `at` (a '"'), or npos when it never closes.
std::size_t SkipString(std::string_view text, std::size_t at) {
  for (std::size_t i = at + 1; i < text.size(); ++i) {
    // An escape takes the next character with it, so the inner quote in "a\"b" does not end the
    // string.
    if (text[i] == '\\')
      ++i;
    else if (text[i] == '"')
      return i + 1;
  }
  return std::string_view::npos;
}

// The position just past the value that starts at `at`, or npos when it does not end.
std::size_t SkipValue(std::string_view text, std::size_t at) {
  if (at >= text.size()) return std::string_view::npos;
  if (text[at] == '"') return SkipString(text, at);
  if (text[at] == '{' || text[at] == '[') {
    // Both bracket kinds share one counter, so [1} passes as a closed value here and is refused
    // only when parsed.
    long depth = 0;
    for (std::size_t i = at; i < text.size(); ++i) {
      const char c = text[i];
      if (c == '"') {
        i = SkipString(text, i);
        if (i == std::string_view::npos) return i;
        --i;
      } else if (c == '{' || c == '[') {
        ++depth;
      } else if ((c == '}' || c == ']') && --depth == 0) {
        return i + 1;
      }
    }
    return std::string_view::npos;
  }
  // A bare token such as 12 or true runs up to a space, comma or closing bracket; an empty one, as
  // in {"a":,}, gives npos.
  std::size_t i = at;
  while (i < text.size() && !IsJsonSpace(text[i]) && text[i] != ',' && text[i] != '}' && text[i] != ']') ++i;
  return i == at ? std::string_view::npos : i;
}

}  // namespace

int JsonNesting(std::string_view text, int stopAbove) {
  int depth = 0;
  int deepest = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '"') {
      i = SkipString(text, i);
      if (i == std::string_view::npos) break;
      // SkipString returns the position past the closing quote; stepping back lets the loop's ++i
      // land there.
      --i;
    } else if (c == '{' || c == '[') {
      if (++depth > deepest) deepest = depth;
      // Stopping here caps the answer at stopAbove + 1, which is enough to tell that the limit is
      // passed.
      if (deepest > stopAbove) break;
    } else if ((c == '}' || c == ']') && depth > 0) {
      // A stray closer at depth 0 is ignored, since a negative depth would hide nesting that
      // follows it.
      --depth;
    }
  }
  return deepest;
}

bool SplitJsonObject(std::string_view text, std::vector<JsonMemberText>& members) {
  std::vector<JsonMemberText> split;
  std::size_t at = SkipSpace(text, 0);
  if (at >= text.size() || text[at] != '{') return false;
  at = SkipSpace(text, at + 1);
  if (at < text.size() && text[at] == '}') {
    if (SkipSpace(text, at + 1) != text.size()) return false;
    members.clear();
    return true;
  }
  while (true) {
    // This also refuses a trailing comma: after {"a":1, another key must open.
    if (at >= text.size() || text[at] != '"') return false;
    const std::size_t keyEnd = SkipString(text, at);
    if (keyEnd == std::string_view::npos) return false;
    JsonMemberText member;
    std::string problem;
    nlohmann::json key;
    if (!ParseJsonWithin(text.substr(at, keyEnd - at), key, problem) || !key.is_string()) return false;
    member.key = key.get<std::string>();
    at = SkipSpace(text, keyEnd);
    if (at >= text.size() || text[at] != ':') return false;
    at = SkipSpace(text, at + 1);
    const std::size_t valueEnd = SkipValue(text, at);
    if (valueEnd == std::string_view::npos) return false;
    // A view into `text`, so the caller's buffer must outlive the members.
    member.value = text.substr(at, valueEnd - at);
    split.push_back(std::move(member));
    at = SkipSpace(text, valueEnd);
    if (at >= text.size()) return false;
    if (text[at] == '}') break;
    if (text[at] != ',') return false;
    at = SkipSpace(text, at + 1);
  }
  if (SkipSpace(text, at + 1) != text.size()) return false;
  members = std::move(split);
  return true;
}

bool ReadJsonObjectWithin(std::string_view text, nlohmann::json& out, std::vector<LeftOutMember>& leftOut,
                          std::size_t budgetBytes,
                          const std::function<bool(std::string_view key, const nlohmann::json& value)>& budgeted) {
  // Checked over the whole text because a member left out for its depth never reaches
  // ParseJsonWithin's own check.
  if (text.find('\0') != std::string_view::npos) return false;
  std::vector<JsonMemberText> members;
  if (!SplitJsonObject(text, members)) return false;
  nlohmann::json read = nlohmann::json::object();
  std::vector<LeftOutMember> left;
  std::size_t spent = 0;
  for (const JsonMemberText& member : members) {
    // The member sits one level inside the object.
    if (!JsonNestsWithin(member.value, kMaxJsonDepth - 1)) {
      left.push_back({member.key, "it nests deeper than " + std::to_string(kMaxJsonDepth) + " levels"});
      // For a repeated key the last occurrence decides: when that one is left out, an earlier
      // value already stored goes too.
      read.erase(member.key);
      continue;
    }
    nlohmann::json value;
    std::string problem;
    if (!ParseJsonWithin(member.value, value, problem)) return false;
    if (budgeted && budgeted(member.key, value)) {
      const std::size_t cost = value.dump(2, ' ', false, nlohmann::json::error_handler_t::replace).size();
      // Members claim the budget in file order, and a smaller one may still fit after a refusal:
      // with a budget of 100 and costs 60, 50 and 30, the second is left out and the third kept,
      // 90 spent.
      if (spent + cost > budgetBytes) {
        left.push_back({member.key, "it is larger than the file can carry back"});
        read.erase(member.key);
        continue;
      }
      spent += cost;
    }
    read[member.key] = std::move(value);
  }
  out = std::move(read);
  leftOut = std::move(left);
  return true;
}

std::string DescribeLeftOut(const std::vector<LeftOutMember>& leftOut) {
  std::string out;
  for (std::size_t i = 0; i < leftOut.size(); ++i) {
    if (i > 0) out += i + 1 == leftOut.size() ? " and " : ", ";
    out += "\"" + leftOut[i].key + "\" (" + leftOut[i].why + ")";
  }
  return out;
}

}  // namespace engine
