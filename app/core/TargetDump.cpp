#include "app/core/TargetDump.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "app/core/HitTest.h"
#include "engine/scene/Layout.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace app {
namespace {

void Walk(engine::Node* node, const engine::SceneManager& scenes, const TargetDump::ToWindow& toWindow,
          const TargetDump::Describe& describe, std::string& out) {
  if (!node->activeSelf() || node->IsDestroyPending()) return;
  if ((node->button || node->toggle) && HitTest::IsVisible(node)) {
    const engine::Rect r = engine::Layout::LocalRect(node);
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (engine::Vec2 corner : {engine::Vec2{r.x, r.y}, engine::Vec2{r.x + r.w, r.y},
                                engine::Vec2{r.x, r.y + r.h}, engine::Vec2{r.x + r.w, r.y + r.h}}) {
      const engine::Vec2 canvas = engine::Layout::LocalToWorld(node, {corner.x, corner.y, 0}).xy();
      const engine::Vec2 w = toWindow(canvas);
      x0 = std::min(x0, w.x), y0 = std::min(y0, w.y), x1 = std::max(x1, w.x), y1 = std::max(y1, w.y);
    }
    const bool hit = HitTest::ClickTarget(HitTest::At(scenes, HitTest::Center(node))) == node;
    char rect[96];
    std::snprintf(rect, sizeof rect, "\t%ld\t%ld\t%ld\t%ld\thit=%d", std::lround(x0), std::lround(y0),
                  std::lround(x1 - x0), std::lround(y1 - y0), hit ? 1 : 0);
    out += node->Path();
    out += rect;
    if (describe) {
      const std::string said = describe(*node);
      if (!said.empty()) out += "\t" + said;
    }
    out += "\n";
  }
  for (size_t i = 0; i < node->childCount(); ++i) Walk(node->child(i), scenes, toWindow, describe, out);
}

}  // namespace

std::string TargetDump::Text(const engine::SceneManager& scenes, const ToWindow& toWindow,
                             const Describe& describe) {
  auto& sm = const_cast<engine::SceneManager&>(scenes);
  std::string out;
  // Drawn first to last: the active scene, then the kept roots over it.
  for (engine::Scene* scene : {&sm.active(), &sm.keepAlive()}) {
    for (const auto& root : scene->roots()) Walk(root.get(), scenes, toWindow, describe, out);
  }
  return out;
}

bool TargetDump::Write(const std::string& file, const std::string& text) {
  const std::string part = file + ".part";
  {
    std::ofstream f(part, std::ios::binary | std::ios::trunc);
    if (!f) return false;
    f << text;
    if (!f.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(part, file, ec);
  return !ec;
}

}  // namespace app
