/*
 * Reads the sample catalogue and paints the pictures it names: portrait and landscape adverts for
 * each app, then the icons. An app's id picks a Look, its colours plus an emblem function, and ids
 * without one share a plain Look. Portrait, Landscape and Icon lay out a canvas around that Look
 * and hand it back to WritePromoAssets for saving. Emblems scale by a unit length, so the same
 * function serves large adverts and small icons. The first picture that cannot be saved ends the
 * run.
 */
#include "tools/assets/PromoAssets.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <numbers>
#include <sstream>
#include <vector>

#include "tools/assets/AssetPaths.h"
#include "tools/assets/Shapes.h"
#include "tools/assets/TextPainter.h"

namespace tools::assets {
namespace {

// Draws an app's emblem centred at c, about 2 * unit wide.
using Emblem = std::function<void(Canvas&, Point c, float unit)>;

// top and bottom form the background gradient and accent colours the button. The emblem is a
// callable so that it can carry state, as the sudoku entry does.
struct Look {
  Rgba top, bottom, accent;
  Emblem emblem;
};

Point Polar(Point c, float r, float degrees) {
  float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

void LotusEmblem(Canvas& k, Point c, float u) {
  // Two fanned cards behind a lotus flower.
  k.Fill(RotatedBox({c.x - 0.32f * u, c.y - 0.1f * u}, 0.42f * u, 0.6f * u, -14, 0.08f * u), Hex(0xFFF6EC));
  k.Fill(RotatedBox({c.x + 0.32f * u, c.y - 0.1f * u}, 0.42f * u, 0.6f * u, 14, 0.08f * u), Hex(0xFFFDF8));
  k.Fill(
      Outline(RotatedBox({c.x + 0.32f * u, c.y - 0.1f * u}, 0.42f * u, 0.6f * u, 14, 0.08f * u), 0.012f * u),
      Hex(0xB23A5E, 0.5f));
  // The five petals share this root point and fan out at -154, -122, -90, -58 and -26 degrees, the
  // middle one upright.
  Point f{c.x, c.y + 0.38f * u};
  for (int i = 0; i < 5; ++i) {
    float angle = -90 + (i - 2) * 32.0f;
    Point p = Polar(f, 0.3f * u, angle);
    k.Fill(Ellipse(p, 0.13f * u, 0.32f * u, angle + 90),
           VerticalGradient(p.y - 0.3f * u, Hex(0xFFC2D6), p.y + 0.3f * u, Hex(0xE0507E)));
  }
  k.Fill(Ellipse({f.x, f.y + 0.1f * u}, 0.5f * u, 0.12f * u), Hex(0x2E8B57));
  k.Fill(Circle({c.x - 0.32f * u, c.y - 0.35f * u}, 0.09f * u), Hex(0xC0392B));
}

// Seven pieces fill a square from -1 to 1 without overlap. P maps those units to pixels, so
// corners shared by several pieces must keep equal coordinates.
void TangramEmblem(Canvas& k, Point c, float u) {
  float s = 0.8f * u;
  auto P = [&](float x, float y) { return Point{c.x + x * s, c.y + y * s}; };
  k.Fill(Polygon({P(-1, -1), P(1, -1), P(0, 0)}, 2), Hex(0x7FE3C0));
  k.Fill(Polygon({P(-1, -1), P(0, 0), P(-1, 1)}, 2), Hex(0x2FB58A));
  k.Fill(Polygon({P(1, -1), P(1, 0), P(0.5f, -0.5f)}, 2), Hex(0xF2CF6B));
  k.Fill(Polygon({P(0, 0), P(0.5f, -0.5f), P(1, 0), P(0.5f, 0.5f)}, 2), Hex(0xC9F5E4));
  k.Fill(Polygon({P(0, 0), P(0.5f, 0.5f), P(-0.5f, 0.5f)}, 2), Hex(0x1E7F63));
  k.Fill(Polygon({P(-0.5f, 0.5f), P(0.5f, 0.5f), P(0, 1), P(-1, 1)}, 2), Hex(0x9AD9C3));
  k.Fill(Polygon({P(1, 0), P(1, 1), P(0, 1)}, 2), Hex(0x4CC9A0));
}

void SudokuEmblem(Canvas& k, Point c, float u, TextPainter* digits) {
  // Three cells and two gaps span 3 * 0.56 + 2 * 0.07 = 1.82 units, within the two an emblem may
  // take.
  float cell = 0.56f * u, gap = 0.07f * u;
  const char* numbers[9] = {"5", "", "3", "", "7", "", "9", "", "1"};
  for (int row = 0; row < 3; ++row) {
    for (int col = 0; col < 3; ++col) {
      float x = c.x + (col - 1) * (cell + gap), y = c.y + (row - 1) * (cell + gap);
      bool marked = (row + col) % 2 == 0;
      k.Fill(RoundRect(x - cell / 2, y - cell / 2, x + cell / 2, y + cell / 2, 0.1f * u),
             marked ? Hex(0xFFFFFF) : Hex(0xCFE6F7));
      // Digits sit on the white cells only; a null painter leaves the whole grid blank.
      if (digits && numbers[row * 3 + col][0]) {
        int size = static_cast<int>(cell * 0.62f);
        // The text is moved up to centre it: at unit 210 a cell is 117.6 px, the size 72 and the
        // shift about 45 px.
        digits->Draw(k, numbers[row * 3 + col], size, Hex(0x1B3A5C), static_cast<int>(x),
                     static_cast<int>(y - size * 0.62f), true);
      }
    }
  }
}

void KoiEmblem(Canvas& k, Point c, float u) {
  k.Fill(Ring(c, 0.9f * u, 0.05f * u), Hex(0xFFFFFF, 0.55f));
  for (int i = 0; i < 2; ++i) {
    // The fish sit half a turn apart, and a heading at right angles to the radius makes them
    // circle after each other.
    float angle = i == 0 ? 200.0f : 20.0f;
    Point body = Polar(c, 0.45f * u, angle);
    float heading = angle + 90;
    Point tail = Polar(body, -0.36f * u, heading);  // the fin's tip sits inside the body's end
    Rgba colour = i == 0 ? Hex(0xFF7A2F) : Hex(0xFFF4E6);
    k.Fill(Polygon({Polar(tail, 0.18f * u, heading - 140), Polar(tail, 0.06f * u, heading),
                    Polar(tail, 0.18f * u, heading + 140)},
                   2),
           colour);
    k.Fill(Ellipse(body, 0.34f * u, 0.15f * u, heading), colour);
    k.Fill(Circle(Polar(body, 0.12f * u, heading), 0.07f * u), i == 0 ? Hex(0xFFF4E6) : Hex(0xE8542B));
  }
}

void MakerEmblem(Canvas& k, Point c, float u) {
  k.Fill(Circle(c, 0.8f * u), VerticalGradient(c.y - 0.8f * u, Hex(0xF2CF6B), c.y + 0.8f * u, Hex(0xC9942F)));
  // 150 and 30 degrees lie below the centre, so the stroke starts at the lower left, peaks, dips
  // in the middle, peaks again and ends at the lower right as an M.
  k.Fill(Polyline({Polar(c, 0.5f * u, 150),
                   {c.x - 0.25f * u, c.y - 0.35f * u},
                   {c.x, c.y + 0.1f * u},
                   {c.x + 0.25f * u, c.y - 0.35f * u},
                   Polar(c, 0.5f * u, 30)},
                  0.09f * u),
         Hex(0x0F4A38));
}

// The sudoku entry keeps a reference to digits, so the painter must outlive the returned map.
std::map<std::string, Look> Looks(TextPainter& digits) {
  return {
      {"com.mirelo.lotussolitaire", {Hex(0x6B2446), Hex(0x2A0E1F), Hex(0xE0507E), LotusEmblem}},
      {"com.mirelo.jadetangram", {Hex(0x0F5A48), Hex(0x06241D), Hex(0x2FB58A), TangramEmblem}},
      {"com.mirelo.harborsudoku",
       {Hex(0x1F4F7A), Hex(0x0B1E33), Hex(0x3A8FD6),
        [&digits](Canvas& k, Point c, float u) { SudokuEmblem(k, c, u, &digits); }}},
      {"com.mirelo.koimatch", {Hex(0x14607A), Hex(0x062A3A), Hex(0xFF7A2F), KoiEmblem}},
  };
}

// Wraps at word breaks into as few lines as a character budget allows, the lines about equally long (the
// fonts are proportional, so the budget is on the safe side).
std::vector<std::string> Wrap(const std::string& text, size_t budget) {
  // 60 characters with a budget of 28 give 3 lines and an even length of 20 + 4 = 24, so lines
  // break at 24 rather than 28. The spare 4 allow for words that do not end exactly at the even
  // length.
  const size_t lines = std::max<size_t>(1, (text.size() + budget - 1) / budget);
  const size_t even = (text.size() + lines - 1) / lines + 4;
  std::vector<std::string> out;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    // The 1 counts the joining space. A word longer than the limit is not split and gets a line to
    // itself.
    if (!line.empty() && line.size() + 1 + word.size() > std::min(budget, even)) {
      out.push_back(line);
      line.clear();
    }
    line += (line.empty() ? "" : " ") + word;
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

void Backdrop(Canvas& k, const Look& look, int variant) {
  const float w = static_cast<float>(k.Width()), h = static_cast<float>(k.Height());
  // Reaching 10 px past each side keeps the rectangle's soft edge off the picture.
  k.Fill(RoundRect(-10, -10, w + 10, h + 10, 0), VerticalGradient(0, look.top, h, look.bottom));
  // Soft discs of light; the second picture of an app has them elsewhere.
  float flip = variant % 2 ? -1.0f : 1.0f;
  // Variant 0 puts the two light discs at 0.95 and 0 of the width, variant 1 at 0.05 and 1.
  k.Fill(Circle({w * (0.5f + 0.45f * flip), h * 0.12f}, w * 0.45f), Hex(0xFFFFFF, 0.06f));
  k.Fill(Circle({w * (0.5f - 0.5f * flip), h * 0.62f}, w * 0.38f), Hex(0xFFFFFF, 0.05f));
  k.Fill(Circle({w * 0.5f, h * 1.05f}, w * 0.6f), Hex(0x000000, 0.18f));
}

void Pill(Canvas& k, TextPainter& bold, const Look& look, int cx, int cy, const std::string& label) {
  k.Fill(RoundRect(cx - 170, cy - 50, cx + 170, cy + 50, 50),
         VerticalGradient(cy - 50, Mix(look.accent, Hex(0xFFFFFF), 0.35f), cy + 50, look.accent));
  bold.Draw(k, label, 40, Hex(0xFFFFFF), cx, cy - 25, true);
}

Canvas Portrait(const nlohmann::json& app, const Look& look, int variant, TextPainter& bold,
                TextPainter& regular) {
  Canvas k(720, 1280);
  Backdrop(k, look, variant);
  float unit = variant % 2 ? 250.0f : 210.0f;
  look.emblem(k, {360, variant % 2 ? 500.0f : 470.0f}, unit);
  const std::string title = app.value("title", std::string());
  bold.Draw(k, title, 64, Hex(0xFFFFFF), 360, 790, true);
  int y = 880;
  // Lines are 46 px apart from y 880 and the button starts at 1030, so a description has room for
  // three lines, the third starting at 972.
  for (const std::string& line : Wrap(app.value("desc", std::string()), 28)) {
    regular.Draw(k, line, 34, Hex(0xFFFFFF, 0.85f), 360, y, true);
    y += 46;
  }
  Pill(k, bold, look, 360, 1080, variant % 2 ? "Try it now" : "Play free");
  regular.Draw(k, "Mirelo Games", 26, Hex(0xFFFFFF, 0.6f), 360, 1200, true);
  return k;
}

Canvas Landscape(const nlohmann::json& app, const Look& look, TextPainter& bold, TextPainter& regular) {
  Canvas k(1280, 720);
  Backdrop(k, look, 0);
  look.emblem(k, {380, 360}, 220);
  bold.Draw(k, app.value("title", std::string()), 60, Hex(0xFFFFFF), 920, 190, true);
  int y = 290;
  // Here four lines fit: the fourth starts at 422, above the button's top at 470.
  for (const std::string& line : Wrap(app.value("desc", std::string()), 26)) {
    regular.Draw(k, line, 32, Hex(0xFFFFFF, 0.85f), 920, y, true);
    y += 44;
  }
  Pill(k, bold, look, 920, 520, "Play free");
  return k;
}

Canvas Icon(const Look& look) {
  const float s = static_cast<float>(kPromoIconPx);
  Canvas k(kPromoIconPx, kPromoIconPx);
  k.Fill(RoundRect(4, 4, s - 4, s - 4, 38), VerticalGradient(0, look.top, s, look.bottom));
  look.emblem(k, {s / 2, s / 2}, s * 0.36f);
  return k;
}

// The entry's file name; empty when it would leave its folder (the catalogue is ours, but stays checked).
std::string FileName(const std::string& entry) {
  // Only the part before the first comma is the name; without a comma, substr keeps the whole
  // entry.
  std::string name = entry.substr(0, entry.find(','));
  if (name.find('/') != std::string::npos || name.find('\\') != std::string::npos ||
      name.find("..") != std::string::npos)
    return {};
  return name;
}

}  // namespace

bool WritePromoAssets(const std::filesystem::path& catalogue, const std::filesystem::path& outDir,
                      std::string& error) {
  std::ifstream in(catalogue);
  nlohmann::json conf = nlohmann::json::parse(in, nullptr, false);
  // The object test must come before the [] lookups: those throw on other types, while on an
  // object a missing key becomes null and fails is_array.
  if (!in || conf.is_discarded() || !conf.is_object() || !conf["app"].is_array() ||
      !conf["icon"].is_array()) {
    error = "cannot read the sample catalogue " + catalogue.string();
    return false;
  }
  const std::filesystem::path picDir = outDir / "selfad" / "pic", iconDir = outDir / "selfad" / "icon";
  std::filesystem::create_directories(picDir);
  std::filesystem::create_directories(iconDir);
  TextPainter bold(kUiBoldFont), regular(kUiFont);
  const std::map<std::string, Look> looks = Looks(bold);
  const Look plain{Hex(0x305A4C), Hex(0x10261F), Hex(0xC9942F), MakerEmblem};
  auto lookOf = [&](const std::string& id) {
    auto it = looks.find(id);
    return it == looks.end() ? plain : it->second;
  };
  for (const auto& app : conf["app"]) {
    const Look look = lookOf(app.value("id", std::string()));
    int variant = 0;
    for (const auto& entry : app.value("portrait_pic", nlohmann::json::array())) {
      const std::string name = FileName(entry.get<std::string>());
      if (name.empty()) continue;
      // variant goes up only for entries with a usable name, so the first picture made for an app
      // is number 0 even when earlier entries were skipped.
      if (!Portrait(app, look, variant++, bold, regular).SavePng(picDir / name, error)) return false;
    }
    for (const auto& entry : app.value("lanscape_pic", nlohmann::json::array())) {
      const std::string name = FileName(entry.get<std::string>());
      if (name.empty()) continue;
      // Landscape has no variants, so several entries of one app give the same picture under
      // different names.
      if (!Landscape(app, look, bold, regular).SavePng(picDir / name, error)) return false;
    }
  }
  for (const auto& entry : conf["icon"]) {
    std::string text = entry.get<std::string>();
    std::vector<std::string> parts;
    std::stringstream split(text);
    for (std::string part; std::getline(split, part, ',');) parts.push_back(part);
    // The third comma-separated field is the app id; a shorter entry gets the plain look.
    const Look look = parts.size() > 2 ? lookOf(parts[2]) : plain;
    if (parts.empty() || FileName(parts[0]).empty()) continue;
    if (!Icon(look).SavePng(iconDir / parts[0], error)) return false;
  }
  return true;
}

}  // namespace tools::assets
