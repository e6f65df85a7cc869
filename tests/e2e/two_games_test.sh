#!/usr/bin/env bash
# Two games on one data directory. The first holds it while it waits for its script (a FIFO); a second one on the
# same directory must refuse to start, name the first one, and leave the saved files alone; one on another
# directory starts. Once the first has ended (also when it is killed), the directory is free again.
# Usage: two_games_test.sh TAKO CONTENT_DIR
set -euo pipefail
tako=$1 content=$2

work=$(mktemp -d)
first_pid=""
cleanup() {
  [ -n "$first_pid" ] && kill -9 "$first_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done; exit 1; }

run() {  # run NAME DATA_DIR ARGS...: a short headless run; its exit code is in $rc
  local name=$1 dir=$2
  shift 2
  rc=0
  timeout 30 "$tako" --headless --content "$content" --data-dir "$dir" --scene Sandbox "$@" >"$work/$name.log" 2>&1 || rc=$?
}

# The first game blocks reading its script until one is written to the FIFO.
start_first() {
  rm -f "$work/hold.script"
  mkfifo "$work/hold.script"
  "$tako" --headless --content "$content" --data-dir "$work/data" --scene Sandbox \
    --script "$work/hold.script" >"$work/first.log" 2>&1 &
  first_pid=$!
  for _ in $(seq 100); do
    [ "$(cat "$work/data/tako.lock" 2>/dev/null)" = "$first_pid" ] && return
    sleep 0.1
  done
  fail "the first game did not take the data directory"
}

# Saves of an earlier session, which a refused game must not touch.
mkdir -p "$work/data"
printf '{"Id":"PersistentGameData","PersistType":3,"IntegerDictionary":{"_keys":["CurrentLevel"],"_values":[4]}}' \
  >"$work/data/PersistentGameData.json"
printf 'earlier' >"$work/data/PersistentGameData~json.previous"
(cd "$work/data" && ls -l --time-style=full-iso && sha256sum ./*) >"$work/before.txt"

start_first
run second "$work/data" --frames 5
[ "$rc" -eq 3 ] || fail "the second game on the same directory exited with $rc, not 3"
grep -q "the data directory $work/data is in use by another tako (process $first_pid)" "$work/second.log" ||
  fail "the second game did not say that the data is in use by the first"
run elsewhere "$work/other" --frames 5
[ "$rc" -eq 0 ] || fail "a game on another directory exited with $rc"

printf 'frames 3\nexpect scene Sandbox\nexpect nolog error ""\n' >"$work/hold.script"
wait "$first_pid" || fail "the first game failed after the second was refused"
first_pid=""
(cd "$work/data" && ls -l --time-style=full-iso --ignore=tako.lock && sha256sum ./*.json ./*previous) >"$work/after.txt"
grep -v tako.lock "$work/before.txt" | diff - "$work/after.txt" >"$work/diff.log" ||
  fail "the saved files changed"

run third "$work/data" --frames 5
[ "$rc" -eq 0 ] || fail "a game after the first had ended exited with $rc"

# A killed game leaves no lock behind.
start_first
kill -9 "$first_pid"
wait "$first_pid" 2>/dev/null || true
first_pid=""
run after_kill "$work/data" --frames 5
[ "$rc" -eq 0 ] || fail "a game after a killed one exited with $rc"
echo "two games on one data directory: the second refused, the saves unchanged"
