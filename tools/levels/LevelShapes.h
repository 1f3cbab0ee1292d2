// The shape library of the level generator: families of recognisable boards (pyramids, towers, bridges,
// rings, crosses, stairs, diamonds, letters, arcs...) built tile by tile on the half-tile grid, every tile
// resting on the layer below. Used by LevelGenerator only; pure and deterministic for a given random.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/rules/LevelLayout.h"
#include "tools/levels/LevelRandom.h"

namespace tools::levels {

enum class ShapeFamily {
  Pyramid,    // rectangle with each layer nested in the middle of four tiles below
  Ziggurat,   // rectangle with straight stacks stepping in one tile per layer
  Diamond,    // rows stepping in half a tile, with straight stacks inside
  Hourglass,  // two triangles meeting at the waist
  Cross,      // plus or saltire, highest at the centre
  Ring,       // rectangular or round wall, with battlements or corner towers
  Towers,     // separate stacks of different heights, sometimes on a plinth
  Stairs,     // heights rising across the board
  Bridge,     // a deck arching between two tall piers
  Arc,        // concentric rainbow bands, sometimes with clouds at the feet
  Dome,       // filled ellipse, highest in the middle
  Letter,     // a bold letter or a two-letter word of a 5 x 7 font
  Fortress,   // walls with corner towers around a central pyramid
};

const char* ShapeFamilyName(ShapeFamily family);

struct ShapeRequest {
  int targetTiles = 0;
  int targetLayers = 1;
  int levelIndex = 0;  // position in the pack; letters use it to walk the alphabet
};

// Places tiles layer by layer on a working grid; refuses a tile that would overlap another in its layer,
// float over nothing, or leave the grid. Finish() moves the shape to row 0 and column 0.
class ShapeBuilder {
 public:
  static constexpr int kRows = 40;
  static constexpr int kColumns = 64;

  ShapeBuilder();

  bool Place(int layer, int row, int column);
  bool Has(int layer, int row, int column) const;
  bool Overlaps(int layer, int row, int column) const;  // some tile of the layer within one row and column
  bool Supported(int layer, int row, int column) const;
  bool Covered(int layer, int row, int column) const;  // some tile of a higher layer rests on this one
  std::vector<game::TileAnchor> LayerTiles(int layer) const;
  int Count() const { return static_cast<int>(tiles_.size()); }

  // The finished layout, or an empty one when the shape is taller than the board's 15 anchor rows.
  game::LevelLayout Finish() const;

 private:
  bool Inside(int layer, int row, int column) const;
  int Index(int layer, int row, int column) const { return (layer * kRows + row) * kColumns + column; }

  std::vector<std::uint8_t> grid_;
  std::vector<game::TileAnchor> tiles_;
};

// Builds one shape of the family, its size and variant drawn from random around the request.
game::LevelLayout BuildShape(ShapeFamily family, const ShapeRequest& request, LevelRandom& random);

// Removes up to `count` tiles that nothing rests on, farthest from the centre first and in mirrored pairs
// where the shape allows, so a shape can meet a tile budget or an even count and keep its silhouette.
game::LevelLayout TrimTiles(const game::LevelLayout& layout, int count);

// The 5 x 7 glyph of an upper-case letter, rows top to bottom, '#' for a tile.
const std::vector<std::string>& LetterGlyph(char letter);

}  // namespace tools::levels
