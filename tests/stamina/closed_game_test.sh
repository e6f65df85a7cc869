#!/usr/bin/env bash
# Stamina across runs: the points spent in one game are caught up when the next starts, by the clock then: one
# point per ten minutes since the due time, with the next one due at its own time; days later, full.
# Usage: closed_game_test.sh TAKO CONTENT_DIR
set -euo pipefail
tako=$1 content=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

play() {  # play NAME SCRIPT_LINES: one game on the shared data directory, from a scene without stamina
  local name=$1
  printf '%s\n' "$2" >"$work/$name.script"
  if ! timeout 60 "$tako" --headless --content "$content" --data-dir "$work/data" --scene LanguageSample \
      --script "$work/$name.script" >"$work/$name.log" 2>&1; then
    echo "FAIL: game $name"
    cat "$work/$name.log"
    exit 1
  fi
}

play spend 'clock set "2026-03-01 10:00:00"
load StaminaSample
click /Canvas/Play
click /Canvas/Play
click /Canvas/Play
frames 1
expect stamina 2
expect stamina-due 10 0.02'

# 25 minutes later: the point due at 10:10 and the one of 10:20; the next is due at 10:30.
play later 'clock set "2026-03-01 10:25:00"
load StaminaSample
expect stamina 4
expect stamina-due 5 0.02
expect log info 大于十分钟但体力未满
expect nolog warning Stamina'

# The caught-up points were stored with the new due time: a game a minute later finds them again.
play again 'clock set "2026-03-01 10:26:00"
load StaminaSample
expect stamina 4
expect stamina-due 4 0.02
click /Canvas/Play
frames 1
expect stamina 3'

# Days later: full.
play days 'clock set "2026-03-04 09:00:00"
load StaminaSample
expect stamina 5
expect stamina-due none
expect log info 超时满体力'
echo "closed-game stamina: 4 games passed"
