#!/usr/bin/env bash
# The game in a real X window (Xvfb), played with real X input events (XTEST through xdotool):
# 1. on the render demo, a click, then F12 for a screenshot: the trace and the screenshot show the click where it
#    was made;
# 2. on Level006 at 30 and at 144 frames per second, right-button drags: a slow one turns the view part of the way
#    in, to about the same place at both rates; a fast one turns it fully in; two long drags to the left turn it fully
#    back out (toward the outside the view turns at most 60 degrees a second, so one short drag may not). Each
#    state is read from an F12 screenshot: which world's backdrop shows along the bottom row;
# 3. on Level001 fullscreen (no window manager: the window must take the display's size) and in a window resized
#    to portrait after the start, a click on the end button's node: the press lands on the node's screen point as
#    the headless runner places it on a screen of that size, and the character walks off (the screenshots before
#    and after differ around both nodes).
# Exit 77 (skipped) without Xvfb or xdotool.
# Usage: window_click_test.sh TAKO PNG_PROBE CONTENT_DIR
set -euo pipefail
tako=$1 probe=$2 content=$3
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
xvfb_pid="" game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill "$game_pid" 2>/dev/null || true
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; echo "--- trace"; cat "$work/trace.jsonl" 2>/dev/null || true; echo "--- log"; cat "$work/game.log" || true; exit 1; }

