// Fuzzes the CSV reader: any text splits into fields without crashing, reads into records, and a record
// that the writer writes (with values free of quotes and line breaks) reads back the same.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "engine/log/Log.h"
#include "services/ads/CsvParser.h"
#include "services/ads/RemoteConfigObject.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = [] {
    engine::Log::SetOutputSink(nullptr);
    return true;
  }();
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  using VantorSDK::CsvParser;
  using VantorSDK::RemoteConfigObject;

  auto fields = CsvParser::EnumerateCsvLine(text);
  size_t total = 0;
  for (const auto& field : fields) total += field.size();
  if (total > text.size()) std::abort();  // fields are pieces of the line

  std::istringstream in(text);
  std::vector<std::string> errors;
  auto rows = CsvParser::LoadObjects<RemoteConfigObject>(in, true, &errors);
  std::istringstream pairs(text);
  RemoteConfigObject one;
  CsvParser::LoadObject(pairs, one);

  // Round trip: values without quotes, commas at the ends or line breaks come back as written.
  for (auto& row : rows) {
    for (std::string* value : {&row.key, &row.type, &row.value, &row.segment, &row.priority}) {
      std::string clean;
      for (char c : *value) {
        if (c != '"' && c != '\r' && c != '\n' && c != ',') clean += c;
      }
      *value = clean.empty() ? "x" : clean;
    }
    std::ostringstream out;
    CsvParser::SaveObjects(std::vector<RemoteConfigObject>{row}, out);
    std::istringstream back(out.str());
    auto again = CsvParser::LoadObjects<RemoteConfigObject>(back, true);
    if (again.size() != 1 || again[0].key != row.key || again[0].value != row.value ||
        again[0].priority != row.priority) {
      std::abort();
    }
  }
  return 0;
}
