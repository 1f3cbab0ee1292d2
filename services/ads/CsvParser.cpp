#include "services/ads/CsvParser.h"

#include "engine/log/Log.h"

namespace VantorSDK {
namespace {

bool IsBreak(char c) {
  return c == ',' || c == '\r' || c == '\n';
}

bool IsSpace(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// The quoted alternative at `open` (a double quote): the end of its content (the closing quote) or npos.
// The content is a run of tokens, each one character other than a quote or a doubled quote; the scan
// takes as many as it can and gives tokens back until a closing quote follows, as a backtracking
// matcher does. At least one token is needed.
size_t QuotedEnd(std::string_view line, size_t open) {
  size_t pos = open + 1;
  size_t best = std::string_view::npos;
  while (pos < line.size()) {
    if (line[pos] != '"') {
      ++pos;
    } else if (pos + 1 < line.size() && line[pos + 1] == '"') {
      // A doubled quote is a token, but its first quote could also close the field here.
      if (pos > open + 1) best = pos;
      pos += 2;
      continue;
    } else {
      return pos > open + 1 ? pos : best;  // a lone quote closes the content taken so far
    }
  }
  return best;
}

}  // namespace

std::vector<std::string> CsvParser::EnumerateCsvLine(std::string_view line) {
  std::vector<std::string> fields;
  size_t pos = 0;
  while (pos < line.size()) {
    const size_t start = pos;
    if (IsBreak(line[pos])) {
      // An empty field; a comma after it is consumed, a line break is not (the scan steps over it).
      fields.emplace_back();
      if (line[pos] == ',') ++pos;
      if (pos == start) ++pos;
      continue;
    }
    if (line[pos] == '"') {
      size_t close = QuotedEnd(line, pos);
      if (close != std::string_view::npos) {
        fields.emplace_back(line.substr(pos + 1, close - pos - 1));
        pos = close + 1;
        if (pos < line.size() && line[pos] == ',') ++pos;
        continue;
      }
    }
    size_t end = pos;
    while (end < line.size() && !IsBreak(line[end])) ++end;
    fields.emplace_back(line.substr(pos, end - pos));
    pos = end;
    if (pos < line.size() && line[pos] == ',') ++pos;
  }
  return fields;
}

std::string CsvParser::RemoveSpaces(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (!IsSpace(c)) out += c;
  }
  return out;
}

CsvParser::FieldDefinitions CsvParser::ParseHeader(std::string_view header) {
  FieldDefinitions definitions;
  auto names = EnumerateCsvLine(header);
  // Where each name already stands in `definitions`, so a repeated name is found without a search.
  std::unordered_map<std::string, size_t> place;
  place.reserve(names.size());
  for (size_t i = 0; i < names.size(); ++i) {
    std::string_view name = csv_detail::Trim(names[i]);
    if (!name.empty() && name.front() == '#') continue;
    std::string key = RemoveSpaces(name);
    auto [it, added] = place.try_emplace(key, definitions.size());
    if (added) {
      definitions.emplace_back(std::move(key), static_cast<int>(i));
    } else {
      definitions[it->second].second = static_cast<int>(i);
    }
  }
  return definitions;
}

bool CsvParser::ReadLine(std::istream& in, std::string& line) {
  line.clear();
  bool any = false;
  for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
    any = true;
    if (c == '\n') return true;
    if (c == '\r') {
      if (in.peek() == '\n') in.get();
      return true;
    }
    line += static_cast<char>(c);
  }
  return any;
}

std::string CsvParser::Quote(const std::string& value) {
  if (value.find_first_of(quotedChars) == std::string::npos) return value;
  return "\"" + value + "\"";
}

bool CsvParser::EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

void CsvParser::Warn(const std::string& text) {
  engine::Log::Warning(text);
}

std::string CsvParser::ConversionFailed(const std::string& member, const std::string& value,
                                        std::string_view line, std::vector<std::string>* errors) {
  std::string text = "CsvUtil: cannot convert '" + value + "' for member '" + member + "' in line '" +
                     std::string(line) + "'; the member keeps its default";
  if (errors) errors->push_back(text);
  return text;
}

void CsvParser::Warnings::Add(std::string text) {
  if (static_cast<int>(lines_.size()) < kMaxWarningsPerLoad) {
    lines_.push_back(std::move(text));
  } else {
    ++dropped_;
  }
}

void CsvParser::Warnings::Flush() {
  for (const std::string& line : lines_) Warn(line);
  if (dropped_ > 0) Warn("CsvUtil: " + std::to_string(dropped_) + " more warnings of this read not shown");
  lines_.clear();
  dropped_ = 0;
}

void CsvParser::OpenFailed(const std::filesystem::path& fileName, std::vector<std::string>* errors) {
  std::string text = "CsvUtil: cannot open '" + fileName.string() + "'";
  Warn(text);
  if (errors) errors->push_back(std::move(text));
}

}  // namespace VantorSDK
