/*
 * Awake creates the label and starts the first interval; Update counts frames and, once the
 * interval has passed, shows their average rate and starts again.
 */
#include "game/board/ShowFPS.h"

#include <cstdio>

#include "engine/time/Clock.h"

void ShowFPS::Awake() {
  engine::Node* n = node()->AddChild("FPS");
  n->rect.anchorMin = n->rect.anchorMax = {0, 1};
  n->rect.pivot = {0, 1};
  n->rect.anchoredPosition = {0, -100, 0};
  n->rect.sizeDelta = {1000, 1000};
  n->text.emplace();
  n->text->fontSize = 35;
  n->text->color = engine::Color{0, 0, 0, 1};
  n->text->align = engine::TextAlign::UpperLeft;
  label_ = n;
  lastInterval_ = engine::Clock::Current().realtimeSinceStartup();
}

void ShowFPS::Update() {
  ++frames_;
  const double now = engine::Clock::Current().realtimeSinceStartup();
  if (now <= lastInterval_ + f_UpdateInterval) return;
  // Divides by the time that really passed, not the nominal interval: 33 frames in 0.55 s give
  // 60.00.
  f_Fps = static_cast<float>(frames_ / (now - lastInterval_));
  frames_ = 0;
  lastInterval_ = now;
  char text[32];
  std::snprintf(text, sizeof text, "FPS:%.2f", f_Fps);
  // Without a label or its text only the display is skipped; f_Fps is already updated.
  if (engine::Node* n = label_.get(); n && n->text) n->text->text = text;
}
