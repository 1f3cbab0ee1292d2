#!/usr/bin/env bash
# Plays `mahjong` as a person does: a real window on a private Xvfb display, the real clock, and real
# mouse clicks and keys through X (xdotool). The game writes its tap targets (--dump-targets) so the
# clicks land on the centres of the buttons and tiles as drawn; screenshots of the window
# (ImageMagick's import) show what a player sees.
#
#   play_in_window.sh level    MAHJONG OUTDIR            plays mode 1 level 1 to the win by clicking its
#                                                          free pairs, then Exit; the win must be on file
#   play_in_window.sh services MAHJONG OUTDIR SERVER DATA ASSETS
#                                                          against mahjong-services, no input for a while:
#                                                          the start-up steps on time, the banner, then a
#                                                          rewarded video by clicks that pays its hint
#
# Every wait is for a condition with a generous limit, never a fixed sleep that must be long enough.
set -euo pipefail

what=$1 game=$2 out=$3
rm -rf "$out"
mkdir -p "$out"
width=360 height=640
pids=()
cleanup() {
  local p
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${pids[@]}"; do wait "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

fail() {
  echo "window test ($what): $*" >&2
  if [ -f "$out/game.err" ]; then
    echo "--- last lines of the game's log:" >&2
    tail -n 15 "$out/game.err" >&2
  fi
  [ -n "${win:-}" ] && import -window "$win" "$out/failure.png" 2>/dev/null && echo "screen: $out/failure.png" >&2
  exit 1
}
for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup installs it)"
done

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ "$SECONDS" -ge "$end" ] && return 1
    sleep 0.1
  done
}
now() { date +%s.%N; }

# A private display with a free number.
Xvfb -displayfd 3 -screen 0 480x800x24 -nolisten tcp 3>"$out/display" 2>"$out/xvfb.log" &
pids+=($!)
wait_for 30 test -s "$out/display" || fail "Xvfb did not start"
export DISPLAY=":$(head -n 1 "$out/display")"

targets="$out/targets.txt"
# The centre of the first target shown whose path matches $1 and that a tap reaches, inside the window.
target_centre() {
  [ -f "$targets" ] || return 0
  awk -F'\t' -v re="$1" -v w="$width" -v h="$height" '$1 ~ re && $6 == "hit=1" {
    x = $2 + int($4 / 2); y = $3 + int($5 / 2)
    if (x >= 0 && y >= 0 && x < w && y < h) { print x, y; exit }
  }' "$targets"
}
has_target() { [ -n "$(target_centre "$1")" ]; }
click_at() { xdotool mousemove --window "$win" "$1" "$2" click 1; }
# A target that pops in moves for a moment (a dialog scales in): aim once it stands still, as a player does.
target_still() {
  local a b
  a=$(target_centre "$1")
  [ -n "$a" ] || return 1
  sleep 0.3
  b=$(target_centre "$1")
  [ "$a" = "$b" ]
}
click_target() {
  wait_for "${2:-30}" has_target "$1" || fail "nothing matching '$1' to click on screen"
  wait_for 10 target_still "$1" || fail "'$1' never stood still to be clicked"
  # shellcheck disable=SC2046
  click_at $(target_centre "$1")
}
# The tiles on the board (not flying, not taken): "x y w h suit free" per line.
tiles() {
  awk -F'\t' '$7 ~ /^tile .* moving=0/ { split($7, a, /[ =]/); print $2, $3, $4, $5, a[3], a[5] }' "$targets"
}
# A taken tile still on screen (flying, or left over the board after its flight).
taken_tile_shown() { grep -q "tile .* moving=1" "$targets"; }
# Free tiles of equal faces, each tile once: "x1 y1 x2 y2" (centres) per pair.
free_pairs() {
  awk -F'\t' '$6 == "hit=1" && $7 ~ /free=1 moving=0/ {
    split($7, a, /[ =]/); s = a[3]; c = ($2 + int($4 / 2)) " " ($3 + int($5 / 2))
    if (s in first) { print first[s], c; delete first[s] } else first[s] = c
  }' "$targets"
}
# The dump stays the same for a while: the screen has settled.
settled() {
  local a b
  a=$(md5sum <"$targets")
  sleep 0.4
  b=$(md5sum <"$targets")
  [ "$a" = "$b" ]
}

