// A premultiplied RGBA float image that the asset generator paints with anti-aliased shapes (signed
// distance functions), composites, resamples and saves as PNG. Owned by whichever generator draws; main
// thread only, used at build time.
#pragma once

#include <array>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace tools::assets {

struct Rgba {
  float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

// "#RRGGBB" or "#RRGGBBAA" at compile time is overkill; a small helper from 0xRRGGBB is enough.
constexpr Rgba Hex(unsigned rgb, float alpha = 1.0f) {
  return Rgba{((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f, (rgb & 0xFF) / 255.0f, alpha};
}
Rgba Mix(const Rgba& a, const Rgba& b, float t);

// Signed distance in pixels (negative inside) at a pixel-space point.
using Sdf = std::function<float(float x, float y)>;
// Colour of a shape at a pixel-space point (gradients).
using Paint = std::function<Rgba(float x, float y)>;

Paint Solid(Rgba colour);
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom);

// Weights of an area-averaging resample along one axis: output index i averages the source range that
// starts at `first`, weighted by how much of each source pixel it covers (weights sum to 1).
struct AreaSpan {
  int first;
  std::vector<float> weights;
};
std::vector<AreaSpan> AreaSpans(int from, int to);

class Canvas {
 public:
  Canvas() = default;
  Canvas(int width, int height);

  int Width() const { return width_; }
  int Height() const { return height_; }

  // Paints `paint` over the canvas where `shape` is inside, with one-pixel anti-aliased edges.
  void Fill(const Sdf& shape, const Paint& paint, float opacity = 1.0f);
  void Fill(const Sdf& shape, Rgba colour, float opacity = 1.0f) { Fill(shape, Solid(colour), opacity); }
  // Removes coverage where `shape` is inside (destination-out).
  void Erase(const Sdf& shape);
  // Composites `src` over this canvas with its top-left corner at (x, y) (whole pixels).
  void Draw(const Canvas& src, int x, int y, float opacity = 1.0f);
  // Multiplies the colour of every pixel by `tint` (as a game would tint a sprite).
  void Tint(Rgba tint);

  // Box-filtered resample of the whole canvas to the given size (area average, premultiplied).
  Canvas Resampled(int width, int height) const;

  // Premultiplied pixel access.
  std::array<float, 4>& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const std::array<float, 4>& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }

  // Straight-alpha RGBA8 bytes, row-major, rounded the same way every run.
  std::vector<unsigned char> ToRgba8() const;
  // Writes the canvas as a PNG (through the raster library); returns false and fills `error` on failure.
  bool SavePng(const std::filesystem::path& path, std::string& error) const;

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::array<float, 4>> pixels_;
};

}  // namespace tools::assets
