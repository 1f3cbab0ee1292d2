/*
 * Draws the mean shares of the random and the careful player per level pack as a line chart and
 * saves it as a PNG, with its own small raster, font and encoder. WriteDifficultyPlot gives each
 * played pack a slot on the x axis and paints grid, labels and aims, then the curves, then the
 * legend; later paint covers earlier paint. EncodePng turns the finished pixels into scanlines,
 * wraps them in an uncompressed zlib stream and packs that into chunks with checksums. The file is
 * opened only after all this, so a report without games leaves an existing picture untouched.
 */
#include "tools/levels/DifficultyPlot.h"

#include <array>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace tools::levels {
namespace {

struct Rgb {
  std::uint8_t r, g, b;
};

constexpr Rgb kWhite{255, 255, 255}, kGrid{225, 225, 225}, kAxis{90, 90, 90}, kRandom{205, 50, 40},
    kCareful{40, 90, 200}, kTarget{150, 150, 150};

// Digits 0-9 and '%' in a 3 x 5 cell font, one row of three bits per entry.
constexpr std::array<std::array<std::uint8_t, 5>, 11> kGlyphs{{{7, 5, 5, 5, 7},
                                                               {2, 6, 2, 2, 7},
                                                               {7, 1, 7, 4, 7},
                                                               {7, 1, 7, 1, 7},
                                                               {5, 5, 7, 1, 1},
                                                               {7, 4, 7, 1, 7},
                                                               {7, 4, 7, 5, 7},
                                                               {7, 1, 1, 2, 2},
                                                               {7, 5, 7, 5, 7},
                                                               {7, 5, 7, 1, 7},
                                                               {5, 1, 2, 4, 5}}};

// The capitals the legend needs, in the same font.
struct Letter {
  char ch;
  std::array<std::uint8_t, 5> rows;
};
constexpr std::array<Letter, 16> kLetters{{{'A', {2, 5, 7, 5, 5}},
                                           {'C', {3, 4, 4, 4, 3}},
                                           {'D', {6, 5, 5, 5, 6}},
                                           {'E', {7, 4, 6, 4, 7}},
                                           {'F', {7, 4, 6, 4, 4}},
                                           {'I', {7, 2, 2, 2, 7}},
                                           {'L', {4, 4, 4, 4, 7}},
                                           {'M', {5, 7, 7, 5, 5}},
                                           {'N', {5, 7, 7, 7, 5}},
                                           {'O', {2, 5, 5, 5, 2}},
                                           {'P', {6, 5, 6, 4, 4}},
                                           {'R', {6, 5, 6, 5, 5}},
                                           {'S', {3, 4, 2, 1, 6}},
                                           {'T', {7, 2, 2, 2, 2}},
                                           {'U', {5, 5, 5, 5, 7}},
                                           {'Y', {5, 5, 2, 2, 2}}}};

// The pointer leads into the constant tables, so it stays valid. Characters outside the font, such
// as a space or a small letter, give null.
const std::array<std::uint8_t, 5>* GlyphOf(char ch) {
  if (ch >= '0' && ch <= '9') return &kGlyphs[static_cast<std::size_t>(ch - '0')];
  if (ch == '%') return &kGlyphs[10];
  for (const Letter& l : kLetters)
    if (l.ch == ch) return &l.rows;
  return nullptr;  // a blank cell
}

class Raster {
 public:
  Raster(int width, int height) : width_(width), height_(height), pixels_(width * height, kWhite) {}
  int Width() const { return width_; }
  int Height() const { return height_; }

