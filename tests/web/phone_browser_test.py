#!/usr/bin/python3
"""The web build in headless Chromium as a phone (412 x 915 at pixel ratio 2.6, touch): opens the page,
waits for the home screen to take input, checks that sound starts with the first tap, taps through the
day's gift, the modes and the level list into level 1, goes back with Escape, checks that the store is
in IndexedDB, reloads (the screenshot shows whether the collected gift stayed collected) and checks that
the game logged no error. Screenshots of each screen go to the output folder, to be looked at.

Usage: tests/web/phone_browser_test.py [--web DIR] [--out DIR]
DIR defaults to build/web (made by `scripts/run --web`); the screenshots go to build/web-shots.
Runs with Debian's python3-selenium, chromium and chromium-driver (scripts/setup --web).
"""
import argparse
import functools
import http.server
import os
import shutil
import sys
import tempfile
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PHONE = {"width": 412, "height": 915, "pixelRatio": 2.6, "touch": True}
CANVAS_W, CANVAS_H = 720, 1280


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    handler = functools.partial(QuietHandler, directory=folder)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def find_chromium():
    for name in ("chromium", "chromium-browser", "google-chrome"):
        path = shutil.which(name)
        if path:
            return path
    return os.environ.get("CHROMIUM", "/usr/bin/chromium")


def start_browser(profile):
    options = webdriver.ChromeOptions()
    options.binary_location = find_chromium()
    for flag in ("--headless", "--disable-gpu", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
                 "--autoplay-policy=user-gesture-required", f"--user-data-dir={profile}"):
        options.add_argument(flag)
    # Chromium does not start as root without this (it turns its sandbox off); users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("mobileEmulation", {"deviceMetrics": PHONE})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def game_log(driver):
    return driver.execute_script("return window.mahjongLog || []")


def wait_for_line(driver, text, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        lines = game_log(driver)
        if any(text in line for line in lines):
            return lines
        fatal = driver.execute_script(
            "var s = document.getElementById('status'); return s && s.dataset.fatal ? s.textContent : ''")
        if fatal:
            raise AssertionError("the page stopped: " + fatal)
        time.sleep(0.2)
    raise AssertionError(f"no '{text}' within {timeout} s; the game printed:\n" + "\n".join(game_log(driver)))


def audio_state(driver):
    """The state of SDL's audio context in the page, None when it has none."""
    return driver.execute_script(
        "return (typeof Module !== 'undefined' && Module.SDL2 && Module.SDL2.audioContext) ?"
        " Module.SDL2.audioContext.state : null")


def stored_files(driver):
    """The paths IDBFS keeps in the page's IndexedDB (the database is named after the mount point)."""
    return driver.execute_async_script("""
        var done = arguments[arguments.length - 1];
        var open = indexedDB.open('/data');
        open.onerror = function () { done([]); };
        open.onsuccess = function () {
          var db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) { done([]); return; }
          var keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
          keys.onsuccess = function () { done(keys.result.map(String)); };
          keys.onerror = function () { done([]); };
        };""")


def canvas_to_page(driver, x, y):
    """A point of the game's 720 x 1280 canvas (origin top-left) in the page's CSS pixels, through the
    same fit the game uses: the canvas scaled to the window and centred."""
    w, h = driver.execute_script("return [window.innerWidth, window.innerHeight]")
    scale = min(w / CANVAS_W, h / CANVAS_H)
    return (w - CANVAS_W * scale) / 2 + x * scale, (h - CANVAS_H * scale) / 2 + y * scale


def tap(driver, x, y):
    px, py = canvas_to_page(driver, x, y)
    point = [{"x": px, "y": py, "id": 1}]
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchStart", "touchPoints": point})
    time.sleep(0.08)
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": "touchEnd", "touchPoints": []})


def shot(driver, out, name):
    path = os.path.join(out, name)
    driver.save_screenshot(path)
    print("screenshot:", path)
    return path


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-shots"))
    parser.add_argument("--timeout", type=float, default=120)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.web, "index.html")):
        print(f"phone_browser_test: no web build in {args.web} (scripts/run --web makes it)", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    server = serve(args.web)
    url = f"http://127.0.0.1:{server.server_address[1]}/index.html"
    profile = tempfile.mkdtemp(prefix="mahjong-chromium-")
    driver = start_browser(profile)
    try:
        started = time.time()
        driver.get(url)
        lines = wait_for_line(driver, "startup: interactive", args.timeout)
        print(f"home screen takes input after {time.time() - started:.1f} s:",
              next(l for l in lines if "startup: interactive" in l))
        time.sleep(1.0)  # the home screen's entrance animation
        shot(driver, args.out, "daily-reward.png")
        # Sound plays after the first tap (a phone's browser allows it only then; headless Chromium may
        # allow it sooner, so only the state after the tap is held to).
        before = audio_state(driver)
        # A first run opens on the day's login gift: its Collect button.
        tap(driver, CANVAS_W / 2, 1053)
        time.sleep(2.0)
        after = audio_state(driver)
        print(f"audio: {before} before the first tap, {after} after it")
        assert after == "running", f"audio is {after} after a tap"
        shot(driver, args.out, "home.png")
        tap(driver, CANVAS_W / 2, 699)  # PLAY
        time.sleep(2.0)
        shot(driver, args.out, "modes.png")
        tap(driver, 196, 319)  # the first mode
        time.sleep(2.0)
        shot(driver, args.out, "levels.png")
        tap(driver, 105, 334)  # level 1
        time.sleep(3.0)
        shot(driver, args.out, "game.png")
        # Escape is the phone's back key: it leaves the level for the level list.
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "rawKeyDown", "key": "Escape",
                                                          "code": "Escape", "windowsVirtualKeyCode": 27})
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": "keyUp", "key": "Escape", "code": "Escape",
                                                          "windowsVirtualKeyCode": 27})
        time.sleep(2.0)
        shot(driver, args.out, "after-back.png")
        # The store is on IndexedDB: its files are there, and a reload opens on the home screen without
        # the day's gift again (it was collected).
        stored = stored_files(driver)
        print("stored in IndexedDB:", ", ".join(sorted(stored)))
        assert any(name.startswith("/data/") and name != "/data" for name in stored), stored
        driver.refresh()
        wait_for_line(driver, "startup: interactive", args.timeout)
        time.sleep(1.5)
        shot(driver, args.out, "reloaded-home.png")
        errors = [line for line in game_log(driver) if line.startswith("[error]")]
        assert not errors, "the game logged errors:\n" + "\n".join(errors)
        print("\n".join(game_log(driver)[-15:]))
    finally:
        driver.quit()
        server.shutdown()
        shutil.rmtree(profile, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
