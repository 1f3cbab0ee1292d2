#!/bin/bash
# The ads' fault soak: `mahjong-tool autoplay --services URL` against `mahjong-services` with one failure
# mode on one path per run (gate, remote settings, CDN file, catalogue, a picture), then with the
# networks never filling, always filling, every show failing and every reward reported after the close.
# Prints one markdown row per run: levels won, ads shown, rewards, cancels, the win moments and the
# longest wait on an ad, peak memory (/usr/bin/time -v), error and warning lines and the most repeated.
# Usage: bench/ads_soak.sh [BUILD_DIR] [-- autoplay range args]   (default build/release; a sample of
# levels per run: --modes 1-2 --levels 1-15 --daily-chapters 1 --daily-levels 1-5)
# ADS_SOAK_ONLY=regex runs only the cases whose name matches; ADS_SOAK_KEEP=1 keeps the work folder.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build/release}
[ $# -ge 1 ] && shift
[ "${1:-}" = "--" ] && shift
range=("$@")
[ ${#range[@]} -eq 0 ] && range=(--modes 1-2 --levels 1-15 --daily-chapters 1 --daily-levels 1-5)
tool=$build/app/mahjong-tool
server=$build/tools/mahjong-services
for p in "$tool" "$server" /usr/bin/time; do [ -x "$p" ] || { echo "ads_soak: no $p" >&2; exit 2; }; done
nets=$root/resources/AdNetworks
work=$(mktemp -d "${TMPDIR:-/tmp}/ads-soak-XXXXXX")
[ "${ADS_SOAK_KEEP:-0}" = 1 ] || trap 'rm -rf "$work"' EXIT
seed=${ADS_SOAK_SEED:-11}

paths=(
  "gate /watch/cat.php"
  "remote-settings /remote-settings/com.mirelo.mahjong.json"
  "cdn /vantor/orvex_remote_config/com.mirelo.mahjong.csv"
  "catalogue /selfad/catalogue.json"
  "picture /selfad/pic/lotus_p1.png"
)
modes=(silent 500 garbage empty huge slow redirect-loop)

# name, failing path (or -), mode (or -), networks file, providers (or - for the sample's)
cases=("baseline - - $nets/networks.json -")
for p in "${paths[@]}"; do
  for m in "${modes[@]}"; do cases+=("${p%% *}:$m ${p#* } $m $nets/networks.json -"); done
done
cases+=("fill-0 - - $nets/fill0.json -" "fill-1 - - $nets/fill1.json -"
        "show-fails - - $nets/show-fail.json orv=1"
        "reward-after-close - - $nets/reward-after-close.json -")

echo "| run | levels won | interstitials | videos | rewards (twice) | cancels | moments | longest wait s | longest ad s | peak RSS MB | errors | warnings | most repeated line | requests | verdict |"
echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
for c in "${cases[@]}"; do
  read -r name path mode netfile providers <<<"$c"
  [[ -n "${ADS_SOAK_ONLY:-}" && ! "$name" =~ ${ADS_SOAK_ONLY} ]] && continue
  dir=$work/${name//[:\/]/_}
  mkdir -p "$dir"
  cp -r "$root/resources/Services" "$dir/server"
  # Ads before the player has rated the game, so every win moment counts; optionally other providers.
  python3 - "$dir/server/remote-settings/com.mirelo.mahjong.json" "$providers" <<'PY'
import json, sys
f, providers = sys.argv[1], sys.argv[2]
s = json.load(open(f))
s["app_opts"] = s["app_opts"].replace("ad_after_rate=1", "ad_after_rate=0")
if providers != "-":
    s["ad_provider"] = providers
json.dump(s, open(f, "w"))
PY
  # The CDN file the mediation falls back on when the remote settings fail: the same rule.
  sed -i 's/ad_after_rate=1/ad_after_rate=0/' "$dir/server/vantor/orvex_remote_config/com.mirelo.mahjong.csv"
  fail=()
  [ "$path" != - ] && fail=(--fail "$path=$mode")
  "$server" --port 0 --data "$dir/server" --assets "$build/assets" "${fail[@]}" \
    --log "$dir/requests.log" >"$dir/server.out" 2>&1 &
  spid=$!
  url=""
  for _ in $(seq 100); do
    url=$(sed -n 's/^listening \(http:[^ ]*\).*/\1/p' "$dir/server.out" | head -1)
    [ -n "$url" ] && break
    sleep 0.1
  done
  [ -n "$url" ] || { echo "ads_soak: $name: the server did not start" >&2; kill "$spid"; exit 1; }
  set +e
  /usr/bin/time -v -o "$dir/time.txt" "$tool" --data-dir "$dir/game" autoplay --services "$url" \
    --ad-networks "$netfile" "${range[@]}" --seed "$seed" --now 2027-03-05T09:00 --quiet --json \
    >"$dir/out.txt" 2>"$dir/err.txt"
  code=$?
  set -e
  kill "$spid" 2>/dev/null || true
  wait "$spid" 2>/dev/null || true
  rss=$(sed -n 's/.*Maximum resident set size (kbytes): //p' "$dir/time.txt")
  requests=0
  [ "$path" != - ] && requests=$(grep -c " $path" "$dir/requests.log" || true)
  python3 - "$dir/out.txt" "$name" "$code" "${rss:-0}" "$requests" <<'PY'
import json, sys
out, name, code, rss, requests = sys.argv[1], sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5]
lines = [l for l in open(out, errors="replace") if l.startswith("{")]
if not lines:
    print(f"| {name} | no report (exit {code}) | | | | | | | | {rss / 1024:.0f} | | | | {requests} | FAILED |")
    sys.exit(0)
r = json.loads(lines[-1])
a = r.get("ads", {})
def by(fmt):
    shown = a.get("shown", {}).get(fmt, {})
    return f"{sum(shown.values())}" + (" (" + ", ".join(f"{k} {v}" for k, v in sorted(shown.items())) + ")" if shown else "")
text = r.get("mostRepeatedLine", "").replace("|", "/")[:70]
ok = (r["levelsWon"] == r["levelsPlanned"] and not r["failures"] and not r["crashed"] and a.get("ok", False))
print(f"| {name} | {r['levelsWon']}/{r['levelsPlanned']} | {by('interstitial')} | {by('rewarded')} | "
      f"{a.get('rewards', 0)} ({a.get('doubleRewards', 0)}) | {a.get('cancels', 0)} | {a.get('moments', 0)} | "
      f"{a.get('longestWait', 0):.2f} | {a.get('longestAd', 0):.2f} | {rss / 1024:.0f} | {r['errors']} | "
      f"{r['warnings']} | {r.get('mostRepeatedCount', 0)} x {text} | {requests} | {'ok' if ok else 'FAILED'} (exit {code}) |")
PY
done
