// Reads lines of comma-separated text into records by member name (a header line names the columns), or
// one record from name/value lines, and writes both forms. Used for the remote-configuration file.
// Fields are split as the pattern (((?<x>(?=[,\r\n]+))|"(?<x>([^"]|"")+)"|(?<x>[^,\r\n]+)),?) scans
// them. Static and pure apart from its warning lines; any thread.
//
// A field that does not convert to its member's type leaves that member at its default, is logged, and
// reading goes on: the reader returns what it could read and says what it could not.
//
// Reading is linear in the text: the header is mapped through a hash of its names, and each line visits
// only the columns that name a member of the record (a column that names none can never be set, so its
// absence is not warned about either). One load writes at most kMaxWarningsPerLoad warning lines.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "services/ads/CsvMember.h"

namespace VantorSDK {

class CsvParser {
 public:
  enum class FileMode { Create, Append };  // replace the file, or add to its end

  // (column name with spaces removed, column index), in the order the names first appear; a name that
  // occurs twice keeps its first place and its later index.
  using FieldDefinitions = std::vector<std::pair<std::string, int>>;

  // The characters that make a written value quoted.
  static constexpr std::string_view quotedChars = ",;";
  // Warning lines one load writes at most; the rest are counted on one closing line.
  static constexpr int kMaxWarningsPerLoad = 100;

  // The warning lines of one load: the first kMaxWarningsPerLoad kept, the rest counted. A load given
  // one collects into it and writes nothing (so it may run off the main thread); Flush() writes them.
  class Warnings {
   public:
    void Add(std::string text);
    const std::vector<std::string>& lines() const { return lines_; }
    int dropped() const { return dropped_; }
    // Writes the kept lines and one line counting the rest as warnings, then forgets them.
    void Flush();

   private:
    std::vector<std::string> lines_;
    int dropped_ = 0;
  };

  static std::vector<std::string> EnumerateCsvLine(std::string_view line);
  static FieldDefinitions ParseHeader(std::string_view header);
  static std::string RemoveSpaces(std::string_view text);
  // One line of text as a text reader gives it (ends at "\n", "\r" or "\r\n"); false at the end.
  static bool ReadLine(std::istream& in, std::string& line);

  template <class T>
  static std::vector<T> LoadObjects(std::istream& reader, bool strict,
                                    std::vector<std::string>* errors = nullptr,
                                    Warnings* warnings = nullptr) {
    Warnings local;
    Warnings& sink = warnings ? *warnings : local;
    std::vector<T> result;
    std::string line;
    if (ReadLine(reader, line)) {
      const auto& members = CsvRecord<T>::Members();
      const auto columns = MemberColumns(ParseHeader(line), members);
      while (ReadLine(reader, line)) {
        T record{};
        if (ParseColumns(line, columns, members, record, strict, errors, sink))
          result.push_back(std::move(record));
      }
    }
    if (!warnings) local.Flush();
    return result;
  }

