#!/usr/bin/python3
"""The game's screens in headless Chromium at two phone sizes and a tablet size, in each of the three tile
themes: the home screen, a board, the score dialog after its win (played by touch) and the daily
calendar, each screenshot written to the output folder to be looked at. On every screen each button and
tile a player can tap lies inside the visible page (nothing cut off at any size), and the canvas is drawn
at the device's pixel ratio.

Usage: tests/web/screens_test.py [--web DIR] [--out DIR] [--all-wins]
DIR defaults to build/web; the screenshots go to build/web-shots/screens as SIZE-theme-N-SCREEN.png. The
score dialog stands over the emptied board, alike in every theme: it is won in the first theme of each
size only, unless --all-wins.
"""
import argparse
import os
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage as w  # noqa: E402

SIZES = {"phone": w.PHONE, "small-phone": w.SMALL_PHONE, "tablet": w.TABLET}
if os.environ.get("SCREENS_ONLY"):
    SIZES = {k: v for k, v in SIZES.items() if k == os.environ["SCREENS_ONLY"]}


def all_inside(d, what):
    """Every target a tap reaches that shows in the game's canvas (fitted into the page, letterboxed)
    lies whole inside it: nothing cut off. Targets wholly outside it are hidden by design (a panel slid
    away, the pages beside the one shown); the failing ones are named."""
    width, height = d.execute_script("return [window.innerWidth, window.innerHeight]")
    scale = min(width / 720, height / 1280)
    left, top = (width - 720 * scale) / 2, (height - 1280 * scale) / 2
    right, bottom = left + 720 * scale, top + 1280 * scale
    shown = [t for t in w.targets(d) if t.hit and not t.moving and
             t.x < right and t.x + t.w > left and t.y < bottom and t.y + t.h > top]
    # Rounded to whole points in the dump: a point of slack.
    out = [t for t in shown if t.x < left - 1 or t.y < top - 1 or t.x + t.w > right + 1 or t.y + t.h > bottom + 1]
    assert shown, f"{what}: nothing to tap on screen"
    assert not out, f"{what}: cut off at {width}x{height}: " + ", ".join(
        f"{t.path} at {t.x},{t.y} {t.w}x{t.h}" for t in out)


def canvas_pixels(d):
    return d.execute_script(
        "var c = document.getElementById('canvas'); var r = c.getBoundingClientRect();"
        "return [c.width, c.height, r.width, r.height, window.devicePixelRatio];")


def close_offers(d):
    """The day's gift and the daily's offer, when they come, are closed; then the home screen."""
    def home():
        if not w.settled(d, 0.6):
            return False
        for offer in (r"/UITipDailyLogin/.*BtnOk$", r"/UITipDailyNoPlay/.*BtnClose$"):
            t = w.find(d, offer)
            if t:
                w.tap_at(d, *t.centre)
                return False
        return w.find(d, r"/UIHome/BtnPlay$")
    w.wait_until(d, "the home screen", home, 90)


def tap_on_home(d, pattern):
    """Taps a home screen button, closing first any offer that comes over the home screen."""
    def tapped():
        close_offers(d)
        t = w.find(d, pattern)
        if not t or not w.settled(d, 0.6) or w.find(d, pattern).centre != t.centre:
            return False
        w.tap_at(d, *t.centre)
        return True
    w.wait_until(d, f"a tap on {pattern}", tapped, 90)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=os.path.join(w.ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(w.ROOT, "build", "web-shots", "screens"))
    parser.add_argument("--all-wins", action="store_true", help="the score dialog in every theme, not the first only")
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.web, "index.html")):
        print(f"screens_test: no web build in {args.web} (scripts/run --web makes it)", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    server = w.serve(args.web)
    try:
        for size, metrics in SIZES.items():
            profile = tempfile.mkdtemp(prefix="mahjong-chromium-")
            d = w.start_browser(profile, metrics)
            try:
                for theme in (1, 2, 3):
                    name = f"{size}-theme-{theme}"
                    d.get(w.page_url(server, w.TARGET_ARGS + [f"--theme={theme}", "--log-level=info"]))
                    w.wait_for_line(d, "startup: interactive")
                    close_offers(d)
                    pw, ph, cw, ch, ratio = canvas_pixels(d)
                    assert abs(pw - cw * ratio) <= 2 and abs(ph - ch * ratio) <= 2, \
                        f"{name}: the canvas is {pw}x{ph} pixels for {cw}x{ch} points at ratio {ratio}"
                    all_inside(d, f"{name} home")
                    w.shot(d, args.out, f"{name}-home.png")

                    tap_on_home(d, r"/UIHome/BtnDaily$")
                    w.wait_until(d, "the daily calendar",
                                 lambda: w.find(d, r"/UIDailyChallenge/.*/PlayBtn$") and w.settled(d))
                    all_inside(d, f"{name} calendar")
                    w.shot(d, args.out, f"{name}-calendar.png")
                    w.tap(d, r"/UIDailyChallenge/.*/BtnClose$")
                    close_offers(d)

                    # Level N in theme N: each win opens the next level.
                    tap_on_home(d, r"/UIHome/BtnPlay$")
                    w.tap(d, r"/Page0/Mode1$")
                    w.tap(d, rf"/Page0/Level{1 if theme > 1 and not args.all_wins else theme}$")
                    w.wait_for_board(d)
                    all_inside(d, f"{name} board")
                    w.shot(d, args.out, f"{name}-game.png")
                    # The score dialog stands over the emptied board, the same in every tile theme: won
                    # once per size unless all are asked for.
                    if theme > 1 and not args.all_wins:
                        continue
                    w.play_to_win(d)

                    def score():
                        rate = w.find(d, r"/UITipRate/.*(BtnClose|BtnLater|Close)$")
                        if rate:
                            w.tap_at(d, *rate.centre)
                        return w.find(d, r"/UITipScore/.*BtnRetry$") and w.settled(d, 0.8)
                    w.wait_until(d, "the score dialog", score, 60)
                    time.sleep(1.0)  # the win's confetti thins out: the dialog is what is looked at
                    all_inside(d, f"{name} score")
                    w.shot(d, args.out, f"{name}-score.png")
                errors = [line for line in w.game_log(d) if line.startswith("[error]")]
                assert not errors, f"{size}: the game logged errors:\n" + "\n".join(errors)
                print(f"screens_test: {size} ({metrics['width']}x{metrics['height']} at "
                      f"{metrics['pixelRatio']}): every screen inside the page in the three themes", flush=True)
            except Exception:
                w.shot(d, args.out, f"{size}-failure.png")
                raise
            finally:
                d.quit()
                shutil.rmtree(profile, ignore_errors=True)
    finally:
        server.shutdown()
    print("screens_test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
