#include "tools/assets/TilePainter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "tools/assets/Shapes.h"
#include "tools/assets/TileGeometry.h"

namespace tools::assets {
namespace {

Sdf TopFace(float dx = 0, float dy = 0) {
  return RoundRect(kFaceLeftPx + dx, kFaceTopPx + dy, kFaceLeftPx + kFaceWidthPx + dx,
                   kFaceTopPx + kFaceHeightPx + dy, kCornerRadiusPx);
}

// Shades the thickness edge by the way it faces: the left side catches the light, the bottom is darker.
Rgba ShadeEdge(Rgba colour, float x, float y, int depth) {
  float cx = kFaceLeftPx + kCornerRadiusPx - depth, cy = kFaceTopPx + kFaceHeightPx - kCornerRadiusPx + depth;
  float angle = std::atan2(y - cy, x - cx);  // pi/2 points down, pi points left
  float towardsBottom = 0.0f;
  if (angle >= 0)
    towardsBottom =
        std::clamp((std::numbers::pi_v<float> - angle) / (std::numbers::pi_v<float> / 2), 0.0f, 1.0f);
  float k = 1.0f - 0.22f * towardsBottom;
  return Rgba{colour.r * k, colour.g * k, colour.b * k, colour.a};
}

// Grey-level dilation along one axis: every pixel takes the strongest coverage (and its stroke group)
// within `radius`.
void DilateAxis(std::vector<float>& alpha, std::vector<int>& part, int width, int height, int radius,
                bool horizontal) {
  std::vector<float> outAlpha(alpha.size());
  std::vector<int> outPart(part.size());
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      size_t best = static_cast<size_t>(y) * width + x;
      for (int d = -radius; d <= radius; ++d) {
        int sx = horizontal ? x + d : x, sy = horizontal ? y : y + d;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
        size_t i = static_cast<size_t>(sy) * width + sx;
        if (alpha[i] > alpha[best]) best = i;
      }
      outAlpha[static_cast<size_t>(y) * width + x] = alpha[best];
      outPart[static_cast<size_t>(y) * width + x] = part[best];
    }
  }
  alpha.swap(outAlpha);
  part.swap(outPart);
}

// How many other stroke groups of the glyph enclose this one (0 for an outer ring).
int NestingDepth(const std::vector<InkPart>& parts, size_t index) {
  const InkPart& p = parts[index];
  int depth = 0;
  for (size_t j = 0; j < parts.size(); ++j) {
    const InkPart& q = parts[j];
    if (j == index || (q.x1 - q.x0) * (q.y1 - q.y0) <= (p.x1 - p.x0) * (p.y1 - p.y0)) continue;
    depth += q.x0 <= p.x0 && q.y0 <= p.y0 && q.x1 >= p.x1 && q.y1 >= p.y1;
  }
  return depth;
}

}  // namespace

Ink InkOf(const TileFace& face, const InkPart& part, bool traditional) {
  float cx = part.cx, cy = part.cy;
  bool centre = std::abs(cx - 0.5f) < 0.15f && std::abs(cy - 0.5f) < 0.15f;
  switch (face.suit) {
    case Suit::Dots:
      if (!traditional) return Ink::Blue;
      switch (face.number) {
        case 1:
          return part.width > 0.62f ? Ink::Blue : part.width > 0.3f ? Ink::Green : Ink::Red;
        case 2:
          return cy < 0.5f ? Ink::Green : Ink::Blue;
        case 3:
          return centre ? Ink::Red : cy < 0.5f ? Ink::Blue : Ink::Green;
        case 4:
          return (cx < 0.5f) == (cy < 0.5f) ? Ink::Blue : Ink::Green;
        case 5:
          return centre ? Ink::Red : (cx < 0.5f) == (cy < 0.5f) ? Ink::Blue : Ink::Green;
        case 6:
          return cy < 0.33f ? Ink::Green : Ink::Red;
        case 7:
          return cy < 0.42f ? Ink::Green : Ink::Red;
        case 9:
          return cy < 0.36f ? Ink::Blue : cy < 0.64f ? Ink::Red : Ink::Green;
        default:
          return Ink::Blue;
      }
    case Suit::Bamboo:
      if (!traditional) return Ink::Green;
      if (face.number == 1) return cy < 0.32f ? Ink::Red : Ink::Green;
      if (face.number == 5 && centre) return Ink::Red;
      if (face.number == 7 && cy < 0.3f) return Ink::Red;
      if (face.number == 9 && std::abs(cx - 0.5f) < 0.15f) return Ink::Red;
      return Ink::Green;
    case Suit::Characters:
      return cy < 0.46f ? Ink::Dark : Ink::Red;
    case Suit::Wind:
      return Ink::Dark;
    case Suit::Dragon:
      return face.number == 1 ? Ink::Red : face.number == 2 ? Ink::Green : Ink::Blue;
    case Suit::Flower: {
      if (cx < 0.4f && cy < 0.3f && part.width < 0.3f) return Ink::Red;
      static constexpr Ink kFlowers[] = {Ink::Pink, Ink::Purple, Ink::Green, Ink::Gold};
      return kFlowers[(face.number - 1) % 4];
    }
    case Suit::Season: {
      if (cx < 0.4f && cy < 0.3f && part.width < 0.3f) return Ink::Blue;
      static constexpr Ink kSeasons[] = {Ink::Green, Ink::Orange, Ink::Brown, Ink::Sky};
      return kSeasons[(face.number - 1) % 4];
    }
  }
  return Ink::Dark;
}

