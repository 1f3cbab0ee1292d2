#include "tools/assets/Canvas.h"

#include <algorithm>
#include <cmath>

#include "tools/assets/RasterLibrary.h"

namespace tools::assets {

// t is not clamped here, so values outside 0..1 go beyond the two colours.
Rgba Mix(const Rgba& a, const Rgba& b, float t) {
  return Rgba{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

Paint Solid(Rgba colour) {
  return [colour](float, float) { return colour; };
}

// Above y0 and below y1 the end colours continue unchanged. From y0 = 10 to y1 = 30, a pixel at y
// = 15 gets t = 0.25. The two heights must differ, as their difference is the divisor.
Paint VerticalGradient(float y0, Rgba top, float y1, Rgba bottom) {
  return [=](float, float y) { return Mix(top, bottom, std::clamp((y - y0) / (y1 - y0), 0.0f, 1.0f)); };
}

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, {0, 0, 0, 0}) {}

namespace {

constexpr int kBlock = 8;

// Calls `pixel(x, y, coverage)` for every pixel the shape touches. Blocks of 8 x 8 pixels whose centre is
// farther from the edge than the block's half diagonal are skipped or filled whole: every distance here is
// exact or an underestimate, so that is safe.
template <typename PixelFn>
void Cover(int width, int height, const Sdf& shape, PixelFn pixel) {
  // Half the diagonal of an 8-pixel block is about 5.66; the extra pixel leaves room for the soft
  // edge, giving about 6.66.
  const float reach = kBlock * 0.7072f + 1.0f;
  for (int by = 0; by < height; by += kBlock) {
    for (int bx = 0; bx < width; bx += kBlock) {
      // Blocks at the right and bottom border are cut to the canvas, and the centre is taken from
      // the cut block.
      int ex = std::min(width, bx + kBlock), ey = std::min(height, by + kBlock);
      float d = shape((bx + ex) * 0.5f, (by + ey) * 0.5f);
      if (d > reach) continue;
      bool inside = d < -reach;
      for (int y = by; y < ey; ++y) {
        for (int x = bx; x < ex; ++x) {
          // Coverage falls from 1 to 0 across one pixel: a pixel centre exactly on the edge gets
          // 0.5, one half a pixel outside gets 0.
          float coverage = inside ? 1.0f : std::clamp(0.5f - shape(x + 0.5f, y + 0.5f), 0.0f, 1.0f);
          if (coverage > 0.0f) pixel(x, y, coverage);
        }
      }
    }
  }
}

}  // namespace

void Canvas::Fill(const Sdf& shape, const Paint& paint, float opacity) {
  Cover(width_, height_, shape, [&](int x, int y, float coverage) {
    Rgba c = paint(x + 0.5f, y + 0.5f);
    // Paint alpha, edge coverage and opacity merge into one source alpha. Opaque red at half
    // coverage on a clear pixel stores (0.5, 0, 0, 0.5).
    float a = c.a * coverage * opacity;
    auto& d = At(x, y);
    d[0] = c.r * a + d[0] * (1 - a);
    d[1] = c.g * a + d[1] * (1 - a);
    d[2] = c.b * a + d[2] * (1 - a);
    d[3] = a + d[3] * (1 - a);
  });
}

void Canvas::Erase(const Sdf& shape) {
  Cover(width_, height_, shape, [&](int x, int y, float coverage) {
    // Alpha is scaled together with the colours, which keeps the pixel premultiplied.
    for (float& channel : At(x, y)) channel *= 1.0f - coverage;
  });
}

// Source pixels that fall outside this canvas are dropped, so the offsets may be negative.
void Canvas::Draw(const Canvas& src, int x0, int y0, float opacity) {
  for (int y = 0; y < src.height_; ++y) {
    int dy = y + y0;
    if (dy < 0 || dy >= height_) continue;
    for (int x = 0; x < src.width_; ++x) {
      int dx = x + x0;
      if (dx < 0 || dx >= width_) continue;
      const auto& s = src.At(x, y);
      auto& d = At(dx, dy);
      float a = s[3] * opacity;
      // The source colour already contains its alpha, so it is scaled by opacity alone.
      for (int c = 0; c < 3; ++c) d[c] = s[c] * opacity + d[c] * (1 - a);
      d[3] = a + d[3] * (1 - a);
    }
  }
}

// Alpha stays as it is, and tint.a is ignored.
void Canvas::Tint(Rgba tint) {
  for (auto& p : pixels_) {
    p[0] *= tint.r;
    p[1] *= tint.g;
    p[2] *= tint.b;
  }
}

// For each target pixel, finds the source pixels it covers and the share of each; the shares add
// up to 1. From 3 to 2 pixels the scale is 1.5: target 0 takes source 0 with 2/3 and source 1 with
// 1/3.
std::vector<AreaSpan> AreaSpans(int from, int to) {
  std::vector<AreaSpan> spans(to);
  double scale = static_cast<double>(from) / to;
  for (int i = 0; i < to; ++i) {
    double begin = i * scale, end = (i + 1) * scale;
    int first = static_cast<int>(std::floor(begin));
    // The min keeps a rounding error in `end` from reaching past the last source pixel.
    int last = std::min(from - 1, static_cast<int>(std::ceil(end)) - 1);
    spans[i].first = first;
    for (int s = first; s <= last; ++s) {
      double overlap = std::min<double>(end, s + 1) - std::max<double>(begin, s);
      spans[i].weights.push_back(static_cast<float>(overlap / scale));
    }
  }
  return spans;
}

// Scales the rows first and then the columns, which needs far fewer sums than weighting a whole
// rectangle per pixel. Averaging premultiplied values keeps clear pixels from darkening the edges.
Canvas Canvas::Resampled(int width, int height) const {
  std::vector<AreaSpan> xs = AreaSpans(width_, width), ys = AreaSpans(height_, height);
  Canvas rows(width, height_);
  for (int y = 0; y < height_; ++y) {
    for (int x = 0; x < width; ++x) {
      std::array<float, 4> sum{0, 0, 0, 0};
      const AreaSpan& span = xs[x];
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const auto& s = At(span.first + static_cast<int>(k), y);
        for (int c = 0; c < 4; ++c) sum[c] += s[c] * span.weights[k];
      }
      rows.At(x, y) = sum;
    }
  }
  Canvas out(width, height);
  for (int y = 0; y < height; ++y) {
    const AreaSpan& span = ys[y];
    for (int x = 0; x < width; ++x) {
      std::array<float, 4> sum{0, 0, 0, 0};
      for (size_t k = 0; k < span.weights.size(); ++k) {
        const auto& s = rows.At(x, span.first + static_cast<int>(k));
        for (int c = 0; c < 4; ++c) sum[c] += s[c] * span.weights[k];
      }
      out.At(x, y) = sum;
    }
  }
  return out;
}

std::vector<unsigned char> Canvas::ToRgba8() const {
  std::vector<unsigned char> bytes(pixels_.size() * 4);
  auto quantize = [](float v) {
    return static_cast<unsigned char>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (size_t i = 0; i < pixels_.size(); ++i) {
    const auto& p = pixels_[i];
    float a = std::clamp(p[3], 0.0f, 1.0f);
    unsigned char alpha = quantize(a);
    // A pixel whose alpha rounds to 0 gets black colour bytes, which also avoids dividing by zero.
    // A stored red of 0.25 at alpha 0.5 becomes 128 with alpha 128.
    for (int c = 0; c < 3; ++c) bytes[i * 4 + c] = alpha == 0 ? 0 : quantize(p[c] / a);
    bytes[i * 4 + 3] = alpha;
  }
  return bytes;
}

bool Canvas::SavePng(const std::filesystem::path& path, std::string& error) const {
  return raster::WritePng(path, ToRgba8(), width_, height_, error);
}

}  // namespace tools::assets
