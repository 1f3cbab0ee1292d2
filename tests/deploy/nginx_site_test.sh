#!/usr/bin/env bash
# The maker's side as a real maker would run it: Debian's nginx with deploy/nginx/nginx.conf, as a user
# (nobody, when started as root) from a prefix of its own on a free loopback port, serving the tree
# deploy/nginx/lay-out-site makes (with a stand-in web build for the headers). Then the desktop game
# plays its services against it: the gate asked, the settings read, every provider started and
# every promotion picture of the catalogue fetched.
# usage: nginx_site_test.sh GAME ASSETS WORK
set -euo pipefail
game="$1" assets="$2" work="$3"
root="$(cd "$(dirname "$0")/../.." && pwd)"
fail() {
  echo "nginx_site_test: $*" >&2
  exit 1
}
nginx=$(command -v nginx || true)
[ -n "$nginx" ] || nginx=/usr/sbin/nginx
[ -x "$nginx" ] || fail "nginx is not installed (scripts/setup installs it)"

rm -rf "$work"
mkdir -p "$work/web"
# A stand-in web build: the headers of its files are what is checked here.
printf '<!doctype html><title>mahjong</title>\n' >"$work/web/index.html"
head -c 200000 /dev/zero >"$work/web/mahjong.wasm"
head -c 200000 /dev/zero >"$work/web/mahjong.data"
printf 'var Module;\n' >"$work/web/mahjong.js"
port=$(/usr/bin/python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')
prefix="$work/prefix"
"$root/deploy/nginx/lay-out-site" "$prefix" --assets "$assets" --web "$work/web" --gate miss \
  --listen "127.0.0.1:$port" >/dev/null

# nginx's own user when root starts it: workers would drop to www-data anyway; here the master does too.
run=()
if [ "$(id -u)" -eq 0 ]; then
  chown -R nobody "$prefix/logs" "$prefix/temp"
  chmod a+rx "$work" "$prefix"
  run=(setpriv --reuid=nobody --regid=nogroup --clear-groups)
fi
"${run[@]}" "$nginx" -p "$prefix" -e logs/error.log -c conf/nginx.conf -g 'daemon off;' &
nginx_pid=$!
trap 'kill "$nginx_pid" 2>/dev/null || true; wait "$nginx_pid" 2>/dev/null || true' EXIT
base="http://127.0.0.1:$port"
for _ in $(seq 100); do
  curl -sf -o /dev/null "$base/watch/cat.php" && break
  kill -0 "$nginx_pid" 2>/dev/null || { cat "$prefix/logs/error.log" >&2; fail "nginx did not start"; }
  sleep 0.1
done
curl -sf -o /dev/null "$base/watch/cat.php" || fail "nginx does not answer on $base"

# The headers a browser and the game depend on.
header() {  # PATH NAME [curl options]: the value of one response header
  local path="$1" name="$2"
  shift 2
  curl -sf -D - -o /dev/null "$@" "$base$path" | tr -d '\r' | sed -n "s/^$name: //Ip" | head -n 1
}
expect_header() {  # PATH NAME VALUE [curl options]
  local path="$1" name="$2" want="$3"
  shift 3
  local got
  got=$(header "$path" "$name" "$@")
  [ "$got" = "$want" ] || fail "$path: $name is '$got', expected '$want'"
  echo "$path: $name: $got"
}
expect_header /mahjong.wasm Content-Type application/wasm
expect_header /mahjong.wasm Content-Encoding gzip -H 'Accept-Encoding: gzip'
expect_header /mahjong.wasm Cache-Control no-cache
expect_header /mahjong.data Content-Encoding gzip -H 'Accept-Encoding: gzip'
expect_header /mahjong.data Cache-Control no-cache
expect_header /mahjong.js Content-Type "text/javascript; charset=utf-8"
expect_header / Content-Type "text/html; charset=utf-8"
expect_header "/watch/cat.php?req=com.mirelo.mahjong&t=1" Content-Type "application/json; charset=utf-8"
expect_header /watch/cat.php Cache-Control no-store
expect_header /remote-settings/com.mirelo.mahjong.json Cache-Control no-cache
expect_header /selfad/pic/lotus_p1.png Content-Type image/png
expect_header /selfad/pic/lotus_p1.png Cache-Control "public, max-age=86400"
[ -z "$(header /selfad/pic/lotus_p1.png Content-Encoding -H 'Accept-Encoding: gzip')" ] ||
  fail "pictures are compressed again"
code=$(curl -s -o /dev/null -w '%{http_code}' "$base/gate/miss.json")
[ "$code" = 404 ] || fail "the gate's sample answers are served ($code)"

# The desktop game against it on the real clock (SDL's dummy video driver): the day's gift taken, then
# it plays on while this waits (two minutes at most) for every request it should make, and is stopped.
printf 'wait 2.5\nclick Canvas/UITipDailyLogin/Panel/BtnOk\nwait 600\nquit\n' >"$work/steps.txt"
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software \
  "$game" --services "$base" --data-dir "$work/data" --log-level info --script "$work/steps.txt" \
  >"$work/game.out" 2>"$work/game.err" &
game_pid=$!
trap 'kill "$game_pid" 2>/dev/null || true; kill "$nginx_pid" 2>/dev/null || true; wait 2>/dev/null || true' EXIT

log="$prefix/logs/access.log"
pictures=$(/usr/bin/python3 -c '
import json, sys
c = json.load(open(sys.argv[1]))
names = ["icon/" + i.split(",")[0] for i in c["icon"]]
for app in c["app"]:
    names += ["pic/" + p.split(",")[0] for p in app["portrait_pic"]]
print("\n".join(names))' "$prefix/site/selfad/catalogue.json")
[ -n "$pictures" ] || fail "the catalogue names no picture"
wanted=('/watch/cat\.php\?[^ ]*' '/remote-settings/com\.mirelo\.mahjong\.json' '/selfad/catalogue\.json')
for picture in $pictures; do wanted+=("/selfad/${picture//./\\.}"); done
answered() {  # PATH-PATTERN: the request was answered 200
  grep -Eq "\"GET $1 HTTP/1\.[01]\" 200 " "$log" 2>/dev/null
}
all_there() {
  for path in "${wanted[@]}"; do answered "$path" || return 1; done
  for provider in admob fb orv own; do grep -q "AdSdk InitAds ad = $provider\$" "$work/game.err" || return 1; done
}
for _ in $(seq 1200); do
  all_there && break
  kill -0 "$game_pid" 2>/dev/null || { tail -40 "$work/game.err" >&2; fail "the game ended early"; }
  sleep 0.1
done
kill "$game_pid" 2>/dev/null || true
wait "$game_pid" 2>/dev/null || true

for path in "${wanted[@]}"; do answered "$path" || { cat "$log" >&2; fail "no answered request for $path"; }; done
echo "gate asked, settings read, catalogue read"
for provider in admob fb orv own; do
  grep -q "AdSdk InitAds ad = $provider\$" "$work/game.err" || fail "provider $provider not started"
done
echo "providers started: admob fb orv own"
echo "promotion pictures fetched: $(echo "$pictures" | wc -l)"
if grep -q "gave up on\|did not answer" "$work/game.err"; then
  grep "gave up on\|did not answer" "$work/game.err" >&2
  fail "a request was given up"
fi