# A free display number.
for n in $(seq 90 140); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
export DISPLAY=$display SDL_AUDIODRIVER=dummy
# Sanitizer builds: Mesa's driver keeps blocks until it is unloaded; the unit tests check our own leaks.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
for _ in $(seq 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.1; done
xdotool getdisplaygeometry >/dev/null 2>&1 || fail "Xvfb did not start"

"$tako" --content "$content" --data-dir "$work/data" --scene RenderDemo --windowed 640x360 --show-presses \
  --no-vsync --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^tako$' | head -n 1) || fail "no game window appeared"
for _ in $(seq 100); do grep -q '"type":"scene"' "$work/trace.jsonl" 2>/dev/null && break; sleep 0.1; done
sleep 0.5

# Window coordinates (100, 60) from the top-left: pixel (100, 300) from the bottom-left of a 640x360 screen.
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 100 60 click 1
for _ in $(seq 50); do grep -q '"type":"press"' "$work/trace.jsonl" && break; sleep 0.1; done
sleep 0.3
xdotool key F12
for _ in $(seq 50); do ls "$work"/data/screenshot-*.png >/dev/null 2>&1 && break; sleep 0.1; done
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status"

press=$(grep '"type":"press"' "$work/trace.jsonl" | head -n 1) || fail "no press in the trace"
echo "$press" | grep -q '"source":"mouse"' || fail "the press did not come from the mouse: $press"
echo "$press" | grep -q '"x":100.0' || fail "press x is not 100: $press"
echo "$press" | grep -q '"y":300.0' || fail "press y is not 300 (bottom-left origin): $press"
grep -q '"type":"end"' "$work/trace.jsonl" || fail "the game did not end cleanly"

shot=$(ls "$work"/data/screenshot-*.png 2>/dev/null | head -n 1) || true
[ -n "$shot" ] || fail "F12 wrote no screenshot"
# TAKO_WINDOW_TEST_SHOT=file keeps the screenshot (CI artefact, a look by eye).
[ -n "${TAKO_WINDOW_TEST_SHOT:-}" ] && cp "$shot" "$TAKO_WINDOW_TEST_SHOT"
read -r r g b < <("$probe" "$shot" 100 60) || fail "cannot read the screenshot"
[ "$r" -lt 60 ] && [ "$g" -lt 60 ] && [ "$b" -lt 70 ] || fail "no press mark at the click in the screenshot ($r $g $b)"
read -r r g b < <("$probe" "$shot" 600 20)
[ "$r" -gt 200 ] && [ "$g" -gt 200 ] || fail "the screenshot does not show the outside world's backdrop at the right ($r $g $b)"
echo "ok: the click arrived at (100, 300) and shows in the screenshot"

# --- turning the view by right-button drags ---

# F12, then the new screenshot moved to $1.
f12() {
  local dir=$1 name=$2
  xdotool key F12
  for _ in $(seq 50); do ls "$dir"/screenshot-*.png >/dev/null 2>&1 && break; sleep 0.1; done
  sleep 0.2
  local shot
  shot=$(ls "$dir"/screenshot-*.png 2>/dev/null | head -n 1) || true
  [ -n "$shot" ] || fail "F12 wrote no screenshot for '$name'"
  mv "$shot" "$work/$name.png"
}
# The world shown along the bottom row of a screenshot, every 8 pixels: i (inside, lilac) or o (outside, cream).
worlds() {
  local x line=""
  for x in $(seq 4 8 636); do
    read -r r g b < <("$probe" "$work/$1.png" "$x" 352) || fail "cannot read $1.png"
    if [ "$b" -gt "$r" ]; then line+=i; else line+=o; fi
  done
  echo "$line"
}
all_inside=$(printf 'i%.0s' $(seq 80))
all_outside=$(printf 'o%.0s' $(seq 80))
# A right-button drag along y 300 from X0 to X1 in STEPS moves DELAY seconds apart; the pointer jumps to X0 in the
# same instant as the press, so a drag measured from before the press would turn the wrong way first.
drag() {
  local args=(mousemove --window "$window" "$1" 300 mousedown 3 sleep 0.05) i
  for i in $(seq 1 "$3"); do args+=(mousemove --window "$window" $(( $1 + ($2 - $1) * i / $3 )) 300 sleep "$4"); done
  xdotool "${args[@]}" mouseup 3
}

declare -A slow
for fps in 30 144; do
  "$tako" --content "$content" --data-dir "$work/data-$fps" --scene Level006 --windowed 640x360 --no-vsync --fps "$fps" \
    --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
  game_pid=$!
  window=$(timeout 20 xdotool search --sync --name '^tako$' | head -n 1) || fail "no game window appeared ($fps fps)"
  xdotool windowfocus --sync "$window" || true
  sleep 2.8  # the opening: the character rises and the input opens
  f12 "$work/data-$fps" start-$fps
  [ "$(worlds start-$fps)" = "$all_outside" ] || fail "$fps fps: the level does not start fully outside: $(worlds start-$fps)"

  # 300 px in 2 s: too slow for inertia, so the view ends where the drag took it.
  xdotool mousemove --window "$window" 600 300
  sleep 0.3
  drag 40 340 100 0.02
  sleep 1.5
  f12 "$work/data-$fps" slow-$fps
  slow[$fps]=$(worlds slow-$fps)
  case "${slow[$fps]}" in
    i*o) ;;
    *) fail "$fps fps: a slow drag to the right did not turn the view part of the way in: ${slow[$fps]}" ;;
  esac

  drag 40 560 25 0.02
  sleep 1.5
  f12 "$work/data-$fps" in-$fps
  [ "$(worlds in-$fps)" = "$all_inside" ] || fail "$fps fps: a fast drag to the right did not turn fully in: $(worlds in-$fps)"

  drag 600 40 60 0.02
  sleep 0.5
  drag 600 40 60 0.02
  sleep 2
  f12 "$work/data-$fps" out-$fps
  [ "$(worlds out-$fps)" = "$all_outside" ] || fail "$fps fps: two drags to the left did not turn fully back out: $(worlds out-$fps)"

  kill -TERM "$game_pid"
  status=0
  wait "$game_pid" || status=$?
  game_pid=""
  [ "$status" -eq 0 ] || fail "$fps fps: the game exited with status $status"
  frames=$(sed -n 's/.*"frame":\([0-9]*\),"time":[^,]*,"type":"end".*/\1/p' "$work/trace.jsonl")
  echo "ok: $fps fps (ran $frames frames): turned part of the way in (${slow[$fps]}), fully in and fully back out"
