// libFuzzer target for the level pack text: file splitting, line parsing, the layout built from the rows
// and the screen fit. Parsing must never crash, a good line must survive a format round trip, and a bad
// line must load as no rows at all.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "game/rules/BoardGeometry.h"
#include "game/rules/LevelLayout.h"
#include "game/rules/LevelLine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  for (const std::string& line : game::LevelLine::SplitFile(text)) {
    if (line.empty() || line.find('\n') != std::string::npos) std::abort();
    const game::LevelLineParse parsed = game::LevelLine::Parse(line);
    if (!parsed.ok()) {
      if (!parsed.rows.empty() || parsed.error->field > line.size()) std::abort();
      (void)parsed.error->Describe();
      continue;
    }
    if (game::LevelLine::Format(parsed.rows) != line) std::abort();
    const game::LevelLayout layout = game::LevelLayout::FromRows(parsed.rows);
    for (const game::TileAnchor& t : layout.Anchors()) {
      if (t.layer < 0 || t.layer > 8 || t.row < 0 || t.row > 15 || t.column < 0) std::abort();
    }
    if (game::LevelLayout::FromRows(layout.ToRows()).Anchors() != layout.Anchors()) std::abort();
    (void)game::BoardGeometry::Fit(layout);
  }
  return 0;
}
