#include "tools/assets/IconPainter.h"

#include <cmath>
#include <numbers>

#include "tools/assets/Shapes.h"
#include "tools/assets/TileGeometry.h"

namespace tools::assets {
namespace {

const Rgba kWhite = Hex(0xFFFFFF);

Paint Gold() {
  return VerticalGradient(10, Hex(0xFFE9A0), 118, Hex(0xE09A1C));
}

// y grows downwards, so angles run clockwise on screen: 0 is right, 90 down and -90 up.
Point Polar(Point c, float r, float degrees) {
  float a = degrees * std::numbers::pi_v<float> / 180.0f;
  return {c.x + r * std::cos(a), c.y + r * std::sin(a)};
}

Sdf Star(Point c, float outer, float inner, float round) {
  std::vector<Point> points;
  // Outer and inner corners alternate every 36 degrees from -90, so the first tip points straight
  // up.
  for (int i = 0; i < 10; ++i) points.push_back(Polar(c, i % 2 ? inner : outer, -90.0f + 36.0f * i));
  return Polygon(points, round);
}

// A filled arrow head pointing along `degrees` with its tip at `tip`.
Sdf ArrowHead(Point tip, float degrees, float length, float halfWidth) {
  // A negative radius steps back from the tip: tip (116, 40), 0 degrees, length 24 and half width
  // 16 give base corners (92, 24) and (92, 56).
  Point back = Polar(tip, -length, degrees);
  Point left = Polar(back, halfWidth, degrees - 90), right = Polar(back, halfWidth, degrees + 90);
  return Polygon({tip, left, right}, 2.0f);
}

Canvas Draw(const Sdf& shape, const Paint& paint) {
  Canvas c(kIconSizePx, kIconSizePx);
  // One fill of the joined shape keeps overlapping soft edges from being blended twice.
  c.Fill(shape, paint);
  return c;
}

Canvas Hint() {
  Point c{64, 52};
  Sdf bulb = Union({Circle(c, 30), Polygon({{44, 66}, {84, 66}, {78, 88}, {50, 88}}, 2)});
  Sdf glass = Subtract(bulb, Union({Capsule({56, 60}, {64, 72}, 2.5f), Capsule({72, 60}, {64, 72}, 2.5f),
                                    Capsule({64, 72}, {64, 88}, 2.5f)}));
  Sdf base = Union({Capsule({50, 96}, {78, 96}, 4.5f), Capsule({53, 107}, {75, 107}, 4.5f),
                    Capsule({59, 116}, {69, 116}, 3.5f)});
  Sdf shine = Arc(c, 21, 3.0f, 195, 245);
  return Draw(Union({Subtract(glass, shine), base}), Solid(kWhite));
}

Canvas Shuffle() {
  Sdf a = Union({Polyline({{14, 88}, {38, 88}, {78, 40}, {96, 40}}, 6), ArrowHead({116, 40}, 0, 24, 16)});
  // The second strand stops at (52, 57) and resumes at (64, 71), leaving a gap around (58, 64)
  // where the first one crosses it.
  Sdf b = Union({Polyline({{14, 40}, {38, 40}, {52, 57}}, 6), Polyline({{64, 71}, {78, 88}, {96, 88}}, 6),
                 ArrowHead({116, 88}, 0, 24, 16)});
  return Draw(Union({a, b}), Solid(kWhite));
}

Canvas Undo() {
  Point c{68, 70};
  // The end is given as 450 rather than 90 so that it stays above the start; the sweep covers 250
  // degrees.
  Sdf arc = Arc(c, 34, 7, 200, 450);
  Point start = Polar(c, 34, 200);
  // The arc's start lies about 19.5 px behind this tip, inside the 30 px long head, so the two
  // join without a gap.
  Sdf head = ArrowHead({start.x - 2, start.y - 20}, 250, 30, 19);
  return Draw(Union({arc, head}), Solid(kWhite));
}

Canvas Options() {
  Point c{64, 64};
  std::vector<Sdf> parts{Circle(c, 36)};
  for (int i = 0; i < 8; ++i) parts.push_back(RotatedBox(Polar(c, 42, 45.0f * i), 9, 11, 45.0f * i + 90, 3));
  return Draw(Subtract(Union(parts), Circle(c, 15)), Solid(kWhite));
}

Canvas Trophy() {
  // Cutting away everything above y 40 leaves the circle's lower half as the bowl, as wide as the
  // rim: 64 - 34 = 30 and 64 + 34 = 98.
  Sdf cup =
      Union({RoundRect(30, 14, 98, 40, 4), Subtract(Circle({64, 40}, 34), RoundRect(0, 0, 128, 40, 0))});
  Sdf handles = Union({Arc({30, 44}, 15, 5, 90, 270), Arc({98, 44}, 15, 5, -90, 90)});
  Sdf stem = Polygon({{58, 72}, {70, 72}, {74, 96}, {54, 96}}, 1);
  Sdf base = Union({RoundRect(40, 94, 88, 106, 4), RoundRect(32, 104, 96, 118, 5)});
  Sdf shine = Capsule({44, 24}, {44, 46}, 4);
  return Draw(Subtract(Union({cup, handles, stem, base}), shine), Gold());
}

Canvas Crown() {
  Sdf body = Polygon({{16, 44}, {40, 70}, {64, 28}, {88, 70}, {112, 44}, {102, 96}, {26, 96}}, 3);
  Sdf tips = Union({Circle({16, 40}, 9), Circle({64, 24}, 10), Circle({112, 40}, 9)});
  Sdf band = RoundRect(24, 100, 104, 114, 5);
  Sdf jewels = Union({Circle({64, 78}, 6), Circle({42, 84}, 4), Circle({86, 84}, 4)});
  return Draw(Subtract(Union({body, tips, band}), jewels), Gold());
}

Canvas StarIcon() {
  return Draw(Star({64, 68}, 54, 23, 5), Gold());
}

Canvas StarEmpty() {
  Sdf star = Star({64, 68}, 54, 23, 5);
  // Shrinking the same star by 9 px and cutting it out leaves a band about 9 px wide whose outer
  // edge matches the full star.
  return Draw(Subtract(star, Grow(star, -9)), Gold());
}

Canvas Calendar() {
  Sdf frame = Subtract(RoundRect(14, 22, 114, 116, 12), RoundRect(24, 50, 104, 106, 4));
  Sdf rings = Union({Capsule({40, 12}, {40, 32}, 6), Capsule({88, 12}, {88, 32}, 6)});
  std::vector<Sdf> days;
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 4; ++col) {
      float x = 33 + col * 19, y = 58 + row * 16;
      days.push_back(RoundRect(x, y, x + 12, y + 10, 2.5f));
    }
  Sdf dayGrid = Union(days);
  // The frame is cut by rings grown 4 px before the real rings join, which leaves a clear gap
  // around them.
  return Draw(Union({Subtract(frame, Grow(rings, 4)), rings, dayGrid}), Solid(kWhite));
}

Canvas Lock() {
  // The arc's ends at x 40 and 88 continue as straight legs down to y 62, past the body's top at
  // 58, so no gap opens.
  Sdf shackle =
      Union({Arc({64, 50}, 24, 7, 180, 360), Capsule({40, 50}, {40, 62}, 7), Capsule({88, 50}, {88, 62}, 7)});
  Sdf body = RoundRect(22, 58, 106, 118, 12);
  Sdf keyhole = Union({Circle({64, 82}, 9), Polygon({{59, 84}, {69, 84}, {72, 104}, {56, 104}}, 1)});
  return Draw(Union({shackle, Subtract(body, keyhole)}), Solid(kWhite));
}

Canvas Play() {
  return Draw(Polygon({{42, 26}, {102, 64}, {42, 102}}, 8), Solid(kWhite));
}

Canvas Close() {
  return Draw(Union({Capsule({30, 30}, {98, 98}, 10), Capsule({98, 30}, {30, 98}, 10)}), Solid(kWhite));
}

Canvas Back() {
  return Draw(Union({Capsule({26, 64}, {104, 64}, 9), Capsule({26, 64}, {60, 30}, 9),
                     Capsule({26, 64}, {60, 98}, 9)}),
              Solid(kWhite));
}

Canvas Check() {
  return Draw(Polyline({{22, 66}, {50, 94}, {106, 36}}, 11), Solid(kWhite));
}

Canvas Gift() {
  Sdf lid = RoundRect(14, 42, 114, 62, 5);
  Sdf box = RoundRect(22, 66, 106, 118, 5);
  Sdf ribbon = RoundRect(56, 38, 72, 122, 0);
  Sdf bow =
      Union({Subtract(Ellipse({46, 30}, 20, 11, 25), Ellipse({46, 30}, 11, 4, 25)),
             Subtract(Ellipse({82, 30}, 20, 11, -25), Ellipse({82, 30}, 11, 4, -25)), Circle({64, 36}, 7)});
  // Gaps between ribbon and box keep the parts readable in one colour.
  Sdf boxes = Subtract(Union({lid, box}), Grow(ribbon, 4));
  // The ribbon is put back only where lid or box was, so the 4 px gap between those two stays open
  // across it as well.
  return Draw(Union({boxes, Intersect(ribbon, Union({lid, box})), bow}), Solid(kWhite));
}

Sdf Speaker() {
  return Polygon({{14, 48}, {34, 48}, {62, 22}, {62, 106}, {34, 80}, {14, 80}}, 4);
}

Canvas SoundOn() {
  return Draw(Union({Speaker(), Arc({62, 64}, 20, 6, -45, 45), Arc({62, 64}, 40, 6, -50, 50)}),
              Solid(kWhite));
}

Canvas SoundOff() {
  return Draw(Union({Speaker(), Capsule({80, 46}, {114, 82}, 6.5f), Capsule({114, 46}, {80, 82}, 6.5f)}),
              Solid(kWhite));
}

Sdf Notes() {
  Sdf heads = Union({Ellipse({36, 96}, 16, 12, -20), Ellipse({92, 84}, 16, 12, -20)});
  Sdf stems = Union({Capsule({50, 92}, {50, 30}, 5), Capsule({106, 80}, {106, 18}, 5)});
  Sdf beam = Polygon({{45, 24}, {111, 10}, {111, 30}, {45, 44}}, 1);
  return Union({heads, stems, beam});
}

Canvas MusicOn() {
  return Draw(Notes(), Solid(kWhite));
}

Canvas MusicOff() {
  Sdf slash = Capsule({18, 18}, {110, 110}, 6);
  // Clearing 7 px around the slash first keeps it readable across notes of the same colour.
  return Draw(Union({Subtract(Notes(), Grow(slash, 7)), slash}), Solid(kWhite));
}

Canvas Menu() {
  return Draw(Union({Capsule({24, 34}, {104, 34}, 8), Capsule({24, 64}, {104, 64}, 8),
                     Capsule({24, 94}, {104, 94}, 8)}),
              Solid(kWhite));
}

Canvas Home() {
  Sdf roof = Polyline({{14, 62}, {64, 18}, {114, 62}}, 8);
  // The door runs to y 118, below the wall's end at 114, so it is open at the bottom.
  Sdf house = Subtract(Polygon({{30, 58}, {64, 30}, {98, 58}, {98, 114}, {30, 114}}, 3),
                       RoundRect(54, 80, 74, 118, 3));
  return Draw(Union({roof, house}), Solid(kWhite));
}

Canvas Video() {
  Sdf body = RoundRect(10, 32, 88, 96, 12);
  Sdf lens = Polygon({{94, 56}, {118, 40}, {118, 88}, {94, 72}}, 3);
  Sdf play = Polygon({{40, 48}, {64, 64}, {40, 80}}, 2);
  return Draw(Union({Subtract(body, play), lens}), Solid(kWhite));
}

}  // namespace

