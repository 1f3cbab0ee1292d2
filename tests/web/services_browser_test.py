#!/usr/bin/python3
"""The maker's services in the browser build, in headless Chromium as a phone (412 x 915 at pixel ratio
2.6, touch), against the real mahjong-services serving the page and the data from one loopback origin:

1. the web client's table of cases (tests/web/net/web-client-cases.txt, the one the desktop's client
   answers in engine_tests) run by the browser's client on its check page;
2. the ads demo played in the page (index.html?services&demo&shots=hold): every ad flow, the page taking a
   screenshot at each of the demo's shots while the demo holds;
3. a reload: the promotion's pictures come from the browser's storage (no second download), and the
   retention notification's pending record is kept there; what fell due while the page was closed is
   dropped at the next start.

Usage: tests/web/services_browser_test.py [--web DIR] [--out DIR] [--native DIR] [--web-build DIR]
--web: the web build (build/web, from `scripts/run --web`); --native: the native release build with
mahjong-services and the generated assets (build/release); --web-build: the emscripten build folder, whose
check page is built here when missing (build/web-build). Screenshots go to build/web-services-shots.
"""
import argparse
import glob
import hashlib
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import webpage as w  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CASES = os.path.join(ROOT, "tests", "web", "net", "web-client-cases.txt")
CHECK = "mahjong-web-client-check"
SHOTS = ["01-consent.png", "02-home-banner.png", "03-game-banner.png", "04-promotion-interstitial.png",
         "05-rate-prompt.png", "06-interstitial.png", "07-hint-video.png", "08-hint.png", "09-resume-ad.png",
         "10-daily-video.png", "11-promotion-quit.png"]


class Services:
    """mahjong-services on a free loopback port, serving `data` (and the generated pictures)."""

    def __init__(self, program, data, args):
        self.log = os.path.join(data, "..", os.path.basename(data) + "-requests.log")
        self.out = tempfile.TemporaryFile()
        self.process = subprocess.Popen([program, "--data", data, "--log", self.log] + args,
                                        stdout=subprocess.PIPE, stderr=self.out, text=True)
        line = self.process.stdout.readline()
        match = re.match(r"listening (http://127\.0\.0\.1:\d+)", line)
        if not match:
            self.stop()
            self.out.seek(0)
            raise AssertionError("mahjong-services did not start: " + line + self.out.read().decode())
        self.url = match.group(1)

    def requests(self):
        with open(self.log) as f:
            return f.read().splitlines()

    def stop(self):
        if self.process.poll() is None:
            self.process.terminate()
            self.process.wait(10)


def read_cases():
    cases = []
    for line in open(CASES):
        line = line.strip()
        if not line or line.startswith("#"):
            continue
        fields = [f.strip() for f in line.split("|")]
        cases.append({"name": fields[0], "target": fields[1], "mode": fields[2]})
    return cases


def log_of(driver, name):
    return driver.execute_script(f"return window.{name} || []")