  // Points outside the picture are dropped, so the shapes built on this may cross the edge. Rows
  // lie one after another from the top: at 960 columns, (10, 2) is index 2 * 960 + 10 = 1930.
  void Dot(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < width_ && y < height_) pixels_[static_cast<std::size_t>(y * width_ + x)] = c;
  }
  // Both corners belong to the box: from 0 to 4 it is five pixels wide. With an end before its
  // start nothing is drawn.
  void Box(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) Dot(x, y, c);
  }
  // A line `thick` pixels wide (Bresenham with a square brush).
  void Line(int x0, int y0, int x1, int y1, Rgb c, int thick) {
    // dy is kept negative, so the single sum err weighs both axes and one loop serves all slopes
    // and directions. From (0, 0) to (2, 1) err starts at 1 and the points are (0, 0), (1, 1) and
    // (2, 1).
    const int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
      // The halves are whole numbers, so the brush is always an odd number of pixels wide: 1 gives
      // one, 3 gives three, and 2 would give three as well.
      Box(x0 - thick / 2, y0 - thick / 2, x0 + thick / 2, y0 + thick / 2, c);
      // Tested after drawing, so a line whose ends coincide still leaves a dot.
      if (x0 == x1 && y0 == y1) break;
      // Taken once for both tests, because the first one changes err. When both hold, the step is
      // diagonal.
      const int e2 = 2 * err;
      if (e2 >= dy) {
        err += dy;
        x0 += sx;
      }
      if (e2 <= dx) {
        err += dx;
        y0 += sy;
      }
    }
  }
  // Digits, '%' and the legend's capitals at (x, y), `scale` pixels per font cell.
  void Text(int x, int y, const std::string& text, Rgb c, int scale) {
    for (char ch : text) {
      if (const std::array<std::uint8_t, 5>* glyph = GlyphOf(ch)) {
        // Bit value 4 is the left column and 1 the right one, so a row value of 6 fills the left
        // and middle cells.
        for (int row = 0; row < 5; ++row)
          for (int col = 0; col < 3; ++col)
            if ((*glyph)[static_cast<std::size_t>(row)] & (4 >> col))
              Box(x + col * scale, y + row * scale, x + col * scale + scale - 1, y + row * scale + scale - 1,
                  c);
      }
      // Three columns and a blank one: 8 pixels per character at scale 2. A character without a
      // glyph moves on by the same width.
      x += 4 * scale;
    }
  }

  // PNG wants a filter byte in front of each row. At 960 by 540 a row takes 1 + 2880 bytes,
  // 1555740 in all.
  std::vector<std::uint8_t> Scanlines() const {
    std::vector<std::uint8_t> out;
    out.reserve(static_cast<std::size_t>(height_) * (1 + 3 * width_));
    for (int y = 0; y < height_; ++y) {
      out.push_back(0);  // filter: none
      for (int x = 0; x < width_; ++x) {
        const Rgb& p = pixels_[static_cast<std::size_t>(y * width_ + x)];
        out.push_back(p.r);
        out.push_back(p.g);
        out.push_back(p.b);
      }
    }
    return out;
  }

 private:
  int width_, height_;
  std::vector<Rgb> pixels_;
};

// The CRC-32 that PNG chunks use, one bit at a time. 0u - (crc & 1u) is all ones for a set low bit
// and zero otherwise, which applies the polynomial without a branch. The inversions at both ends
// let an earlier result be passed in as crc to continue over more data.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size, std::uint32_t crc = 0) {
  crc = ~crc;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Most significant byte first, as PNG and the zlib checksum require: 960 becomes 0, 0, 3, 192.
void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  out.insert(out.end(), {static_cast<std::uint8_t>(v >> 24), static_cast<std::uint8_t>(v >> 16),
                         static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v)});
}

void Chunk(std::vector<std::uint8_t>& png, const char* type, const std::vector<std::uint8_t>& body) {
  PutBig32(png, static_cast<std::uint32_t>(body.size()));
  // Marked after the length is written, because the checksum covers the type and the body but not
  // the length. The type must have four characters.
  const std::size_t start = png.size();
  png.insert(png.end(), type, type + 4);
  png.insert(png.end(), body.begin(), body.end());
  PutBig32(png, Crc32(png.data() + start, png.size() - start));
}

