#!/usr/bin/env bash
# Runs the real program headless from its start, on an empty data directory, with a runner script. The script's
# relative paths (screenshots) are written into OUT_DIR. With --render offscreen and no offscreen GL on this
# machine the test is skipped (exit 77).
# Usage: fresh_game.sh TAKO CONTENT_DIR OUT_DIR SCRIPT [TAKO ARGUMENTS...]
set -euo pipefail
tako=$1 content=$2 out=$3 script=$4
shift 4

case " $* " in
  # Sanitizer builds: Mesa's driver keeps blocks until it is unloaded; the unit tests check our own leaks.
  *" --render offscreen "*) export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ;;
esac

data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
mkdir -p "$out"
cd "$out"
rc=0
"$tako" --headless --content "$content" --data-dir "$data" --script "$script" "$@" 2>"$data/stderr.log" || rc=$?
if [ "$rc" -eq 3 ] && grep -q -- "--render offscreen:" "$data/stderr.log"; then
  echo "no offscreen GL here: $(cat "$data/stderr.log")"
  exit 77
fi
cat "$data/stderr.log" >&2
exit "$rc"
