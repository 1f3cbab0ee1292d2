"""What the browser tests share: the web build served on loopback, Debian's headless Chromium as a phone
or tablet (Selenium, touch emulation), taps and drags by touch through the DevTools protocol, and the
game's tap targets read from the page (the game writes them with --dump-targets into the page's memory).

Every wait is for a condition with a generous limit, never a fixed sleep that must be long enough.
"""
import base64
import functools
import http.server
import os
import re
import shutil
import threading
import time

from selenium import webdriver
from selenium.webdriver.chrome.service import Service

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TARGETS = "/tmp/targets.txt"
# The game's tap targets in the page and the stored progress, as the tests ask for them.
TARGET_ARGS = ["--seed=5", "--dump-targets=" + TARGETS]

# The sizes the screens are looked at in: two phones and a tablet, CSS pixels at their pixel ratio.
PHONE = {"width": 412, "height": 915, "pixelRatio": 2.6, "touch": True}
SMALL_PHONE = {"width": 360, "height": 640, "pixelRatio": 3.0, "touch": True}
TABLET = {"width": 800, "height": 1280, "pixelRatio": 2.0, "touch": True}


class QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map, ".wasm": "application/wasm"}

    def log_message(self, *args):
        pass


def serve(folder):
    """Serves `folder` on a free loopback port on a thread; shut it down with .shutdown()."""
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


def start_browser(profile, metrics=PHONE, extra_flags=()):
    options = webdriver.ChromeOptions()
    options.binary_location = find_chromium()
    for flag in ("--headless=new", "--no-first-run", "--disable-background-networking",
                 "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
                 "--autoplay-policy=user-gesture-required", f"--user-data-dir={profile}", *extra_flags):
        options.add_argument(flag)
    # Chromium does not start as root without this (it turns its sandbox off); users are not root.
    if hasattr(os, "geteuid") and os.geteuid() == 0:
        options.add_argument("--no-sandbox")
    options.add_experimental_option("mobileEmulation", {"deviceMetrics": metrics})
    service = Service(shutil.which("chromedriver") or "/usr/bin/chromedriver")
    return webdriver.Chrome(service=service, options=options)


def page_url(server, args=()):
    query = "&".join("arg=" + a for a in args)
    return f"http://127.0.0.1:{server.server_address[1]}/index.html" + ("?" + query if query else "")


def game_log(driver):
    return driver.execute_script("return window.mahjongLog || []")


def fatal(driver):
    return driver.execute_script(
        "var s = document.getElementById('status'); return s && s.dataset.fatal ? s.textContent : ''")


def wait_until(driver, what, condition, timeout=60):
    """Polls `condition()` until it gives something true; fails naming `what` after `timeout` s."""
    deadline = time.time() + timeout
    while True:
        value = condition()
        if value:
            return value
        stopped = fatal(driver)
        if stopped:
            raise AssertionError("the page stopped: " + stopped)
        if time.time() > deadline:
            raise AssertionError(f"{what}: not within {timeout} s; the game's last lines:\n" +
                                 "\n".join(game_log(driver)[-20:]))
        time.sleep(0.1)


def wait_for_line(driver, text, timeout=120):
    return wait_until(driver, f"the line '{text}'",
                      lambda: next((l for l in game_log(driver) if text in l), None), timeout)


def read_file(driver, path):
    """A file of the page's file system as bytes, None when it is not there."""
    data = driver.execute_script("""
        try { var b = Module.FS.readFile(arguments[0]); } catch (e) { return null; }
        var s = ''; for (var i = 0; i < b.length; i += 8192) s += String.fromCharCode.apply(null, b.subarray(i, i + 8192));
        return btoa(s);""", path)
    return None if data is None else base64.b64decode(data)


class Target:
    def __init__(self, line):
        parts = line.split("\t")
        self.path = parts[0]
        self.x, self.y, self.w, self.h = (int(v) for v in parts[1:5])
        self.hit = parts[5] == "hit=1"
        self.describe = parts[6] if len(parts) > 6 else ""
        fields = dict(re.findall(r"(\w+)=(\d+)", self.describe))
        self.suit = fields.get("suit")
        self.free = fields.get("free") == "1"
        self.moving = fields.get("moving") == "1"

    @property
    def centre(self):
        return self.x + self.w // 2, self.y + self.h // 2

    def inside(self, driver):
        w, h = driver.execute_script("return [window.innerWidth, window.innerHeight]")
        return self.x >= 0 and self.y >= 0 and self.x + self.w <= w and self.y + self.h <= h


def targets(driver):
    data = read_file(driver, TARGETS)
    if not data:
        return []
    return [Target(line) for line in data.decode().splitlines() if line.strip()]


def find(driver, pattern, reachable=True):
    """The first target whose path matches `pattern` (and that a tap at its centre reaches)."""
    rx = re.compile(pattern)
    for t in targets(driver):
        if rx.search(t.path) and (t.hit or not reachable):
            return t
    return None