// The order matters to the icon contact sheet, which shows the first ten, hint to lock, on its
// button row. Names must be unique, as each becomes a file.
std::vector<std::pair<std::string, Canvas>> PaintIcons() {
  std::vector<std::pair<std::string, Canvas>> icons;
  icons.emplace_back("hint", Hint());
  icons.emplace_back("shuffle", Shuffle());
  icons.emplace_back("undo", Undo());
  icons.emplace_back("options", Options());
  icons.emplace_back("trophy", Trophy());
  icons.emplace_back("crown", Crown());
  icons.emplace_back("star", StarIcon());
  icons.emplace_back("star_empty", StarEmpty());
  icons.emplace_back("calendar", Calendar());
  icons.emplace_back("lock", Lock());
  icons.emplace_back("play", Play());
  icons.emplace_back("close", Close());
  icons.emplace_back("back", Back());
  icons.emplace_back("check", Check());
  icons.emplace_back("gift", Gift());
  icons.emplace_back("sound_on", SoundOn());
  icons.emplace_back("sound_off", SoundOff());
  icons.emplace_back("music_on", MusicOn());
  icons.emplace_back("music_off", MusicOff());
  icons.emplace_back("menu", Menu());
  icons.emplace_back("home", Home());
  icons.emplace_back("video", Video());
  return icons;
}

}  // namespace tools::assets
