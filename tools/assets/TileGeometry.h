// Sizes of the generated tile images, shared by the tile painters, the contact sheets and the checks.
// One board unit is two pixels (images are drawn at 2x for sharp tiles on phone screens).
#pragma once

namespace tools::assets {

inline constexpr int kPixelsPerUnit = 2;
// The top face of a tile covers two 40-unit columns and two 56.5-unit rows of the board grid.
inline constexpr int kFaceWidthUnits = 80;
inline constexpr int kFaceHeightUnits = 113;
// Thickness edge, shown on the left and at the bottom: a raised layer sits 8 units right and up.
inline constexpr int kDepthUnits = 8;

inline constexpr int kTileWidthPx = (kFaceWidthUnits + kDepthUnits) * kPixelsPerUnit;    // 176
inline constexpr int kTileHeightPx = (kFaceHeightUnits + kDepthUnits) * kPixelsPerUnit;  // 242
// Top face within the tile image: right of the edge, at the top.
inline constexpr int kFaceLeftPx = kDepthUnits * kPixelsPerUnit;  // 16
inline constexpr int kFaceTopPx = 0;
inline constexpr int kFaceWidthPx = kFaceWidthUnits * kPixelsPerUnit;    // 160
inline constexpr int kFaceHeightPx = kFaceHeightUnits * kPixelsPerUnit;  // 226
inline constexpr int kDepthPx = kDepthUnits * kPixelsPerUnit;            // 16
inline constexpr float kCornerRadiusPx = 14.0f;

// Where the ink of a face may go (inside the top face, with a margin).
inline constexpr int kInkLeftPx = kFaceLeftPx + 11;
inline constexpr int kInkTopPx = kFaceTopPx + 12;
inline constexpr int kInkWidthPx = kFaceWidthPx - 22;
inline constexpr int kInkHeightPx = kFaceHeightPx - 24;

inline constexpr int kIconSizePx = 128;

}  // namespace tools::assets