done
# Real X events reach the game on the wall clock, so under load the moves of one drag fall into frames a little
# differently at each rate; the seam may differ by a few columns. That the same drags turn the view exactly alike
# at every rate is checked headless, with the moves placed in frames (TurnAtFrameRatesTest).
seam30=${slow[30]%%o*} seam144=${slow[144]%%o*}
[ $(( ${#seam30} > ${#seam144} ? ${#seam30} - ${#seam144} : ${#seam144} - ${#seam30} )) -le 16 ] ||
  fail "the same slow drag turned the view differently: ${slow[30]} at 30 fps, ${slow[144]} at 144"
echo "ok: the same drag turned the view alike at 30 and 144 frames per second (seam at column ${#seam30} and ${#seam144})"

# --- a click on a node, fullscreen and in a resized window ---

start_node=Cube_0_0_0/Node_top end_node=Cube_3_0_3/Node_top
# The screen points "SX SY EX EY" (top-left origin) of the start and end nodes once Level001 rests on a WxH
# screen, from the presses of `tap node` in a headless run.
node_points() {
  local w=$1 h=$2
  printf 'wait idle\ntap node %s\ntap node %s\n' "$start_node" "$end_node" >"$work/points.script"
  rm -rf "$work/data-points"
  "$tako" --headless --content "$content" --data-dir "$work/data-points" --scene Level001 --screen "${w}x$h" \
    --script "$work/points.script" --trace "$work/points.jsonl" >/dev/null 2>&1 || fail "the headless run for ${w}x$h failed"
  grep '"type":"press"' "$work/points.jsonl" | sed -n 's/.*"x":\([-0-9.]*\),"y":\([-0-9.]*\).*/\1 \2/p' |
    awk -v h="$h" '{ printf "%d %d ", int($1 + 0.5), int(h - $2 + 0.5) } END { print "" }'
}
# Clicks the end node of the running Level001 in a WxH window and checks the press and the walk.
click_end_node() {
  local mode=$1 w=$2 h=$3 points sx sy ex ey geometry
  geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ "$geometry" = "${w}x$h" ] || fail "$mode: the window is $geometry, not ${w}x$h"
  read -r sx sy ex ey <<<"$(node_points "$w" "$h")"
  [ -n "$ey" ] || fail "$mode: no node points from the headless run"
  f12 "$work/data-$mode" before-$mode
  # The screenshot is the viewport: WxH pixels, no more.
  "$probe" "$work/before-$mode.png" $((w - 1)) $((h - 1)) >/dev/null 2>&1 && ! "$probe" "$work/before-$mode.png" "$w" 0 >/dev/null 2>&1 &&
    ! "$probe" "$work/before-$mode.png" 0 "$h" >/dev/null 2>&1 || fail "$mode: the screenshot is not ${w}x$h: the viewport is not the window"
  xdotool mousemove --window "$window" "$ex" "$ey" click 1
  sleep 3
  f12 "$work/data-$mode" after-$mode
  press=$(grep '"type":"press"' "$work/trace.jsonl" | tail -n 1) || fail "$mode: no press in the trace"
  px=$(sed -n 's/.*"x":\([-0-9.]*\).*/\1/p' <<<"$press")
  py=$(sed -n 's/.*"y":\([-0-9.]*\).*/\1/p' <<<"$press")
  awk -v px="$px" -v py="$py" -v x="$ex" -v y="$((h - ey))" 'BEGIN { exit !((px - x) ^ 2 + (py - y) ^ 2 <= 4) }' ||
    fail "$mode: the press arrived at ($px, $py), not at the end node's ($ex, $((h - ey)))"
  local radius=$((h / 25)) at
  for at in "$sx $sy" "$ex $ey"; do
    # shellcheck disable=SC2086
    share=$("$probe" --changed "$work/before-$mode.png" "$work/after-$mode.png" $at "$radius") || fail "cannot compare the screenshots"
    awk -v s="$share" 'BEGIN { exit !(s >= 0.1) }' || fail "$mode: nothing moved at ($at) after the click (share $share)"
  done
  echo "ok: $mode ${w}x$h: the click on the end node arrived at ($px, $py) and the character walked"
}

# Fullscreen on the 1024x768 display.
"$tako" --content "$content" --data-dir "$work/data-fullscreen" --scene Level001 --fullscreen --no-vsync \
  --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^tako$' | head -n 1) || fail "no game window appeared (fullscreen)"
sleep 3  # the character rises
click_end_node fullscreen 1024 768
kill -TERM "$game_pid"
wait "$game_pid" || fail "fullscreen: the game exited with status $?"
game_pid=""

# A landscape window resized to portrait after the start: the viewport, the mapping and the framing follow.
"$tako" --content "$content" --data-dir "$work/data-resized" --scene Level001 --windowed 640x360 --no-vsync \
  --trace "$work/trace.jsonl" >"$work/game.log" 2>&1 &
game_pid=$!
window=$(timeout 20 xdotool search --sync --name '^tako$' | head -n 1) || fail "no game window appeared (resized)"
sleep 1
xdotool windowsize --sync "$window" 480 600 || fail "the window could not be resized"
sleep 2.5
click_end_node resized 480 600
kill -TERM "$game_pid"
wait "$game_pid" || fail "resized: the game exited with status $?"
game_pid=""