def tiles(driver):
    return [t for t in targets(driver) if t.describe.startswith("tile") and not t.moving]


def settled(driver, pause=0.4):
    """The targets stay the same for a while: the screen has come to rest."""
    a = read_file(driver, TARGETS)
    time.sleep(pause)
    return a is not None and a == read_file(driver, TARGETS)


def _touch(driver, kind, points):
    driver.execute_cdp_cmd("Input.dispatchTouchEvent", {"type": kind, "touchPoints": points})


def tap_at(driver, x, y):
    _touch(driver, "touchStart", [{"x": x, "y": y, "id": 1}])
    time.sleep(0.05)
    _touch(driver, "touchEnd", [])


def tap(driver, pattern, timeout=60):
    """Taps the centre of the target matching `pattern` once it is on screen and stands still."""
    def still():
        a = find(driver, pattern)
        if not a:
            return None
        time.sleep(0.3)
        b = find(driver, pattern)
        return b if b and a.centre == b.centre else None
    t = wait_until(driver, f"a still target matching '{pattern}'", still, timeout)
    tap_at(driver, *t.centre)
    return t


def drag(driver, start, end, steps=12, seconds=0.4):
    """One finger pressed at `start`, moved in steps to `end` and lifted there."""
    (x0, y0), (x1, y1) = start, end
    _touch(driver, "touchStart", [{"x": x0, "y": y0, "id": 1}])
    for i in range(1, steps + 1):
        time.sleep(seconds / steps)
        _touch(driver, "touchMove", [{"x": x0 + (x1 - x0) * i / steps, "y": y0 + (y1 - y0) * i / steps, "id": 1}])
    _touch(driver, "touchEnd", [])


def second_finger_tap(driver, first, second):
    """A finger held at `first` while a second one taps `second`; then the first is lifted."""
    p1 = {"x": first[0], "y": first[1], "id": 1}
    _touch(driver, "touchStart", [p1])
    time.sleep(0.05)
    _touch(driver, "touchStart", [p1, {"x": second[0], "y": second[1], "id": 2}])
    time.sleep(0.05)
    _touch(driver, "touchEnd", [p1])
    time.sleep(0.05)
    _touch(driver, "touchEnd", [])


def key(driver, name, code):
    for kind in ("rawKeyDown", "keyUp"):
        driver.execute_cdp_cmd("Input.dispatchKeyEvent", {"type": kind, "key": name, "code": name,
                                                          "windowsVirtualKeyCode": code})


def shot(driver, out, name):
    path = os.path.join(out, name)
    driver.save_screenshot(path)
    print("screenshot:", path, flush=True)
    return path


def audio_state(driver):
    """The state of SDL's audio context in the page, None when it has none."""
    return driver.execute_script(
        "return (typeof Module !== 'undefined' && Module.SDL2 && Module.SDL2.audioContext) ?"
        " Module.SDL2.audioContext.state : null")


def wait_for_board(driver):
    """The board dealt and moved in: every tile inside the page, the screen at rest."""
    wait_until(driver, "the board dealt and still",
               lambda: tiles(driver) and all(t.inside(driver) for t in tiles(driver)) and settled(driver))


def play_to_win(driver, timeout=240, max_pairs=None):
    """Taps free pairs of equal faces until the board is empty (or `max_pairs` are taken); returns the
    pairs taken."""
    wait_for_board(driver)
    pairs = 0
    deadline = time.time() + timeout
    while True:
        # The last pair's flight is over before the next taps (a flying tile drawn over one takes its tap).
        wait_until(driver, "the last pair put away",
                   lambda: not any(t.moving for t in targets(driver)) and settled(driver, 0.2), 30)
        board = tiles(driver)
        if not board or find(driver, "/UITipScore/") or pairs == max_pairs:
            return pairs
        assert time.time() < deadline, f"the level was not won within {timeout} s"
        first = {}
        pair = None
        for t in board:
            if not (t.free and t.hit):
                continue
            if t.suit in first:
                pair = (first[t.suit], t)
                break
            first[t.suit] = t
        assert pair, f"no free pair among {len(board)} tiles"
        before = len(board)
        tap_at(driver, *pair[0].centre)
        time.sleep(0.15)
        tap_at(driver, *pair[1].centre)
        try:
            wait_until(driver, f"pair {pairs + 1} taken",
                       lambda: len(tiles(driver)) <= before - 2 or find(driver, "/UITipScore/"), 30)
        except AssertionError:
            print(f"tapped {pair[0].centre} and {pair[1].centre}; on screen:\n" +
                  "\n".join(f"{t.path} {t.x},{t.y} {t.w}x{t.h} hit={t.hit} {t.describe}" for t in targets(driver)))
            raise
        pairs += 1


def indexeddb_files(driver):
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
