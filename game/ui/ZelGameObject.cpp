/*
 * Keeps the callback table and the messenger's registrations in step: each entry stores the id the
 * messenger returned, and that id later takes the registration back. OnDestroy and the destructor
 * both end in ClearListeners, whose second run finds an empty table and returns.
 */
#include "game/ui/ZelGameObject.h"

#include "engine/log/Log.h"
#include "engine/scene/Runtime.h"

namespace {
// Null when no Runtime exists, so callers can still change the table then.
engine::Messenger* GameMessenger() {
  engine::Runtime* rt = engine::Runtime::CurrentOrNull();
  return rt ? &rt->messenger() : nullptr;
}
}  // namespace

ZelGameObject::~ZelGameObject() {
  // A component that never woke is deleted without OnDestroy; its registrations must not outlive it.
  ClearListeners();
}

bool ZelGameObject::AddListener(const std::string& eventType, Callback handler) {
  if (delegateList.count(eventType)) {
    engine::Log::Error("ZelGameObject.AddListener: an entry named '" + eventType + "' already exists");
    return false;
  }
  Entry entry;
  entry.handler = std::move(handler);
  // Without a messenger the entry is stored with id 0, and removal then skips the messenger.
  if (engine::Messenger* m = GameMessenger()) entry.id = m->AddListener(eventType, entry.handler);
  delegateList.emplace(eventType, std::move(entry));
  return true;
}

void ZelGameObject::RemoveListener(const std::string& eventType) {
  auto it = delegateList.find(eventType);
  if (it == delegateList.end()) return;
  if (engine::Messenger* m = GameMessenger(); m && it->second.id) m->RemoveListener(eventType, it->second.id);
  delegateList.erase(it);
}

void ZelGameObject::ClearListeners() {
  if (delegateList.empty()) return;
  if (engine::Messenger* m = GameMessenger()) {
    for (auto& [name, entry] : delegateList) {
      if (entry.id) m->RemoveListener(name, entry.id);
    }
  }
  delegateList.clear();
}

void ZelGameObject::OnDestroy() {
  ClearListeners();
}
