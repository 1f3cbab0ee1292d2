#!/usr/bin/python3
"""The web game's figures beside its floor (a bare SDL page built the same way, showing one frame), in
headless Chromium as a phone (412 x 915 at 2.6; no GPU here, so WebGL runs on SwiftShader):

- download size: the WebAssembly and the preloaded data, raw and gzipped (gzip -9), and the JavaScript;
- navigation to the home screen taking input ("startup: interactive") against navigation to the bare
  page's first frame, the median of several cold loads each (a fresh browser profile each), and their ratio;
- the frame time in play on the largest board (mode 12, level 20: 144 tiles), pairs tapped by touch:
  the game's own frame report (CPU per frame in the page) and the browser's frame intervals, with SDL's
  WebGL renderer and with its software renderer; then the still board: frames drawn and the page's
  main-thread busy time over a few seconds with nothing moving;
- the tab's memory: the WebAssembly memory and the JavaScript heap, game and floor.

Usage: bench/web/measure.py [--game DIR] [--bare DIR] [--loads N]   (bench/web/run builds and runs it)
"""
import argparse
import gzip
import os
import shutil
import statistics
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))),
                                "tests", "web"))
import webpage as w  # noqa: E402


# The game run ends by itself after this many seconds, printing its frame report.
QUIT_AFTER = 60


def sizes(folder, stem):
    out = {}
    for ext in ("wasm", "data", "js"):
        path = os.path.join(folder, f"{stem}.{ext}")
        if os.path.isfile(path):
            raw = open(path, "rb").read()
            out[ext] = (len(raw), len(gzip.compress(raw, 9)))
    return out


def line_time(d, text, timeout=120):
    """Milliseconds from navigation to the first printed line holding `text`."""
    def at():
        lines, times = d.execute_script("return [window.mahjongLog || [], window.mahjongLogAt || []]")
        for line, t in zip(lines, times):
            if text in line:
                return t
        return None
    return w.wait_until(d, f"the line '{text}'", at, timeout)


def cold_loads(server, page, text, loads):
    times = []
    for _ in range(loads):
        profile = tempfile.mkdtemp(prefix="mahjong-bench-")
        d = w.start_browser(profile, w.PHONE)
        try:
            d.get(f"http://127.0.0.1:{server.server_address[1]}/{page}")
            times.append(line_time(d, text))
            # Where the time went: each file's arrival, and main() starting (the runtime's first call).
            arrivals = d.execute_script("""
                return performance.getEntriesByType('resource').filter(function (e) {
                  return /[.](wasm|data|js)$/.test(e.name); }).map(function (e) {
                  return e.name.split('/').pop() + ' ' + Math.round(e.responseEnd); });""")
            print(f"  {page}: {times[-1]:.0f} ms to '{text}'; files in at: " + ", ".join(arrivals), flush=True)
        finally:
            d.quit()
            shutil.rmtree(profile, ignore_errors=True)
    return times


