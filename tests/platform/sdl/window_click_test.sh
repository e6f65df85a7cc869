#!/usr/bin/env bash
# The game in a real X window (Xvfb): start it on the render demo, click into it with a real X input event
# (XTEST through xdotool), press F12 for a screenshot, close it, and check from the trace and the screenshot
# that the click arrived where it was made. Exit 77 (skipped) without Xvfb or xdotool.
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
for _ in $(seq 100); do grep -q '"kind":"scene"' "$work/trace.jsonl" 2>/dev/null && break; sleep 0.1; done
sleep 0.5

# Window coordinates (100, 60) from the top-left: pixel (100, 300) from the bottom-left of a 640x360 screen.
xdotool windowfocus --sync "$window" || true
xdotool mousemove --window "$window" 100 60 click 1
for _ in $(seq 50); do grep -q '"kind":"press"' "$work/trace.jsonl" && break; sleep 0.1; done
sleep 0.3
xdotool key F12
for _ in $(seq 50); do ls "$work"/data/screenshot-*.png >/dev/null 2>&1 && break; sleep 0.1; done
kill -TERM "$game_pid"
status=0
wait "$game_pid" || status=$?
game_pid=""
[ "$status" -eq 0 ] || fail "the game exited with status $status"

press=$(grep '"kind":"press"' "$work/trace.jsonl" | head -n 1) || fail "no press in the trace"
echo "$press" | grep -q '"source":"mouse"' || fail "the press did not come from the mouse: $press"
echo "$press" | grep -q '"x":100.0' || fail "press x is not 100: $press"
echo "$press" | grep -q '"y":300.0' || fail "press y is not 300 (bottom-left origin): $press"
grep -q '"kind":"end"' "$work/trace.jsonl" || fail "the game did not end cleanly"

shot=$(ls "$work"/data/screenshot-*.png 2>/dev/null | head -n 1) || true
[ -n "$shot" ] || fail "F12 wrote no screenshot"
# TAKO_WINDOW_TEST_SHOT=file keeps the screenshot (CI artefact, a look by eye).
[ -n "${TAKO_WINDOW_TEST_SHOT:-}" ] && cp "$shot" "$TAKO_WINDOW_TEST_SHOT"
read -r r g b < <("$probe" "$shot" 100 60) || fail "cannot read the screenshot"
[ "$r" -lt 60 ] && [ "$g" -lt 60 ] && [ "$b" -lt 70 ] || fail "no press mark at the click in the screenshot ($r $g $b)"
read -r r g b < <("$probe" "$shot" 600 20)
[ "$r" -gt 200 ] && [ "$g" -gt 200 ] || fail "the screenshot does not show the outside world's backdrop at the right ($r $g $b)"
echo "ok: the click arrived at (100, 300) and shows in the screenshot"
