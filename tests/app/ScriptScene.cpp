/*
 * Builds a small screen as a JSON tree, turns it into nodes under a new Canvas root, and connects
 * it to the records that tests read. UI events and back keys go to the probe on the root, while
 * the scroll view's three drag callbacks append to drags. Pointer input reaches the scene when the
 * runtime's input phase flushes pointer, so a test has to run a frame to see its effect. The
 * callbacks keep this, so the object has to stay at one address while frames run.
 */
#include "tests/app/ScriptScene.h"

#include <nlohmann/json.hpp>

#include "app/core/HitTest.h"
#include "engine/scene/Node.h"
#include "engine/scene/Template.h"

namespace apptest {

ScriptScene::ScriptScene() {
  // Anchor and pivot are both {0, 0}, so x and y place the box's own corner, not its centre: Btn
  // at 100, 100 with size 100 by 60 has its centre at 150, 130.
  auto box = [](const char* name, float x, float y, float w, float h) {
    return nlohmann::json{
        {"name", name}, {"rect", {{"anchor", {0, 0}}, {"pivot", {0, 0}}, {"pos", {x, y}}, {"size", {w, h}}}}};
  };
  nlohmann::json j = {{"name", "Screen"}, {"rect", {{"stretch", true}}}};
  auto btn = box("Btn", 100, 100, 100, 60);
  btn["button"] = {{"handler", "OnA"}};
  // Arrays are spelt out: clang reads a one-element brace list as the element itself.
  btn["children"] = nlohmann::json::array({box("Label", 0, 0, 100, 60)});
  btn["children"][0]["text"] = {{"text", "A"}};
  auto hidden = box("Hidden", 300, 100, 100, 60);
  hidden["button"] = {{"handler", "OnHidden"}};
  hidden["active"] = false;
  auto covered = box("Covered", 100, 300, 100, 60);
  covered["button"] = {{"handler", "OnCovered"}};
  // Spans 80 to 280 across and 280 to 380 up, which encloses Covered (100 to 200, 300 to 360) on
  // all sides.
  auto cover = box("Cover", 80, 280, 200, 100);
  cover["image"] = {{"color", "#00000080"}, {"raycast", true}};
  auto disabled = box("Disabled", 300, 300, 100, 60);
  disabled["button"] = {{"handler", "OnDisabled"}, {"interactable", false}};
  auto toggle = box("Toggle", 500, 100, 80, 40);
  toggle["toggle"] = {{"isOn", false}, {"handler", "OnToggle"}};
  auto label = box("Score", 500, 300, 200, 50);
  label["text"] = {{"text", "Score 10"}};
  auto faded = box("Faded", 500, 500, 100, 100);
  faded["alpha"] = 0;
  faded["image"] = {{"color", "#ffffff"}};
  auto scroll = box("Scroll", 100, 600, 400, 300);
  // The key has to be there even with no settings: scrollRect of this node is dereferenced below
  // without a check.
  scroll["scroll"] = nlohmann::json::object();
  auto item = box("Item", 100, 100, 200, 100);
  item["button"] = {{"handler", "OnItem"}};
  scroll["children"] = nlohmann::json::array({item});
  j["children"] = {btn, hidden, covered, cover, disabled, toggle, label, faded, scroll};

  engine::Node* canvas = host.scene().CreateRoot("Canvas");
  root = engine::Template::InstantiateJson(j, "ScriptScene", canvas);
  probe = root->AddComponent<Probe>();
  auto& s = *root->Find("Scroll")->scrollRect;
  // Name and position are pushed together in the three callbacks, so calls[i] and positions[i]
  // describe the same event.
  s.onBeginDrag = [this](engine::Vec2 p) {
    drags.calls.push_back("begin");
    drags.positions.push_back(p);
  };
  s.onDrag = [this](engine::Vec2 p) {
    drags.calls.push_back("drag");
    drags.positions.push_back(p);
  };
  s.onEndDrag = [this](engine::Vec2 p) {
    drags.calls.push_back("end");
    drags.positions.push_back(p);
  };
  host.runtime().dispatchInput = [this] { pointer.Flush(host.runtime()); };
  host.RunFrames(1);
}

engine::Vec2 ScriptScene::CenterOf(const std::string& path) const {
  return app::HitTest::Center(root->Find(path));
}

}  // namespace apptest