def memory(d):
    d.execute_cdp_cmd("Performance.enable", {})
    metrics = {m["name"]: m["value"] for m in d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    wasm = d.execute_script("return (typeof HEAP8 !== 'undefined' ? HEAP8 : Module.HEAP8 || {length: 0}).length")
    return wasm, metrics.get("JSHeapUsedSize", 0), metrics.get("JSHeapTotalSize", 0)


def busy_ms(d):
    metrics = {m["name"]: m["value"] for m in d.execute_cdp_cmd("Performance.getMetrics", {})["metrics"]}
    return metrics.get("TaskDuration", 0) * 1000


def frame_intervals(d, seconds):
    """The browser's animation frame intervals over `seconds` (ms), measured in the page."""
    return d.execute_async_script("""
        var done = arguments[arguments.length - 1], until = performance.now() + arguments[0] * 1000;
        var last = null, out = [];
        function tick(t) { if (last !== null) out.push(t - last); last = t;
                           if (t < until) requestAnimationFrame(tick); else done(out); }
        requestAnimationFrame(tick);""", seconds)


def spread(values):
    v = sorted(values)
    if not v:
        return "none"
    return (f"median {statistics.median(v):.2f}, p95 {v[min(len(v) - 1, int(0.95 * (len(v) - 1) + 0.5))]:.2f},"
            f" max {v[-1]:.2f} ms over {len(v)}")


def play_figures(server, renderer, pairs, still_seconds):
    profile = tempfile.mkdtemp(prefix="mahjong-bench-")
    d = w.start_browser(profile, w.PHONE)
    try:
        args = w.TARGET_ARGS + ["--play=12:20", "--frame-report", f"--renderer={renderer}", f"--quit-after={QUIT_AFTER}"]
        d.get(w.page_url(server, args))
        print(f"  {renderer}: " + w.wait_for_line(d, "startup: interactive"))
        w.wait_for_board(d)
        print(f"  {renderer}: {len(w.tiles(d))} tiles on the board")
        d.execute_cdp_cmd("Performance.enable", {})
        # Play: pairs tapped one after another, the browser's frame intervals measured meanwhile.
        d.execute_script("""
            window.benchIntervals = []; var last = null;
            function tick(t) { if (last !== null) window.benchIntervals.push(t - last); last = t;
                               if (!window.benchStop) requestAnimationFrame(tick); }
            requestAnimationFrame(tick);""")
        taken = w.play_to_win(d, max_pairs=pairs)
        d.execute_script("window.benchStop = true")
        intervals = d.execute_script("return window.benchIntervals")
        # Still: nothing moves; what the page does meanwhile.
        w.wait_until(d, "the board at rest", lambda: not any(t.moving for t in w.targets(d)) and w.settled(d, 1.0))
        time.sleep(1.0)
        busy0, t0 = busy_ms(d), time.time()
        time.sleep(still_seconds)
        busy1, t1 = busy_ms(d), time.time()
        wasm, heap_used, heap_total = memory(d)
        # The frame report comes when the run ends (--quit-after).
        w.wait_until(d, "the frame report", lambda: any("of wall clock" in l for l in w.game_log(d)),
                     QUIT_AFTER + 60)
        report = [l for l in w.game_log(d) if l.startswith("frame report")]
        print(f"  {renderer}: {taken} pairs played; browser frame intervals in play: {spread(intervals)}")
        print(f"  {renderer}: still board: main thread busy {busy1 - busy0:.0f} ms over {1000 * (t1 - t0):.0f} ms"
              f" ({100 * (busy1 - busy0) / (1000 * (t1 - t0)):.1f}%)")
        for line in report:
            print(f"  {renderer}: {line}")
        print(f"  {renderer}: memory: wasm {wasm / 1e6:.1f} MB, JS heap {heap_used / 1e6:.1f} MB used"
              f" of {heap_total / 1e6:.1f} MB")
    finally:
        d.quit()
        shutil.rmtree(profile, ignore_errors=True)


def main():
    root = w.ROOT
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", default=os.path.join(root, "build", "web"))
    parser.add_argument("--bare", default=os.path.join(root, "build", "web-bare"))
    parser.add_argument("--loads", type=int, default=5)
    parser.add_argument("--pairs", type=int, default=12)
    parser.add_argument("--still", type=float, default=5.0)
    args = parser.parse_args()

    print("download size (raw / gzip -9):")
    for name, folder, stem in (("game", args.game, "mahjong"), ("floor", args.bare, "mahjong-bare-page")):
        s = sizes(folder, stem)
        total = sum(g for _, g in s.values())
        print(f"  {name}: " + ", ".join(f"{ext} {raw / 1e6:.2f} / {gz / 1e6:.2f} MB" for ext, (raw, gz) in s.items())
              + f"; all gzipped {total / 1e6:.2f} MB")

    game_server, bare_server = w.serve(args.game), w.serve(args.bare)
    try:
        game = cold_loads(game_server, "index.html", "startup: interactive", args.loads)
        bare = cold_loads(bare_server, "mahjong-bare-page.html", "bare: first frame", args.loads)
        gm, bm = statistics.median(game), statistics.median(bare)
        print(f"navigation to taking input, {args.loads} cold loads each (median, ms):")
        print(f"  game home screen {gm:.0f} (" + ", ".join(f"{t:.0f}" for t in game) + ")")
        print(f"  floor first frame {bm:.0f} (" + ", ".join(f"{t:.0f}" for t in bare) + ")")
        print(f"  ratio {gm / bm:.2f}")

        profile = tempfile.mkdtemp(prefix="mahjong-bench-")
        d = w.start_browser(profile, w.PHONE)
        try:
            d.get(f"http://127.0.0.1:{bare_server.server_address[1]}/mahjong-bare-page.html")
            line_time(d, "bare: first frame")
            time.sleep(1.0)
            wasm, used, total = memory(d)
            print(f"floor memory: wasm {wasm / 1e6:.1f} MB, JS heap {used / 1e6:.1f} MB used of {total / 1e6:.1f} MB")
        finally:
            d.quit()
            shutil.rmtree(profile, ignore_errors=True)

        print("play on the largest board (mode 12 level 20):")
        for renderer in ("auto", "software"):
            play_figures(game_server, renderer, args.pairs, args.still)
    finally:
        game_server.shutdown()
        bare_server.shutdown()
    return 0


if __name__ == "__main__":
    sys.exit(main())