start_game() {
  : >"$out/game.out"
  SDL_VIDEODRIVER=x11 SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 \
    "$game" --data-dir "$out/data" --window "${width}x${height}" --seed 5 --dump-targets "$targets" \
    --log-time --log-level info "$@" >"$out/game.out" 2>"$out/game.err" &
  game_pid=$!
  pids+=("$game_pid")
  game_started=$(now)
  find_window() { win=$(xdotool search --name "Mahjong Solitaire" 2>/dev/null | head -n 1) && [ -n "$win" ]; }
  wait_for 60 find_window || fail "no game window"
}

# Presses Exit on "Leave the game?" (the back key on the home screen) and sees the program end with 0.
exit_through_quit_dialog() {
  wait_for 30 has_target '/UIHome/BtnPlay$' || fail "no home screen to leave from"
  wait_for 30 settled || true
  xdotool key --window "$win" Escape
  click_target '/(UIQuitWindow|UIAdQuit)/.*BtnExit$'
  ended() { ! kill -0 "$game_pid" 2>/dev/null; }
  wait_for 30 ended || fail "the program still runs 30 s after Exit"
  local code=0
  wait "$game_pid" || code=$?
  [ "$code" -eq 0 ] || fail "the program ended with code $code after Exit"
  echo "Exit: the program ended with code 0"
}

# Bright (tile-coloured) pixels of screenshot $1 inside the rectangle $2 (x y w h), with every tile
# rectangle listed in $3 (x y w h per line) painted over first: a tile drawn where none should be.
stray_tile_pixels() {
  local shot=$1 x y w h draw=()
  read -r x y w h <<<"$2"
  while read -r tx ty tw th _; do
    draw+=(-draw "rectangle $((tx - 6)),$((ty - 6)) $((tx + tw + 6)),$((ty + th + 6))")
  done <"$3"
  convert "$shot" -fill black "${draw[@]}" -crop "${w}x${h}+${x}+${y}" +repage -colorspace Gray \
    -threshold 80% -format "%[fx:round(mean*w*h)]" info:
}

