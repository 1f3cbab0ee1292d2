#include "game/board/UIShuffle.h"

#include "game/audio/Speaker.h"
#include "game/board/UIGame.h"
#include "game/shell/GameShell.h"

void UIShuffle::Yes() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  Close(true);
  if (GameShell* c = GameShell::Current(); c && c->uigame) c->uigame->ReDealMj();
}

void UIShuffle::No() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  Close(true);
}

bool UIShuffle::OnUIEvent(std::string_view name) {
  if (name == "Yes")
    Yes();
  else if (name == "No")
    No();
  else
    return false;
  return true;
}
