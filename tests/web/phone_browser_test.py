#!/usr/bin/python3
"""The web build in headless Chromium as a phone (412 x 915 at pixel ratio 2.6, touch), played by touch:
sound starts with the first tap; a drag turns the level pages and a second finger is ignored; level 1 is
played to its win by tapping free pairs (the game's tap targets tell where they are drawn); the page is
reloaded at once after the win, and the win and its star are in the store and on the level list; a tab
out of sight pauses the app and its sound, and in sight again resumes both; the
browser's back button and Escape are the phone's back key; a tile theme chosen in the options is kept in
the store; the daily calendar opens, and is refitted when the phone is turned to landscape and back. Screenshots of each screen go to the output
folder, to be looked at.

Usage: tests/web/phone_browser_test.py [--web DIR] [--out DIR]
DIR defaults to build/web (made by `scripts/run --web`); the screenshots go to build/web-shots/phone.
Runs with Debian's python3-selenium, chromium and chromium-driver (scripts/setup --web).
"""
import argparse
import json
import os
import shutil
import sqlite3
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage as w  # noqa: E402


def stored_progress(driver, key):
    """The value of `key` in the player's store as the page's file system holds it now."""
    folder = tempfile.mkdtemp(prefix="mahjong-store-")
    try:
        for suffix in ("", "-wal"):
            data = w.read_file(driver, "/data/PlayerPrefs.sqlite3" + suffix)
            if data is not None:
                with open(os.path.join(folder, "store.sqlite3" + suffix), "wb") as f:
                    f.write(data)
        db = sqlite3.connect(os.path.join(folder, "store.sqlite3"))
        try:
            row = db.execute("select value from prefs where key = ?", (key,)).fetchone()
        finally:
            db.close()
        return row[0] if row else None
    finally:
        shutil.rmtree(folder, ignore_errors=True)


def level_state(driver, mode, level):
    text = stored_progress(driver, "NormalDataGameModeSaveName")
    if not text:
        return None
    for m in json.loads(text):
        if m.get("id") == mode:
            for lv in m.get("levels", []):
                if lv.get("id") == level:
                    return lv.get("levelState")
    return None


def stored_theme(driver):
    text = stored_progress(driver, "DataGameUserSave")
    return json.loads(text).get("Theme") if text else None


def game_log_has(d, line):
    return line in w.game_log(d)


def at_home(d):
    return w.find(d, r"/UIHome/BtnPlay$")