def wait_for(driver, name, pattern, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        lines = log_of(driver, name)
        found = [line for line in lines if re.search(pattern, line)]
        if found:
            return lines, found
        time.sleep(0.2)
    raise AssertionError(f"no line matching '{pattern}' within {timeout} s; the page printed:\n" +
                         "\n".join(log_of(driver, name)[-60:]))


def ensure_check_page(web_build):
    page = os.path.join(web_build, "tests", "web", CHECK + ".html")
    if os.path.isfile(page):
        return os.path.dirname(page)
    deps = os.environ.get("MAHJONG_WEB_DEPS_DIR", os.path.join(ROOT, "build", "web-deps"))
    env_file = os.path.join(deps, "emscripten.env")
    subprocess.run(["bash", "-c", f'source "{env_file}" && cmake --build "{web_build}" --target {CHECK}'],
                   check=True)
    return os.path.dirname(page)


def web_client_cases(driver, program, work, web_build):
    """The table of cases through the browser's client."""
    data = os.path.join(work, "cases")
    shutil.copytree(os.path.join(ROOT, "resources", "Services"), data)
    for f in glob.glob(os.path.join(ensure_check_page(web_build), CHECK + ".*")):
        shutil.copy(f, data)
    args = []
    cases = read_cases()
    for case in cases:
        if case["mode"] != "-":
            args += ["--fail", f"{case['target']}={case['mode']}"]
    server = Services(program, data, args)
    try:
        driver.get(f"{server.url}/{CHECK}.html")
        lines, last = wait_for(driver, "checkLog", r"^web client cases:", 120)
        print("\n".join(line for line in lines if line.startswith("case ")))
        print(last[0])
        results = [line for line in lines if line.startswith("case ")]
        assert len(results) == len(cases), f"{len(results)} results for {len(cases)} cases"
        failed = [line for line in results if "FAILED" in line]
        assert not failed, "the browser's client failed cases:\n" + "\n".join(failed)
    finally:
        server.stop()


def demo_data(work, web):
    """The sample data as `scripts/run --web --services` serves it for the demo, with the web build."""
    data = os.path.join(work, "site")
    shutil.copytree(os.path.join(ROOT, "resources", "Services"), data)
    settings = os.path.join(data, "remote-settings", "com.mirelo.mahjong.json")
    text = open(settings).read().replace("ad_after_rate=1", "ad_after_rate=0")
    text = re.sub(r'"full_opts": "[^"]*"', '"full_opts": "admob_f=400;fb_f=300;orv_f=200;own_f=1"', text)
    open(settings, "w").write(text)
    for name in os.listdir(web):
        shutil.copy(os.path.join(web, name), data)
    return data


def ads_demo(driver, server, out, timeout):
    """The ads demo in the page, a screenshot at each of its shots."""
    driver.get(f"{server.url}/index.html?services&demo&shots=hold")
    taken = []
    deadline = time.time() + timeout
    while time.time() < deadline:
        ended = driver.execute_script("return typeof Module !== 'undefined' && 'mahjongExitCode' in Module")
        held = driver.execute_script("return (typeof Module !== 'undefined' && Module.mahjongShotHeld) || ''")
        if held:
            time.sleep(0.6)  # two frames and more: the screen the shot names is drawn and shown
            path = os.path.join(out, held)
            driver.save_screenshot(path)
            print("screenshot:", path, flush=True)
            taken.append(held)
            driver.execute_script("Module.mahjongShotHeld = '';")
            continue
        fatal = driver.execute_script(
            "var s = document.getElementById('status'); return s && s.dataset.fatal ? s.textContent : ''")
        if fatal:
            raise AssertionError("the page stopped: " + fatal)
        if ended:
            break
        time.sleep(0.1)
    lines = log_of(driver, "mahjongLog")
    said = [line for line in lines if line.startswith("demo: ")]
    print("\n".join(said))
    code = driver.execute_script("return typeof Module !== 'undefined' ? Module.mahjongExitCode : null")
    assert code == 0, f"the demo ended with {code}; the page printed:\n" + "\n".join(lines[-60:])
    assert taken == SHOTS, f"shots taken: {taken}"
    return lines


def stored_file(driver, path):
    """The text of one file IDBFS keeps in the page's IndexedDB; None when it is not there."""
    return driver.execute_async_script("""
        var path = arguments[0], done = arguments[arguments.length - 1];
        var open = indexedDB.open('/data');
        open.onerror = function () { done(null); };
        open.onsuccess = function () {
          var db = open.result;
          if (!db.objectStoreNames.contains('FILE_DATA')) { done(null); return; }
          var get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get(path);
          get.onsuccess = function () {
            var entry = get.result;
            done(entry && entry.contents ? new TextDecoder().decode(entry.contents) : null);
          };
          get.onerror = function () { done(null); };
        };""", path)


def catalogue_pictures(data):
    catalogue = json.load(open(os.path.join(data, "selfad", "catalogue.json")))
    names = ["icon/" + entry.split(",")[0] for entry in catalogue["icon"]]
    for app in catalogue["app"]:
        names += ["pic/" + entry.split(",")[0] for entry in app["portrait_pic"]]
    return names


def until(what, check, timeout):
    deadline = time.time() + timeout
    while time.time() < deadline:
        value = check()
        if value:
            return value
        time.sleep(0.25)
    raise AssertionError(f"{what}: not within {timeout} s")


def kept_in_storage(driver, program, assets, work, web):
    """The promotion's cache and the retention notification's record in the browser's storage."""
    data = os.path.join(work, "kept")
    shutil.copytree(os.path.join(ROOT, "resources", "Services"), data)
    for name in os.listdir(web):
        shutil.copy(os.path.join(web, name), data)
    server = Services(program, data, ["--assets", assets, "--gate", "miss"])
    try:
        pictures = catalogue_pictures(data)

        def downloaded():
            return [line for line in server.requests() if re.search(r" GET /selfad/(icon|pic)/\S+ 200 ", line)]

        game = driver.current_window_handle
        driver.get(f"{server.url}/index.html?services&log=info&now=2027-03-05T09:00")
        wait_for(driver, "mahjongLog", "startup: interactive", 120)
        until("every promotion picture downloaded", lambda: len(downloaded()) >= len(pictures), 120)
        got = sorted(set(re.search(r"/selfad/(\S+) 200", line).group(1) for line in downloaded()))
        assert got == sorted(pictures), f"downloaded {got}, the catalogue names {sorted(pictures)}"
        cache = ["/data/" + hashlib.md5(f"{server.url}/selfad/{name}".encode()).hexdigest() for name in pictures]
        until("the pictures' cache files in IndexedDB", lambda: set(cache) <= set(w.indexeddb_files(driver)), 30)
        print(f"{len(pictures)} promotion pictures downloaded and kept in IndexedDB")

        # Another tab in front: the game's tab is hidden, the app pauses and the invitation is scheduled;
        # its record reaches the browser's storage.
        driver.switch_to.new_window("tab")
        driver.get(f"{server.url}/selfad/catalogue.json")

        def pending():
            text = stored_file(driver, "/data/notifications.json")
            return json.loads(text)["pending"] if text else []

        scheduled = until("the invitation's record in IndexedDB", lambda: [n for n in pending() if n["id"] == 10001], 30)
        print("pending in IndexedDB while the tab is hidden:", json.dumps(scheduled))
        # The page closed while hidden (closing it through the driver would show it first).
        targets = driver.execute_cdp_cmd("Target.getTargets", {})["targetInfos"]
        for target in targets:
            if target["type"] == "page" and "index.html" in target["url"]:
                driver.execute_cdp_cmd("Target.closeTarget", {"targetId": target["targetId"]})
        until("the game's tab closed", lambda: game not in driver.window_handles, 10)
        before = len(downloaded())

        # Two days later the page opens again: the invitation fell due while it was closed and is dropped;
        # the pictures come from the browser's storage.
        driver.get(f"{server.url}/index.html?services&log=info&now=2027-03-07T09:00")
        lines, dropped = wait_for(driver, "mahjongLog", r"\[notify\] dropped 1 notification\(s\) that fell due", 60)
        print(dropped[0])
        until("the dropped record gone from IndexedDB", lambda: stored_file(driver, "/data/notifications.json") and not pending(), 30)
        time.sleep(5)  # the catalogue is read again: it finds each picture in its cache
        assert len(downloaded()) == before, "pictures downloaded again after the reload:\n" + "\n".join(downloaded()[before:])
        print("after the reload: no picture downloaded again, no notification pending")
        errors = [line for line in log_of(driver, "mahjongLog") if line.startswith("[error]")]
        assert not errors, "the game logged errors:\n" + "\n".join(errors)
    finally:
        server.stop()


def cdn_fallback(driver, program, assets, work, web):
    """Without the remote-settings service the page reads the CDN's file; a CDN that fails too is
    asked again after a back-off that doubles, as on the desktop."""
    data = os.path.join(work, "cdn")
    shutil.copytree(os.path.join(ROOT, "resources", "Services"), data)
    for name in os.listdir(web):
        shutil.copy(os.path.join(web, name), data)
    settings = "/remote-settings/com.mirelo.mahjong.json"
    cdn = "/vantor/orvex_remote_config/com.mirelo.mahjong.csv"
    for failing in ([settings], [settings, cdn]):
        args = ["--assets", assets, "--gate", "miss"]
        for path in failing:
            args += ["--fail", f"{path}=500"]
        server = Services(program, data, args)
        try:
            driver.get(f"{server.url}/index.html?services&log=info")
            if cdn not in failing:
                _, loaded = wait_for(driver, "mahjongLog", r"FetchFromCDN loaded \d+ rows", 60)
                print("settings failing:", loaded[0])
                continue
            _, first = wait_for(driver, "mahjongLog", r"FetchFromCDN failed \(.*\), next try in 2 s", 60)
            _, second = wait_for(driver, "mahjongLog", r"FetchFromCDN failed \(.*\), next try in 4 s", 60)
            print("settings and CDN failing:", first[0], "/", second[0])
            asked = [line for line in server.requests() if f" GET {cdn} " in line]
            assert len(asked) >= 8, f"the CDN file was asked {len(asked)} times (4 tries in each of 2 rounds)"
        finally:
            server.stop()


STARTED = time.time()


def section(title):
    """A line per part of the test, with the seconds since the test began."""
    print(f"== {title} ({time.time() - STARTED:.0f} s)", flush=True)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--web", default=os.path.join(ROOT, "build", "web"))
    parser.add_argument("--out", default=os.path.join(ROOT, "build", "web-services-shots"))
    parser.add_argument("--native", default=os.path.join(ROOT, "build", "release"))
    parser.add_argument("--web-build", default=os.path.join(ROOT, "build", "web-build"))
    parser.add_argument("--timeout", type=float, default=900)
    args = parser.parse_args()
    if not os.path.isfile(os.path.join(args.web, "index.html")):
        print(f"services_browser_test: no web build in {args.web} (scripts/run --web makes it)", file=sys.stderr)
        return 2
    program = os.path.join(args.native, "tools", "mahjong-services")
    assets = os.path.join(args.native, "assets")
    if not os.path.isfile(program) and os.path.isfile(os.path.join(args.native, "build.ninja")):
        # The web build makes only the native assets there; the server is one small program more.
        subprocess.run(["cmake", "--build", args.native, "--target", "mahjong-services"], check=True)
    if not os.path.isfile(program) or not os.path.isfile(os.path.join(assets, "manifest.txt")):
        print(f"services_browser_test: no mahjong-services or assets in {args.native}", file=sys.stderr)
        return 2
    os.makedirs(args.out, exist_ok=True)
    for old in glob.glob(os.path.join(args.out, "*.png")):
        os.remove(old)
    work = tempfile.mkdtemp(prefix="mahjong-web-services-")
    profile = os.path.join(work, "chromium")
    driver = w.start_browser(profile, w.PHONE)
    server = None
    try:
        section("the web client's cases in the browser")
        web_client_cases(driver, program, work, args.web_build)

        section("the ads demo in the browser")
        server = Services(program, demo_data(work, args.web), ["--assets", assets, "--gate", "teu"])
        ads_demo(driver, server, args.out, args.timeout)
        asked = server.requests()
        for path in ("/watch/cat.php", "/remote-settings/com.mirelo.mahjong.json", "/selfad/catalogue.json"):
            assert any(f" GET {path}" in line for line in asked), f"{path} was not asked:\n" + "\n".join(asked)
        pictures = [line for line in asked if re.search(r" GET /selfad/(icon|pic)/\S+\.png 200 ", line)]
        print(f"{len(pictures)} promotion pictures downloaded")
        assert pictures, "no promotion picture was downloaded"
        server.stop()
        server = None

        section("kept in the browser's storage across a reload")
        kept_in_storage(driver, program, assets, work, args.web)

        section("the CDN fallback and its back-off in the browser")
        cdn_fallback(driver, program, assets, work, args.web)
        section("done")
    finally:
        driver.quit()
        if server:
            server.stop()
        shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