Canvas PaintTileBody(const TileTheme& theme) {
  Canvas body(kTileWidthPx, kTileHeightPx);
  // A thin dark line around the whole silhouette keeps neighbouring tiles apart on any background.
  std::vector<Sdf> sweep;
  for (int depth = 0; depth <= kDepthPx; ++depth) sweep.push_back(TopFace(-depth, depth));
  body.Fill(Grow(Union(sweep), 0.0f), theme.silhouette);
  // The edge: copies of the top face stepping down-left, far ones first, coloured by depth.
  int bandStart = 0;
  std::vector<std::pair<int, Rgba>> depths;
  for (const EdgeLayer& band : theme.edge) {
    for (int depth = bandStart + 1; depth <= band.toDepthPx; ++depth) {
      float t = band.toDepthPx == bandStart + 1
                    ? 0.0f
                    : static_cast<float>(depth - bandStart - 1) / (band.toDepthPx - bandStart - 1);
      depths.emplace_back(depth, Mix(band.nearFace, band.farFromFace, t));
    }
    bandStart = band.toDepthPx;
  }
  for (auto it = depths.rbegin(); it != depths.rend(); ++it) {
    int depth = it->first;
    Rgba colour = it->second;
    float inset = depth == kDepthPx ? 0.9f : 0.0f;  // leave the silhouette line visible at the far edge
    body.Fill(Grow(TopFace(-depth, depth), -inset),
              [colour, depth](float x, float y) { return ShadeEdge(colour, x, y, depth); });
  }
  Sdf face = TopFace();
  body.Fill(face, VerticalGradient(kFaceTopPx, theme.faceTop, kFaceTopPx + kFaceHeightPx, theme.faceBottom));
  body.Fill(Intersect(EdgeBand(face, 3.0f, 3.5f), face), theme.highlight, 0.85f);
  body.Fill(Intersect(EdgeBand(face, -2.5f, -3.0f), face), theme.shade, 0.55f);
  body.Fill(Outline(face, theme.faceOutlineWidth * 0.5f), theme.faceOutline, 0.8f);
  return body;
}

Canvas PaintTileFace(const TileTheme& theme, const TileFace& face, const GlyphInk& ink) {
  std::vector<Rgba> partColour;
  for (size_t i = 0; i < ink.parts.size(); ++i) {
    Ink colour = InkOf(face, ink.parts[i], theme.traditionalColours);
    // With one colour per suit, dots and bamboo would differ by hue alone (lost to a colour-blind eye):
    // there every inner ring of a dot takes the red ink, so the dots keep a second hue of their own.
    if (!theme.traditionalColours && face.suit == Suit::Dots && NestingDepth(ink.parts, i) % 2 == 1)
      colour = Ink::Red;
    partColour.push_back(theme.ink[static_cast<size_t>(colour)]);
  }
  // Fit the shared ink box into the ink area, keeping its proportions.
  float scale =
      std::min(static_cast<float>(kInkWidthPx) / ink.width, static_cast<float>(kInkHeightPx) / ink.height);
  const std::vector<float>* alpha = &ink.alpha;
  const std::vector<int>* part = &ink.part;
  std::vector<float> boldAlpha;
  std::vector<int> boldPart;
  // Rings of the dots sit close together: they get a lighter touch so they do not run into discs.
  float bold = face.suit == Suit::Dots ? theme.boldPx * 0.35f : theme.boldPx;
  if (bold > 0.0f) {
    int radius = std::max(1, static_cast<int>(std::lround(bold / scale)));
    boldAlpha = ink.alpha;
    boldPart = ink.part;
    DilateAxis(boldAlpha, boldPart, ink.width, ink.height, radius, true);
    DilateAxis(boldAlpha, boldPart, ink.width, ink.height, radius, false);
    alpha = &boldAlpha;
    part = &boldPart;
  }
  // Area-average the large coloured ink straight into the small face.
  int w = static_cast<int>(std::lround(ink.width * scale)),
      h = static_cast<int>(std::lround(ink.height * scale));
  std::vector<AreaSpan> xs = AreaSpans(ink.width, w), ys = AreaSpans(ink.height, h);
  Canvas small(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      std::array<float, 4> sum{0, 0, 0, 0};
      for (size_t j = 0; j < ys[y].weights.size(); ++j) {
        size_t row = static_cast<size_t>(ys[y].first + static_cast<int>(j)) * ink.width;
        for (size_t i = 0; i < xs[x].weights.size(); ++i) {
          size_t at = row + xs[x].first + i;
          float a = (*alpha)[at] * ys[y].weights[j] * xs[x].weights[i];
          if (a <= 0.0f) continue;
          const Rgba& c = partColour[(*part)[at]];
          sum[0] += c.r * a, sum[1] += c.g * a, sum[2] += c.b * a, sum[3] += a;
        }
      }
      small.At(x, y) = sum;
    }
  }
  int x = kInkLeftPx + (kInkWidthPx - w) / 2, y = kInkTopPx + (kInkHeightPx - h) / 2;

  Canvas out(kTileWidthPx, kTileHeightPx);
  if (theme.engraveOpacity > 0.0f) {
    // A light line just below every stroke, as if the ink sat in a carved groove.
    Canvas light = small;
    for (int yy = 0; yy < light.Height(); ++yy)
      for (int xx = 0; xx < light.Width(); ++xx) {
        auto& p = light.At(xx, yy);
        p = {p[3], p[3], p[3], p[3]};
      }
    out.Draw(light, x, y + 2, theme.engraveOpacity);
  }
  out.Draw(small, x, y);
  return out;
}

}  // namespace tools::assets
