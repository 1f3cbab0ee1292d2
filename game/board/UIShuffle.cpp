#include "game/board/UIShuffle.h"

#include "game/audio/Speaker.h"
#include "game/board/UIControl.h"
#include "game/board/UIGame.h"

void UIShuffle::Yes() {
  if (Speaker* s = Speaker::Instance()) s->PlayBtnClickAudio();
  Close(true);
  if (UIControl* c = UIControl::gUIControl; c && c->uiGame) c->uiGame->ReDealMj();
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