// A zlib stream of stored deflate blocks (at most 65535 bytes each) with its Adler-32.
std::vector<std::uint8_t> StoredZlib(const std::vector<std::uint8_t>& data) {
  // The zlib header: deflate with a 32 KB window. The two bytes read as one number must be
  // divisible by 31, so neither can be changed alone.
  std::vector<std::uint8_t> out = {0x78, 0x01};
  std::size_t pos = 0;
  // The body runs at least once, so empty data still gets the final block that a deflate stream
  // needs. The plot's 1555740 bytes take 24 blocks.
  do {
    const std::size_t n = std::min<std::size_t>(65535, data.size() - pos);
    const bool last = pos + n == data.size();
    out.push_back(last ? 1 : 0);
    // A stored block gives its length low byte first, then the same length with its bits inverted,
    // as a check for the reader.
    out.insert(out.end(), {static_cast<std::uint8_t>(n), static_cast<std::uint8_t>(n >> 8),
                           static_cast<std::uint8_t>(~n), static_cast<std::uint8_t>(~n >> 8)});
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
               data.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
  } while (pos < data.size());
  // Adler-32 is taken over the plain data, without the block headers. Reducing at each step keeps
  // both sums below 65521, so they fit the two halves of the result.
  std::uint32_t a = 1, b = 0;
  for (std::uint8_t byte : data) {
    a = (a + byte) % 65521;
    b = (b + a) % 65521;
  }
  PutBig32(out, (b << 16) | a);
  return out;
}

std::vector<std::uint8_t> EncodePng(const Raster& raster) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  std::vector<std::uint8_t> header;
  PutBig32(header, static_cast<std::uint32_t>(raster.Width()));
  PutBig32(header, static_cast<std::uint32_t>(raster.Height()));
  header.insert(header.end(), {8, 2, 0, 0, 0});  // 8-bit RGB, deflate, no filter choice, no interlace
  // IHDR must be the first chunk and IEND the last.
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", StoredZlib(raster.Scanlines()));
  Chunk(png, "IEND", {});
  return png;
}

// The shares the curve aims at: mode 10, 15 and 20 at most 85%, 65% and 45%; the daily packs about
// 95%, 75% and 50%. Negative: no aim.
double AimOf(const PackInfo& pack) {
  if (pack.kind == PackKind::Daily) return pack.chapter == 1 ? 0.95 : pack.chapter == 2 ? 0.75 : 0.50;
  return pack.chapter == 10 ? 0.85 : pack.chapter == 15 ? 0.65 : pack.chapter == 20 ? 0.45 : -1;
}

}  // namespace

