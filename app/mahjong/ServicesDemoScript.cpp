#include <sstream>

#include "app/mahjong/Scenes.h"

namespace mahjong {
namespace {

// Taps the dealt pairs long enough to clear one of the small first levels, then takes the score's Next.
void PlayToTheWin(std::ostringstream& s) {
  // Forty rounds of 0.3 s allow 12 s of waiting and at most 40 pairs. The optional argument turns
  // the rounds left over after the last pair into no-ops instead of failures.
  for (int i = 0; i < 40; ++i) s << "call tap-pair optional\nwait 0.3\n";
}

// Expects the score to be within reach, so ads or prompts raised by the win must be closed before
// these steps are added.
void NextLevel(std::ostringstream& s) {
  s << "wait 3\n"
       "expect-visible Canvas/UITipScore/Panel/BtnNext\n"
       "click Canvas/UITipScore/Panel/BtnNext\n"
       "wait 3\n";
}

}  // namespace

std::string ServicesDemoScript() {
  std::ostringstream s;
  s << R"(# A first run against the maker's services and the simulated ad networks, showing every ad a player
# meets: the consent dialog after the gate, banners on home and in the game, the promotion and a network
# interstitial, the video for hints and the hint it pays, the resume ad, the daily past-day video, the
# rate prompt and the promotion quit dialog. The levels are won by tapping their dealt pairs; the test
# ads stay up until the demo closes them, so each can be photographed.
call ads-self-closing off
# The simulated networks fill and pay every time, so the run shows each flow whatever the draws.
call ads-steady
# The networks' interstitials arrive late, after our own promotion has had the third win.
call interstitial-fill-after 80
say demo: 1/11 the loading scene, the day's login gift, then the server's consent dialog after it
wait 5
expect-visible Canvas/UITipDailyLogin/Panel/BtnOk
click Canvas/UITipDailyLogin/Panel/BtnOk
wait 3
# The server's answers must let the ads come (or the run stops here saying what it needs); only a gate
# that asks for consent shows the dialog, and the next three steps are its picture and tap.
call services-demo-start 3
expect-visible AdCanvas/UIGDPRConfirmDialog/Panel/BtnAgree
shot 01-consent.png
click AdCanvas/UIGDPRConfirmDialog/Panel/BtnAgree
say demo: 2/11 the home screen with a banner
wait 3
expect-visible Canvas/UIHome/BtnPlay
shot 02-home-banner.png
click Canvas/UIHome/BtnPlay
wait 1
click Canvas/UIMenu/View/Row/Page0/Mode1
wait 1
click Canvas/UILevel/View/Row/Page0/Level1
say demo: 3/11 level 1 with a banner below the board
wait 2
expect-visible Canvas/UIGame/BottomBar/BtnHint
shot 03-game-banner.png
)";
  for (int level = 1; level <= 6; ++level) {
    PlayToTheWin(s);
    if (level == 3) {
      s << R"(say demo: 4/11 the third win: our own promotion as the interstitial
wait 2
expect-visible AdCanvas/UIAdsWindow
shot 04-promotion-interstitial.png
click AdCanvas/UIAdsWindow/BtnClose
say demo: 5/11 the rate prompt
wait 2
expect-visible Canvas/UITipRate/Panel/Stars/Star3
shot 05-rate-prompt.png
click Canvas/UITipRate/Panel/Stars/Star3
)";
    }
    if (level == 6) {
      s << R"(say demo: 6/11 the sixth win: a network's interstitial behind the loading overlay
wait 2
call expect-ad-shown
shot 06-interstitial.png
close-ad
)";
    }
    NextLevel(s);
  }
  // The stock of hints first, then the empty hint button.
  for (int i = 0; i < 7; ++i) s << "click Canvas/UIGame/BottomBar/BtnHint\nwait 0.6\n";
  s << R"(say demo: 7/11 out of hints: the hint button's video
expect-visible Canvas/UIGame/BottomBar/BtnHint/Plus
click Canvas/UIGame/BottomBar/BtnHint
wait 1
click Canvas/UITipVideoAddHints/Panel/BtnWatch
wait 2
call expect-ad-shown
shot 07-hint-video.png
wait 15
close-ad
wait 2
click Canvas/UITipGetGift/Panel/BtnOK
wait 1
expect-text Canvas/UIGame/BottomBar/BtnHint/Badge/Count 1
click Canvas/UIGame/BottomBar/BtnHint
wait 0.5
say demo: 8/11 the hint the video paid for
shot 08-hint.png
say demo: 9/11 eleven minutes away from the game: the resume ad
call pause
call advance-clock 660
wait 0.5
call resume
wait 3
call expect-ad-shown
shot 09-resume-ad.png
close-ad
wait 2
click Canvas/UIGame/TopPanel/BtnQuit
wait 1
click Canvas/UITipQuit/Panel/BtnQuit
wait 2
back
wait 1
back
wait 1.5
# Home again: the invitation to today's puzzle first.
click Canvas/UITipDailyNoPlay/Panel/BtnClose
wait 1
click Canvas/UIHome/BtnDaily
wait 1.5
click Canvas/UIDailyChallenge/Content/Prev/BtnPrevious
wait 1
say demo: 10/11 a past day of the daily calendar: its video
click Canvas/UIDailyChallenge/Content/DayPanel/PlayBtn
wait 2
call expect-ad-shown
shot 10-daily-video.png
wait 15
close-ad
wait 3
expect-visible Canvas/UIGame/BottomBar/BtnHint
click Canvas/UIGame/TopPanel/BtnQuit
wait 1
click Canvas/UITipQuit/Panel/BtnQuit
wait 2
# The daily game ends where it began, on the calendar; closing it goes home.
click Canvas/UIDailyChallenge/Content/BtnClose
wait 1.5
say demo: 11/11 the home screen's back key: the promotion quit dialog
back
wait 1.5
expect-visible AdCanvas/UIAdQuit/Panel/BtnMore
shot 11-promotion-quit.png
click AdCanvas/UIAdQuit/Panel/BtnMore
wait 1
expect-hidden AdCanvas/UIAdQuit
quit
)";
  return s.str();
}

}  // namespace mahjong