def back_to_home(d, use_browser_back):
    """Back key presses, one screen at a time, until the home screen; each press is the browser's back
    button or Escape."""
    def step():
        if at_home(d):
            return True
        w.settled(d)
        if use_browser_back:
            d.back()
        else:
            w.key(d, "Escape", 27)
        time.sleep(0.5)
        return at_home(d)
    w.wait_until(d, "home by the back key", step, 60)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=os.path.join(w.ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(w.ROOT, "build", "web-shots", "phone"))
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.web, "index.html")):
        print(f"phone_browser_test: no web build in {args.web} (scripts/run --web makes it)", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    server = w.serve(args.web)
    profile = tempfile.mkdtemp(prefix="mahjong-chromium-")
    d = w.start_browser(profile, w.PHONE)
    try:
        started = time.time()
        d.get(w.page_url(server, w.TARGET_ARGS + ["--log-level=debug"]))
        line = w.wait_for_line(d, "startup: interactive")
        print(f"home screen takes input after {time.time() - started:.1f} s: {line}")

        # A first run opens on the day's login gift. Sound runs after the first tap (a phone's browser
        # allows it only then; headless Chromium may allow it sooner, so only the state after is held to).
        before = w.audio_state(d)
        w.tap(d, r"/UITipDailyLogin/.*BtnOk$")
        after = w.wait_until(d, "sound running after the first tap", lambda: w.audio_state(d) == "running", 30)
        print(f"audio: {before} before the first tap, running after it")
        w.wait_until(d, "the home screen", lambda: at_home(d) and w.settled(d))
        w.shot(d, args.out, "home.png")

        # The tab out of sight (another tab in front): the app pauses and its sound stops; back in front,
        # both go on. What the hidden page saw is noted by the page itself (a hidden tab runs timers).
        d.execute_script("""
            window.hiddenSeen = null;
            document.addEventListener('visibilitychange', function () {
              if (!document.hidden) return;
              setTimeout(function () {
                window.hiddenSeen = { audio: Module.SDL2.audioContext.state,
                                      log: window.mahjongLog.slice(), hidden: document.hidden };
              }, 300);
            });""")
        game_tab = d.current_window_handle
        d.switch_to.new_window("tab")
        time.sleep(2.5)  # the hidden tab's timer (hidden tabs keep theirs to one a second)
        d.close()
        d.switch_to.window(game_tab)
        seen = d.execute_script("return window.hiddenSeen")
        assert seen and seen["hidden"], f"the game's tab never went out of sight: {seen}"
        assert seen["audio"] == "suspended", f"sound is {seen['audio']} in a hidden tab"
        assert "[debug] app paused" in seen["log"], "the app did not pause in a hidden tab"
        w.wait_until(d, "sound and the app back in sight", lambda: w.audio_state(d) == "running" and
                     game_log_has(d, "[debug] app resumed"), 30)
        print("hidden tab: the app paused and silent; in sight again: resumed, sound running")

        # The level list of the first mode. A drag to the left turns to the second page, one back returns.
        w.tap(d, r"/UIHome/BtnPlay$")
        w.tap(d, r"/Page0/Mode1$")
        w.wait_until(d, "the level list", lambda: w.find(d, r"/Page0/Level1$") and w.settled(d))
        width, height = d.execute_script("return [window.innerWidth, window.innerHeight]")
        row_y = w.find(d, r"/Page0/Level9$").centre[1]
        w.drag(d, (width * 0.8, row_y), (width * 0.1, row_y))
        w.wait_until(d, "the second level page after a drag",
                     lambda: (t := w.find(d, r"/Page1/Level21$")) and t.inside(d) and w.settled(d))
        w.shot(d, args.out, "levels-page2.png")
        w.drag(d, (width * 0.1, row_y), (width * 0.8, row_y))
        w.wait_until(d, "the first level page after a drag back",
                     lambda: (t := w.find(d, r"/Page0/Level1$")) and t.inside(d) and w.settled(d))

        # A second finger is ignored: held on empty space, a finger's tap on level 1 opens nothing.
        level1 = w.find(d, r"/Page0/Level1$").centre
        w.second_finger_tap(d, (width / 2, height - 40), level1)
        time.sleep(1.5)
        assert w.find(d, r"/Page0/Level1$") and not w.tiles(d), "a second finger's tap opened the level"

        w.tap(d, r"/Page0/Level1$")
        w.wait_for_board(d)
        w.shot(d, args.out, "game.png")
        started = time.time()
        pairs = w.play_to_win(d)
        print(f"level 1 won by touch: {pairs} pairs in {time.time() - started:.1f} s")

        def score():
            rate = w.find(d, r"/UITipRate/.*(BtnClose|BtnLater|Close)$")
            if rate:
                w.tap_at(d, *rate.centre)
            return w.find(d, r"/UITipScore/")
        w.wait_until(d, "the score dialog after the last pair", score, 60)
        w.wait_until(d, "the score dialog still", lambda: w.settled(d))
        w.shot(d, args.out, "score.png")
        assert level_state(d, 1, 1) == 2, "the win of level 1 is not in the page's store"

        # Reloaded at once: the win and its star are kept (IndexedDB), on file and on the level list.
        stored = w.indexeddb_files(d)
        print("stored in IndexedDB:", ", ".join(sorted(stored)))
        assert "/data/PlayerPrefs.sqlite3" in stored, stored
        d.refresh()
        w.wait_for_line(d, "startup: interactive")
        assert level_state(d, 1, 1) == 2, "the win of level 1 is lost after a reload"
        w.wait_until(d, "the home screen after the reload", lambda: w.settled(d, 1.0) and
                     (at_home(d) or w.find(d, r"/UITipDailyNoPlay/.*BtnClose$")))
        # A player back on a day with the daily unplayed is offered it first.
        if w.find(d, r"/UITipDailyNoPlay/.*BtnClose$"):
            w.tap(d, r"/UITipDailyNoPlay/.*BtnClose$")
            w.wait_until(d, "home after the daily's offer", lambda: at_home(d) and w.settled(d))
        assert not w.find(d, r"/UITipDailyLogin/"), "the collected gift is offered again after a reload"
        w.tap(d, r"/UIHome/BtnPlay$")
        w.tap(d, r"/Page0/Mode1$")
        w.wait_until(d, "the level list after the reload", lambda: w.find(d, r"/Page0/Level2$") and w.settled(d))
        w.shot(d, args.out, "levels-after-win.png")
        print("after the reload: level 1 finished (its star) in the store")

        # The browser's back button is the phone's back key, as Escape is; both lead home a screen a time.
        w.tap(d, r"/Page0/Level2$")
        w.wait_for_board(d)
        back_to_home(d, use_browser_back=True)
        assert d.current_url.startswith(w.page_url(server).split("?")[0]), "the back button left the page"
        print("browser back button: home, still on the page")
        w.tap(d, r"/UIHome/BtnPlay$")
        w.wait_until(d, "the mode list", lambda: w.find(d, r"/Page0/Mode1$") and w.settled(d))
        back_to_home(d, use_browser_back=False)
        print("Escape: home")

        # A tile theme chosen in the options is kept and draws the next board.
        before = stored_theme(d)
        assert before in (None, 1), f"the profile starts on theme {before}, not the first"
        w.tap(d, r"/UIHome/BtnOption$")
        w.tap(d, r"/UIOption/Panel/Theme2$")
        w.wait_until(d, "theme 2 in the store", lambda: stored_theme(d) == 2, 30)
        w.shot(d, args.out, "options-theme2.png")
        w.tap(d, r"/UIOption/Panel/BtnDone$")
        w.wait_until(d, "home after the options", lambda: at_home(d) and w.settled(d))

        # The daily calendar.
        w.tap(d, r"/UIHome/BtnDaily$")
        w.wait_until(d, "the daily calendar", lambda: w.find(d, r"/UIDailyChallenge/.*/PlayBtn$") and w.settled(d))
        w.shot(d, args.out, "calendar.png")

        # Turned to landscape and back: the canvas is refitted each time, sharp at the pixel ratio, the
        # calendar whole inside the page, and a tap still lands where the targets say.
        for turn, (cw, ch) in (("landscape", (w.PHONE["height"], w.PHONE["width"])),
                               ("portrait", (w.PHONE["width"], w.PHONE["height"]))):
            d.execute_cdp_cmd("Emulation.setDeviceMetricsOverride", {
                "width": cw, "height": ch, "deviceScaleFactor": w.PHONE["pixelRatio"], "mobile": True,
                "screenOrientation": {"type": turn + "Primary", "angle": 90 if turn == "landscape" else 0}})

            def refitted():
                pw, ph, iw, ih = d.execute_script(
                    "var c = document.getElementById('canvas');"
                    "return [c.width, c.height, window.innerWidth, window.innerHeight]")
                play = w.find(d, r"/UIDailyChallenge/.*/PlayBtn$")
                return (iw == cw and abs(pw - cw * w.PHONE["pixelRatio"]) <= 2 and
                        abs(ph - ch * w.PHONE["pixelRatio"]) <= 2 and play and play.inside(d) and w.settled(d))
            w.wait_until(d, f"the canvas refitted to {turn} {cw}x{ch}", refitted, 30)
            w.shot(d, args.out, f"calendar-{turn}.png")
        print("turned to landscape and back: refitted at the pixel ratio each time")
        w.tap(d, r"/UIDailyChallenge/.*/BtnClose$")
        w.wait_until(d, "home after the calendar, by a tap after the turns",
                     lambda: w.find(d, r"/UIHome/BtnPlay$") or w.find(d, r"/UITipDailyNoPlay/"), 30)

        errors = [line for line in w.game_log(d) if line.startswith("[error]")]
        assert not errors, "the game logged errors:\n" + "\n".join(errors)
    except Exception:
        w.shot(d, args.out, "failure.png")
        print("targets on screen at the failure:\n" + "\n".join(t.path for t in w.targets(d)), file=sys.stderr)
        raise
    finally:
        d.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    print("phone_browser_test: passed")
    return 0


if __name__ == "__main__":
    sys.exit(main())