  // From a file; a file that cannot be opened gives an empty list and the reason in `errors`.
  template <class T>
  static std::vector<T> LoadObjects(const std::filesystem::path& fileName, bool strict,
                                    std::vector<std::string>* errors = nullptr) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
      OpenFailed(fileName, errors);
      return {};
    }
    return LoadObjects<T>(in, strict, errors);
  }

  // Name/value lines ("name,value") into an existing record; lines beginning with "#" are skipped.
  template <class T>
  static void LoadObject(std::istream& reader, T& record, std::vector<std::string>* errors = nullptr) {
    const auto& members = CsvRecord<T>::Members();
    Warnings warnings;
    std::string line;
    while (ReadLine(reader, line)) {
      if (!line.empty() && line.front() == '#') continue;
      auto fields = EnumerateCsvLine(line);
      if (fields.size() >= 2) {
        SetMember(MemberIndex(RemoveSpaces(csv_detail::Trim(fields[0])), members), fields[1], members, record,
                  line, errors, warnings);
      } else {
        warnings.Add("CsvUtil: ignoring line '" + line + "': not enough fields");
      }
    }
    warnings.Flush();
  }

  template <class T>
  static bool LoadObject(const std::filesystem::path& fileName, T& record,
                         std::vector<std::string>* errors = nullptr) {
    std::ifstream in(fileName, std::ios::binary);
    if (!in) {
      OpenFailed(fileName, errors);
      return false;
    }
    LoadObject(in, record, errors);
    return true;
  }

  // One line against the header's definitions (resolved to members on each call: LoadObjects resolves
  // them once for the whole text).
  template <class T>
  static bool ParseLineToObject(std::string_view line, const FieldDefinitions& definitions,
                                const std::vector<CsvMember<T>>& members, T& record, bool strict,
                                std::vector<std::string>* errors = nullptr) {
    Warnings warnings;
    bool any =
        ParseColumns(line, MemberColumns(definitions, members), members, record, strict, errors, warnings);
    warnings.Flush();
    return any;
  }

  // Sets the first member whose name equals `name` without regard to case; true when one was set.
  template <class T>
  static bool SetField(const std::string& name, const std::string& value,
                       const std::vector<CsvMember<T>>& members, T& record, std::string_view line = {},
                       std::vector<std::string>* errors = nullptr) {
    Warnings warnings;
    bool set = SetMember(MemberIndex(name, members), value, members, record, line, errors, warnings);
    warnings.Flush();
    return set;
  }

  // Writers: members in list order, each value quoted when it holds "," or ";" (quotes inside are not
  // escaped), "\n" between lines and none after the last.
  template <class T>
  static void SaveObject(const T& record, std::ostream& writer) {
    bool first = true;
    for (const auto& member : CsvRecord<T>::Members()) {
      if (!first) writer << '\n';
      first = false;
      writer << member.name << ',' << Quote(member.get(record));
    }
  }
  template <class T>
  static bool SaveObject(const T& record, const std::filesystem::path& fileName, FileMode mode) {
    std::ofstream out(fileName, OpenMode(mode));
    if (!out) return OpenFailed(fileName, nullptr), false;
    SaveObject(record, out);
    return static_cast<bool>(out.flush());
  }

  template <class T>
  static void WriteHeader(const std::vector<CsvMember<T>>& members, std::ostream& writer) {
    for (size_t i = 0; i < members.size(); ++i) writer << (i ? "," : "") << members[i].name;
    writer << '\n';
  }
  template <class T>
  static void WriteObjectToLine(const T& record, const std::vector<CsvMember<T>>& members,
                                std::ostream& writer) {
    for (size_t i = 0; i < members.size(); ++i) writer << (i ? "," : "") << Quote(members[i].get(record));
  }
  template <class T>
  static void SaveObjects(const std::vector<T>& records, std::ostream& writer) {
    const auto& members = CsvRecord<T>::Members();
    WriteHeader(members, writer);
    for (size_t i = 0; i < records.size(); ++i) {
      if (i) writer << '\n';
      WriteObjectToLine(records[i], members, writer);
    }
  }
  template <class T>
  static bool SaveObjects(const std::vector<T>& records, const std::filesystem::path& fileName,
                          FileMode mode) {
    std::ofstream out(fileName, OpenMode(mode));
    if (!out) return OpenFailed(fileName, nullptr), false;
    SaveObjects(records, out);
    return static_cast<bool>(out.flush());
  }
  template <class T>
  static bool SaveObjectsWithoutHeader(const std::vector<T>& records, const std::filesystem::path& fileName) {
    std::ofstream out(fileName, OpenMode(FileMode::Append));
    if (!out) return OpenFailed(fileName, nullptr), false;
    const auto& members = CsvRecord<T>::Members();
    for (const auto& record : records) {
      out << '\n';
      WriteObjectToLine(record, members, out);
    }
    return static_cast<bool>(out.flush());
  }

  static std::string Quote(const std::string& value);

 private:
  // A column of the header that names a member: its number and the member's index.
  struct MemberColumn {
    int number;
    size_t member;
  };
  static constexpr size_t kNoMember = static_cast<size_t>(-1);

  // The first member whose name equals `name` without regard to case, or kNoMember.
  template <class T>
  static size_t MemberIndex(std::string_view name, const std::vector<CsvMember<T>>& members) {
    for (size_t i = 0; i < members.size(); ++i) {
      if (EqualsIgnoreCase(members[i].name, name)) return i;
    }
    return kNoMember;
  }

  // The definitions that name a member, in definition order. A name longer than every member's name
  // cannot match one, so a wide header costs a length test per column.
  template <class T>
  static std::vector<MemberColumn> MemberColumns(const FieldDefinitions& definitions,
                                                 const std::vector<CsvMember<T>>& members) {
    size_t longest = 0;
    for (const auto& member : members) longest = std::max(longest, member.name.size());
    std::vector<MemberColumn> columns;
    for (const auto& [name, number] : definitions) {
      if (name.size() > longest) continue;
      if (size_t member = MemberIndex(name, members); member != kNoMember)
        columns.push_back({number, member});
    }
    return columns;
  }

  template <class T>
  static bool ParseColumns(std::string_view line, const std::vector<MemberColumn>& columns,
                           const std::vector<CsvMember<T>>& members, T& record, bool strict,
                           std::vector<std::string>* errors, Warnings& warnings) {
    auto fields = EnumerateCsvLine(line);
    bool any = false;
    for (const MemberColumn& column : columns) {
      if (column.number < static_cast<int>(fields.size())) {
        any = SetMember(column.member, fields[column.number], members, record, line, errors, warnings) || any;
      } else if (strict) {
        warnings.Add("CsvUtil: error parsing line '" + std::string(line) + "': not enough fields");
      }
    }
    return any;
  }

  template <class T>
  static bool SetMember(size_t index, const std::string& value, const std::vector<CsvMember<T>>& members,
                        T& record, std::string_view line, std::vector<std::string>* errors,
                        Warnings& warnings) {
    if (index == kNoMember) return false;
    const auto& member = members[index];
    if (member.set(record, value)) return true;
    warnings.Add(ConversionFailed(member.name, value, line, errors));
    return false;
  }

  static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
  static void Warn(const std::string& text);
  // The warning text, also added to `errors` when given.
  static std::string ConversionFailed(const std::string& member, const std::string& value,
                                      std::string_view line, std::vector<std::string>* errors);
  static void OpenFailed(const std::filesystem::path& fileName, std::vector<std::string>* errors);
  static std::ios::openmode OpenMode(FileMode mode) {
    return std::ios::binary | (mode == FileMode::Append ? std::ios::app : std::ios::trunc);
  }
};

}  // namespace VantorSDK