// Returns false and fills error when there is nothing to plot or the file cannot be written; on
// success error is left as it was.
bool WriteDifficultyPlot(const PackReport& report, const std::filesystem::path& file, std::string& error) {
  constexpr int kWidth = 960, kHeight = 540, kLeft = 70, kRight = 30, kTop = 30, kBottom = 60;
  constexpr int kSlots = 20 + 1 + 3;  // twenty modes, a gap, three daily packs
  Raster r(kWidth, kHeight);
  const int plotW = kWidth - kLeft - kRight, plotH = kHeight - kTop - kBottom;
  // The middle of a slot. The plot is 860 pixels wide, so slot 0 sits at x = 87 and slot 23 at x =
  // 912.
  auto xOf = [&](int slot) { return kLeft + plotW * (2 * slot + 1) / (2 * kSlots); };
  // Shares grow upwards while y grows downwards. The plot is 450 pixels high: 1.0 lies at y = 30,
  // 0.25 at 368 and 0 at 480.
  auto yOf = [&](double share) { return kTop + static_cast<int>((1.0 - share) * plotH + 0.5); };
  for (int p = 0; p <= 100; p += 25) {
    r.Line(kLeft, yOf(p / 100.0), kWidth - kRight, yOf(p / 100.0), p == 0 ? kAxis : kGrid, 1);
    // Right-aligns the label 12 pixels before the axis, at 8 pixels per character: "100%" starts
    // at 70 - 12 - 32 = 26. The 5 is half the height of a glyph.
    r.Text(kLeft - 12 - 4 * 2 * static_cast<int>(std::to_string(p).size() + 1), yOf(p / 100.0) - 5,
           std::to_string(p) + "%", kAxis, 2);
  }
  r.Line(kLeft, kTop, kLeft, kTop + plotH, kAxis, 1);
  struct Point {
    int slot;
    double random, careful;
    bool daily;
  };
  std::vector<Point> points;
  for (const FileReport& f : report.files) {
    // A pack without games has no share to show. Its slot stays empty, and the curve joins the
    // points on either side of it.
    if (!f.found || f.PlayTotals().games == 0) continue;
    // Modes 1 to 20 take slots 0 to 19 and daily packs 1 to 3 take 21 to 23, which leaves slot 20
    // as the gap.
    const int slot = f.pack.kind == PackKind::Normal ? f.pack.chapter - 1 : 20 + f.pack.chapter;
    points.push_back({slot, f.MeanRandomShare(), f.MeanCarefulShare(), f.pack.kind == PackKind::Daily});
    const std::string label = std::to_string(f.pack.chapter);
    // Moves left by half of each 8-pixel cell to centre the number, and back by 1 for the blank
    // column after its last digit.
    r.Text(xOf(slot) - 4 * static_cast<int>(label.size()) + 1, kTop + plotH + 12, label,
           f.pack.kind == PackKind::Daily ? kCareful : kAxis, 2);
    if (const double aim = AimOf(f.pack); aim >= 0)
      r.Line(xOf(slot) - 10, yOf(aim), xOf(slot) + 10, yOf(aim), kTarget, 3);
  }
  if (points.empty()) {
    error = "no games were played (the difficulty figure is off)";
    return false;
  }
  // The careful curve is drawn first, so the random one lies on top where they meet.
  for (int pass = 0; pass < 2; ++pass) {
    const Rgb colour = pass == 0 ? kCareful : kRandom;
    for (std::size_t i = 0; i < points.size(); ++i) {
      const double v = pass == 0 ? points[i].careful : points[i].random;
      // Only points of the same kind are joined, so no line crosses the gap. Points are joined in
      // the order of report.files.
      if (i > 0 && points[i].daily == points[i - 1].daily) {
        const double u = pass == 0 ? points[i - 1].careful : points[i - 1].random;
        r.Line(xOf(points[i - 1].slot), yOf(u), xOf(points[i].slot), yOf(v), colour, 3);
      }
      r.Box(xOf(points[i].slot) - 4, yOf(v) - 4, xOf(points[i].slot) + 4, yOf(v) + 4, colour);
    }
  }
  // Legend: the random player's red, the careful player's blue, the grey tick of the aim; the daily
  // packs' numbers are blue.
  r.Box(kLeft + 20, kHeight - 22, kLeft + 50, kHeight - 16, kRandom);
  r.Text(kLeft + 58, kHeight - 24, "RANDOM", kAxis, 2);
  r.Box(kLeft + 140, kHeight - 22, kLeft + 170, kHeight - 16, kCareful);
  r.Text(kLeft + 178, kHeight - 24, "CAREFUL", kAxis, 2);
  r.Box(kLeft + 270, kHeight - 21, kLeft + 300, kHeight - 18, kTarget);
  r.Text(kLeft + 308, kHeight - 24, "AIM", kAxis, 2);
  r.Text(xOf(21) - 8, kHeight - 24, "DAILY", kCareful, 2);

  const std::vector<std::uint8_t> png = EncodePng(r);
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  out.close();
  // Tested after close, which flushes the buffer, so a failed open, write or flush all end up
  // here.
  if (!out) {
    error = "cannot write " + file.string();
    return false;
  }
  return true;
}

}  // namespace tools::levels
