#!/usr/bin/env bash
# The tako command line refuses what it cannot run: each bad value gives exit 2 and a message that names it.
# Usage: command_line_test.sh TAKO CONTENT_DIR
set -uo pipefail
tako=$1 content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'wait 1e30\n' >"$work/forever.script"
failures=0

# expect STATUS FRAGMENT ARGS...: tako ARGS exits with STATUS and prints FRAGMENT on standard error (an empty
# FRAGMENT: whatever it prints, a quiet run too).
expect() {
  local status=$1 fragment=$2
  shift 2
  local got=0
  "$tako" --content "$content" --data-dir "$work/data" "$@" >"$work/out" 2>"$work/err" || got=$?
  if [ "$got" -ne "$status" ] || { [ -n "$fragment" ] && ! grep -qF -- "$fragment" "$work/err"; }; then
    echo "FAIL: tako $* exited $got (wanted $status), without '$fragment':"
    cat "$work/err"
    failures=$((failures + 1))
  fi
}

expect 2 "--dt: takes a number from 0.0001 to 0.3333 seconds, got 'nan'" --headless --dt nan
expect 2 "--dt: takes a number from 0.0001 to 0.3333 seconds, got '1'" --headless --dt 1
expect 2 "--seed takes a whole number from 0 to 18446744073709551615, got '-1'" --headless --seed -1
expect 2 "got '99999999999999999999'" --headless --seed 99999999999999999999
expect 2 "--frames: Value 2000000 not in range 0 to 1000000" --headless --frames 2000000
expect 2 "--screen takes WIDTHxHEIGHT, 1 to 16384 each" --headless --screen 20000x100
expect 2 "--trace: cannot write the trace file '$work/none/t.jsonl': No such file or directory" \
  --headless --scene Level001 --trace "$work/none/t.jsonl"
# In a window too, before it opens (SDL's offscreen driver stands in for a display).
SDL_VIDEODRIVER=offscreen expect 2 "--trace: cannot write the trace file" --scene Level001 --trace "$work/none/t.jsonl"
expect 2 "--trace: cannot write the trace file" --demo --trace "$work/none/t.jsonl"
expect 2 "script line 1: the wait must be from 0 to 3600 seconds, got '1e30'" --headless --script "$work/forever.script"
expect 2 "build index 99 is outside the build list" --headless --build-index 99
SDL_VIDEODRIVER=offscreen expect 2 "build index 99 is outside the build list" --build-index 99
expect 0 "" --headless --scene Level001 --frames 1 --dt 0.05 --seed 18446744073709551615

# The demo without a rendering backend says once that it takes no screenshots, and warns of none.
"$tako" --content "$content" --data-dir "$work/demo" --headless --demo >"$work/out" 2>"$work/err" || true
if [ "$(grep -c 'no screenshots' "$work/out")" -ne 1 ] || grep -qi 'screenshot' "$work/err"; then
  echo "FAIL: tako --headless --demo did not say once that it takes no screenshots, or warned of them:"
  cat "$work/out" "$work/err"
  failures=$((failures + 1))
fi

[ "$failures" -eq 0 ] || exit 1
echo "ok: every bad value was refused with exit 2 and its message, and the demo takes no screenshots quietly"
