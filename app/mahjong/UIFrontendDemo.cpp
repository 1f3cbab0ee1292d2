/*
 * Drives a single start screen from its button events. Bind connects the prefab's nodes, Awake
 * brings toggle, icons and tiles into a matching state, and OnUIEvent then routes each button name
 * to a status line, a theme change, a mute or the FillUp routine. Bound nodes are tested before
 * use, so a piece absent from the prefab is skipped. theme_ runs from 1 to 3 and picks both the
 * image folder and the displayed name.
 */
#include "app/mahjong/UIFrontendDemo.h"

#include <cmath>
#include <cstdio>
#include <filesystem>

#include "engine/audio/Audio.h"
#include "engine/platform/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldBinder.h"
#include "engine/scene/Node.h"
#include "engine/scene/UIEvents.h"

namespace mahjong {
namespace {
// Face files shown on the five sample tiles: one of each suit and two honours.
constexpr int kFaces[] = {0, 9, 18, 27, 31};

// Sprite names carry no extension: mj01/g_bg_medium is looked up as mj01/g_bg_medium.png under the
// assets folder. A file-system error counts as absent.
bool SpriteExists(const std::string& sprite) {
  std::error_code ec;
  return std::filesystem::is_regular_file(engine::Paths::AssetsDir() / (sprite + ".png"), ec);
}

// Icons are generated assets; without them a glyph of the UI font stands in.
void IconOrGlyph(engine::Node* button, const char* glyph) {
  engine::Node* icon = button ? button->Find("Icon") : nullptr;
  if (!icon || !icon->image || SpriteExists(icon->image->sprite)) return;
  // The tint is copied first because reset destroys the image that holds it.
  engine::Color tint = icon->image->color;
  icon->image.reset();
  icon->text.emplace();
  icon->text->text = glyph;
  icon->text->fontSize = 48;
  icon->text->color = tint;
}
}  // namespace

void RegisterFrontendDemo() {
  engine::ComponentRegistry::Register<UIFrontendDemo>();
}

void UIFrontendDemo::Bind(engine::FieldBinder& b) {
  b.Node("tiles", tiles_);
  b.Node("fill", fill_);
  b.Node("percent", percent_);
  b.Node("sparkles", sparkles_);
  b.Node("toggle", toggle_);
  b.Node("knobOn", knobOn_);
  b.Node("status", status_);
}

void UIFrontendDemo::Awake() {
  if (engine::Node* t = toggle_.get(); t && t->toggle) {
    // The knob's starting visibility is set by hand to match the toggle's state.
    t->toggle->graphic = knobOn_;
    if (engine::Node* k = knobOn_.get()) k->SetActive(t->toggle->isOn);
  }
  IconOrGlyph(node()->Find("BtnOptions"), "\u2699");
  IconOrGlyph(node()->Find("BtnTrophy"), "\u2605");
  ShowTheme();
}

void UIFrontendDemo::ShowTheme() {
  engine::Node* row = tiles_.get();
  if (!row) return;
  char folder[8];
  std::snprintf(folder, sizeof folder, "mj%02d", theme_);
  // Without generated tile images the row is left out rather than drawn as blank cards.
  bool haveTiles = SpriteExists(std::string(folder) + "/g_bg_medium");
  // The row's active flag limits the shift: once it is hidden, switching to another theme without
  // images does not lower the title again.
  if (!haveTiles && row->activeSelf()) {
    // The title comes down into the room the tiles would take, so the screen keeps its balance.
    for (const char* name : {"Title", "Subtitle", "Rule", "Sparkles"}) {
      if (engine::Node* n = node()->Find(name)) n->rect.anchoredPosition.y -= 150;
    }
  }
  row->SetActive(haveTiles);
  if (!haveTiles) return;
  for (size_t i = 0; i < row->childCount(); ++i) {
    engine::Node* tile = row->child(i);
    if (engine::Node* body = tile->Find("Body"); body && body->image)
      body->image->sprite = std::string(folder) + "/g_bg_medium";
    char face[16];
    // With theme 2 the third tile gets mj02/18; a sixth tile would start over with face 00.
    std::snprintf(face, sizeof face, "%s/%02d", folder, kFaces[i % 5]);
    if (engine::Node* f = tile->Find("Face"); f && f->image) f->image->sprite = face;
  }
}

void UIFrontendDemo::SetStatus(const std::string& text) {
  if (engine::Node* s = status_.get(); s && s->text) s->text->text = text;
}

engine::Routine UIFrontendDemo::FillUp() {
  engine::Node* bar = fill_.get();
  if (!bar || !bar->fill) co_return;
  if (engine::Node* s = sparkles_.get(); s && s->particles) s->particles->emitting = true;
  // A full bar starts again from zero, while a partly filled one carries on from where it is.
  const float start = bar->fill->amount >= 1 ? 0 : bar->fill->amount;
  const double duration = 0.8;
  for (double t = 0; t < duration; t += engine::Clock::Current().deltaTime()) {
    float k = static_cast<float>(t / duration);
    // Fast at first, then slowing: from 0.2, half the time gives 0.2 + 0.8 * 0.75 = 0.8, shown as
    // 80%.
    bar->fill->amount = start + (1 - start) * (1 - (1 - k) * (1 - k));
    if (engine::Node* p = percent_.get(); p && p->text)
      p->text->text = std::to_string(static_cast<int>(std::lround(bar->fill->amount * 100))) + "%";
    co_await engine::NextFrame();
  }
  // The loop stops before k reaches 1, so the end values are set here.
  bar->fill->amount = 1;
  if (engine::Node* p = percent_.get(); p && p->text) p->text->text = "100%";
  if (engine::Node* s = sparkles_.get(); s && s->particles) s->particles->emitting = false;
  SetStatus("Goal reached - the board arrives with the game scenes");
}

bool UIFrontendDemo::OnUIEvent(std::string_view name) {
  if (name == "OnPlay") {
    SetStatus("Filling up...");
    StartRoutine(FillUp());
    return true;
  }
  if (name == "OnTheme") {
    // Runs 1, 2, 3, then 1 again, which keeps theme_ - 1 within names.
    theme_ = theme_ % 3 + 1;
    ShowTheme();
    static const char* names[] = {"Classic ivory", "Jade", "Night"};
    SetStatus(std::string("Theme: ") + names[theme_ - 1]);
    return true;
  }
  if (name == "OnSound") {
    // A missing toggle reads as off and so mutes the sound.
    bool on = toggle_ && toggle_->toggle && toggle_->toggle->isOn;
    engine::Audio::Get().SetMasterMute(!on);
    SetStatus(on ? "Sound on" : "Sound off");
    return true;
  }
  if (name == "OnDaily" || name == "OnOptions" || name == "OnTrophy") {
    SetStatus("That screen comes with the game scenes");
    return true;
  }
  return false;
}

}  // namespace mahjong