play_level() {
  start_game
  click_target '/UITipDailyLogin/.*BtnOk$' 60
  click_target '/UIHome/BtnPlay$'
  click_target '/Page0/Mode1$'
  click_target '/Page0/Level1$'
  # Dealt and moved in: every tile inside the window, still for a while.
  on_board() { tiles | awk -v h="$height" '$2 < 0 || $2 + $4 > h { bad = 1 } END { exit bad || NR == 0 }'; }
  board_ready() { on_board && settled && settled; }
  wait_for 60 board_ready || fail "the board of level 1 did not come"
  local total pairs=0 started interval x1 y1 x2 y2
  total=$(tiles | wc -l)
  # The board's area: taken tiles must not be drawn anywhere over it.
  local bx0 by0 bx1 by1
  read -r bx0 by0 bx1 by1 < <(tiles | awk 'NR == 1 { x0 = $1; y0 = $2; x1 = $1 + $3; y1 = $2 + $4 }
    { if ($1 < x0) x0 = $1; if ($2 < y0) y0 = $2; if ($1 + $3 > x1) x1 = $1 + $3; if ($2 + $4 > y1) y1 = $2 + $4 }
    END { print x0, y0, x1, y1 }')
  started=$(now)
  # First a burst, as a quick player clicks: three pairs, six clicks 0.35 s apart then 0.2 s apart,
  # without waiting for any flight; every one of them must be taken.
  local burst=() step
  for step in 0.35 0.2; do
    mapfile -t burst < <(free_pairs | head -n 3)
    [ "${#burst[@]}" -gt 0 ] || break
    local count_before=$(tiles | wc -l) p
    for p in "${burst[@]}"; do
      read -r x1 y1 x2 y2 <<<"$p"
      click_at "$x1" "$y1"
      sleep "$step"
      click_at "$x2" "$y2"
      sleep "$step"
    done
    burst_taken() { [ "$(tiles | wc -l)" -eq $((count_before - 2 * ${#burst[@]})) ]; }
    wait_for 20 burst_taken || fail "a burst of $((2 * ${#burst[@]})) clicks $step s apart left $(tiles | wc -l) of $count_before tiles, not $((count_before - 2 * ${#burst[@]}))"
    put_away_all() { ! taken_tile_shown && settled; }
    wait_for 20 put_away_all || fail "after a burst a taken tile is still on screen"
    pairs=$((pairs + ${#burst[@]}))
    echo "burst of ${#burst[@]} pairs, clicks $step s apart: all taken"
  done
  while [ "$(tiles | wc -l)" -gt 0 ]; do
    local pair before
    pair=$(free_pairs | head -n 1)
    [ -n "$pair" ] || fail "no free pair among $(tiles | wc -l) tiles"
    read -r x1 y1 x2 y2 <<<"$pair"
    before=$(tiles | wc -l)
    # Clicks of a quick player: 0.2 to 0.35 s apart, through the real event queue.
    interval=$(awk -v n="$pairs" 'BEGIN { printf "%.2f", 0.2 + (n % 4) * 0.05 }')
    click_at "$x1" "$y1"
    sleep "$interval"
    click_at "$x2" "$y2"
    left_board() { [ "$(tiles | wc -l)" -eq $((before - 2)) ]; }
    wait_for 20 left_board || fail "pair $((pairs + 1)) (clicked at $x1,$y1 and $x2,$y2, $interval s apart) was not taken"
    # Its flight and end step over, the taken tiles are shown nowhere.
    put_away() { ! taken_tile_shown && settled; }
    wait_for 20 put_away || fail "after pair $((pairs + 1)) and its flight a taken tile is still on screen: $(grep 'moving=1' "$targets" | head -n 2 | tr '\n\t' '; ')"
    pairs=$((pairs + 1))
    # After the pair's end step: nothing tile-coloured over the board outside the tiles still on it.
    local shot="$out/pair-$pairs.png" stray
    import -window "$win" "$shot"
    # The last pair's win flow may already cover the board with its dialog.
    has_target '/UITipScore/' && break
    tiles >"$out/tiles-$pairs.txt"
    stray=$(stray_tile_pixels "$shot" "$bx0 $by0 $((bx1 - bx0)) $((by1 - by0))" "$out/tiles-$pairs.txt")
    [ "$stray" -lt 40 ] || fail "after pair $pairs a taken tile is drawn over the board ($stray bright pixels; $shot)"
  done
  echo "cleared $total tiles in $pairs pairs by clicks in $(awk -v a="$started" -v b="$(now)" 'BEGIN { printf "%.1f", b - a }') s"
  # The win: the score dialog (a rate prompt may come first).
  score() {
    if has_target '/UITipRate/.*(BtnClose|BtnLater|Close)'; then click_at $(target_centre '/UITipRate/.*(BtnClose|BtnLater|Close)'); fi
    has_target '/UITipScore/'
  }
  wait_for 30 score || fail "no score dialog after the last pair"
  import -window "$win" "$out/score.png"
  echo "score dialog shown"
  # Home by the back key, one screen at a time (the score dialog, the level list, the mode list).
  click_target '/UITipScore/.*BtnRetry$'
  at_home() { has_target '/UIHome/BtnPlay$'; }
  back_home() {
    at_home && return 0
    settled || true
    xdotool key --window "$win" Escape
    sleep 0.5
    at_home
  }
  wait_for 60 back_home || fail "the back key did not lead home"
  exit_through_quit_dialog
  local modes
  modes=$(sqlite3 "$out/data/PlayerPrefs.sqlite3" "select value from prefs where key = 'NormalDataGameModeSaveName'")
  case "$modes" in
    '[{"id":1,'*'"levels":[{"id":1,"levelState":2}'*) echo "the win of level 1 is on file" ;;
    *) fail "level 1 is not finished on file: ${modes:0:200}" ;;
  esac
}

# The window destroyed from outside (as xkill or a crashed window manager would): the program ends by
# itself with code 0, no X error, and the login gift collected before is on file.
window_destroyed() {
  start_game
  click_target '/UITipDailyLogin/.*BtnOk$' 60
  wait_for 30 has_target '/UIHome/BtnPlay$' || fail "no home screen"
  xdotool windowclose "$win"
  ended() { ! kill -0 "$game_pid" 2>/dev/null; }
  wait_for 30 ended || fail "the program still runs 30 s after its window was destroyed"
  local code=0
  wait "$game_pid" || code=$?
  win=""
  [ "$code" -eq 0 ] || fail "the program ended with code $code when its window was destroyed"
  ! grep -q "X Error" "$out/game.err" || fail "an X error reached the default handler"
  local user
  user=$(sqlite3 "$out/data/PlayerPrefs.sqlite3" "select value from prefs where key = 'DataGameUserSave'")
  [ -n "$user" ] || fail "the profile with the collected gift is not on file"
  echo "window destroyed: the program ended with code 0, the profile on file"
}

# Seconds from the first line matching $2 to the first matching $3 in the log $1 whose lines begin with
# the game clock's seconds (--log-time); empty when either is missing.
log_interval() {
  awk -v a="$2" -v b="$3" '$0 ~ a && ta == "" { ta = $1 } $0 ~ b && tb == "" { tb = $1 }
    END { if (ta != "" && tb != "") printf "%.2f\n", tb - ta }' "$1"
}

# Against mahjong-services, with no input: the start-up steps come as soon after the loading as in a
# headless run, the banner shows, and a rewarded video started by a click counts down and ends by
# itself, after which its close and the gift dialog's OK pay its hint.
services() {
  local server=$4 sample=$5 assets=$6
  # The sample data with banners before the player has rated (as scripts/run --services has it), and
  # networks that always fill, whose full-screen ads count down 6 s with the close button at the end.
  cp -r "$sample" "$out/services-data"
  sed -i -e 's/ad_after_rate=1/ad_after_rate=0/' "$out/services-data/remote-settings/com.mirelo.mahjong.json"
  sed -E -e 's/"fill_rate": [0-9.]+/"fill_rate": 1/g' \
    -e 's/"countdown_seconds": [0-9.]+, "close_after_seconds": [0-9.]+/"countdown_seconds": 6, "close_after_seconds": 6/g' \
    -e 's/"reward_first": [0-9]+, "close_first": [0-9]+, "no_reward": [0-9]+/"reward_first": 1, "close_first": 0, "no_reward": 0/g' \
    "$(dirname "$sample")/AdNetworks/networks.json" >"$out/networks.json"
  grep -q '"countdown_seconds": 6, "close_after_seconds": 6' "$out/networks.json" || fail "cannot make the networks file"
  "$server" --data "$out/services-data" --assets "$assets" --gate miss --log "$out/requests.log" \
    >"$out/server.out" 2>"$out/server.err" &
  pids+=($!)
  served() { grep -q '^listening ' "$out/server.out"; }
  wait_for 30 served || fail "mahjong-services did not start"
  local url
  url=$(sed -n '1s/^listening //p' "$out/server.out")

  # The same start headless, as fast as frames go: the moments of its game clock.
  local config='OrvexRemoteConfig GetValue key: ad_provider' adapters='AdSdk InitAds ad = own'
  local loaded='Load MainScene Complete!'
  SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy SDL_RENDER_DRIVER=software ASAN_OPTIONS=detect_leaks=0 \
    "$game" --headless --data-dir "$out/headless-data" --seed 5 --services "$url" \
    --ad-networks "$out/networks.json" --log-time --log-level info --quit-after 15 \
    >"$out/headless.out" 2>"$out/headless.err" || fail "the headless run failed"
  local h_config h_adapters
  h_config=$(log_interval "$out/headless.err" "$loaded" "$config")
  h_adapters=$(log_interval "$out/headless.err" "$loaded" "$adapters")
  [ -n "$h_config" ] && [ -n "$h_adapters" ] || fail "the headless run did not start the ads"

  # The window, untouched: the moments on the wall clock, as the lines arrive.
  start_game --services "$url" --ad-networks "$out/networks.json"
  local t_loaded="" t_config="" t_adapters="" t_banner=""
  watch_start() {
    local t
    t=$(now)
    [ -z "$t_loaded" ] && grep -q "$loaded" "$out/game.err" && t_loaded=$t
    [ -z "$t_config" ] && grep -q "$config" "$out/game.err" && t_config=$t
    [ -z "$t_adapters" ] && grep -q "$adapters" "$out/game.err" && t_adapters=$t
    [ -z "$t_banner" ] && grep -q '^AdBanner/' "$targets" 2>/dev/null && t_banner=$t
    [ -n "$t_loaded" ] && [ -n "$t_config" ] && [ -n "$t_adapters" ] && [ -n "$t_banner" ]
  }
  wait_for 60 watch_start || fail "no input: loaded ${t_loaded:-never}, configuration ${t_config:-never}, adapters ${t_adapters:-never}, banner ${t_banner:-never}"
  local w_config w_adapters w_banner
  w_config=$(awk -v a="$t_loaded" -v b="$t_config" 'BEGIN { printf "%.2f", b - a }')
  w_adapters=$(awk -v a="$t_loaded" -v b="$t_adapters" 'BEGIN { printf "%.2f", b - a }')
  w_banner=$(awk -v a="$t_loaded" -v b="$t_banner" 'BEGIN { printf "%.2f", b - a }')
  echo "after the loading: configuration ${w_config} s (headless ${h_config} s), adapters ${w_adapters} s (headless ${h_adapters} s), banner ${w_banner} s"
  # Generous bounds for a loaded machine; a loop that stops its timers without input misses them by far.
  awk -v w="$w_config" -v h="$h_config" 'BEGIN { exit !(w <= h + 3) }' || fail "the configuration came ${w_config} s after the loading (headless: ${h_config} s)"
  awk -v w="$w_adapters" -v h="$h_adapters" 'BEGIN { exit !(w <= h + 3) }' || fail "the adapters came ${w_adapters} s after the loading (headless: ${h_adapters} s)"
  # The catalogue and its pictures follow the configuration without input (the server's own clock).
  catalogue() { grep -q 'GET /selfad/pic/' "$out/requests.log"; }
  wait_for 30 catalogue || fail "no catalogue pictures fetched without input"
  local c_gap
  c_gap=$(awk '/GET \/remote-settings\// && a == "" { a = substr($1, 2) } /GET \/selfad\/catalogue/ && b == "" { b = substr($1, 2) }
    END { if (a != "" && b != "") printf "%.2f", b - a }' "$out/requests.log")
  [ -n "$c_gap" ] || fail "no configuration or catalogue request in the server's log"
  echo "catalogue requested ${c_gap} s after the configuration"
  awk -v g="$c_gap" 'BEGIN { exit !(g <= 5) }' || fail "the catalogue came ${c_gap} s after the configuration"
  import -window "$win" "$out/banner.png"

  # The rewarded video, by clicks: the login gift's OK, then the home screen's video button.
  click_target '/UITipDailyLogin/.*BtnOk$' 60
  ad_up() { has_target '(^|/)AdFullScreen/Card/BtnInstall$'; }
  # The networks load their videos in the first seconds; until then the button says there is none.
  ask_video() {
    if has_target '/UITipVideoUnavailable/.*BtnOk$'; then
      click_at $(target_centre '/UITipVideoUnavailable/.*BtnOk$')
      sleep 1
      return 1
    fi
    has_target '/UIHome/BtnVideo$' && click_at $(target_centre '/UIHome/BtnVideo$')
    wait_for 3 ad_up
  }
  wait_for 60 ask_video || fail "no rewarded video after the video button"
  local opened closable
  opened=$(now)
  import -window "$win" "$out/video-start.png"
  close_up() { has_target '(^|/)AdFullScreen/BtnClose$'; }
  wait_for 30 close_up || fail "the video's countdown did not end by itself"
  closable=$(now)
  import -window "$win" "$out/video-end.png"
  local ran
  ran=$(awk -v a="$opened" -v b="$closable" 'BEGIN { printf "%.2f", b - a }')
  echo "the 6 s video ended by itself after ${ran} s on the wall clock"
  awk -v r="$ran" 'BEGIN { exit !(r >= 5 && r <= 9) }' || fail "the 6 s video ended after ${ran} s"
  local hints_before
  hints_before=$(sqlite3 "$out/data/PlayerPrefs.sqlite3" "select value from prefs where key = 'DataGameUserSave'" |
    sed -n 's/.*"Hints":\([0-9]*\).*/\1/p')
  click_target '(^|/)AdFullScreen/BtnClose$'
  click_target '/UITipGetGift/.*BtnOK$'
  paid() {
    local h
    h=$(sqlite3 "$out/data/PlayerPrefs.sqlite3" "select value from prefs where key = 'DataGameUserSave'" |
      sed -n 's/.*"Hints":\([0-9]*\).*/\1/p')
    [ -n "$h" ] && [ "$h" -gt "${hints_before:-0}" ] && hints_after=$h
  }
  wait_for 30 paid || fail "the video's hint is not on file (hints were ${hints_before:-unknown})"
  echo "the video paid its hint: hints ${hints_before} -> ${hints_after}, on file"
  exit_through_quit_dialog
}

case "$what" in
  level) play_level ;;
  services) services "$@" ;;
  window-destroyed) window_destroyed ;;
  *) fail "unknown test '$what'" ;;
esac
