#!/usr/bin/env bash
# The game in a real X window (Xvfb), played with real X input events (XTEST through xdotool):
# 1. on the render demo, a click, then F12 for a screenshot: the trace and the screenshot show the click where it
#    was made;
# 2. on Level006 at 30 and at 144 frames per second, right-button drags: a slow one turns the view part of the way
#    in, to the same place at both rates; a fast one turns it fully in; two long drags to the left turn it fully
#    back out (toward the outside the view turns at most 60 degrees a second, so one short drag may not). Each
#    state is read from an F12 screenshot: which world's backdrop shows along the bottom row.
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
[ "${slow[30]}" = "${slow[144]}" ] || fail "the same slow drag turned the view differently: ${slow[30]} at 30 fps, ${slow[144]} at 144"
echo "ok: the same drag turned the view alike at 30 and 144 frames per second"
