#!/usr/bin/env bash
# Saved progress in real play. A fresh start opens the main menu; level 1-1 is started from its page and played
# by its solution; finishing it saves the progress and returns to the menu, where level 1-2 is started. The game
# is killed (SIGKILL) in the middle of that level. Started again, it finds the progress intact, asks nothing, and
# the menu starts the level that was being played.
# Usage: save_kill_test.sh TAKO CONTENT_DIR
set -euo pipefail
tako=$1 content=$2

work=$(mktemp -d)
game_pid=""
cleanup() {
  [ -n "$game_pid" ] && kill -9 "$game_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; for f in "$work"/*.log "$work"/*.jsonl; do [ -f "$f" ] && { echo "--- $f"; cat "$f"; }; done; exit 1; }

# The first session: the menu, the first level by its solution, then one step along the front wall of the second
# level (not its solution, which takes one tap: the level must stay unfinished however long the game runs on before
# it is killed), and play on.
step=MapManager/OutsideMap/OutsideCubeManager/Cube_1_0_0/Node_wz
title_play=UI/GameCenterMenu/Background/Buttons/Play
level_1=UI/ChapterMenu/Background/Folder/Content/LevelButton_1
level_2=UI/ChapterMenu/Background/Folder/Content/LevelButton_2
level_play=UI/LevelMenu/Background/Card/Play
{
  printf 'wait 6\nexpect scene MainMenu\n'
  printf 'click %s\nwait 0.5\nclick %s\nwait 1.2\nclick %s\nwait 1.5\n' "$title_play" "$level_1" "$level_play"
  cat "$content/levels/solutions/Level001.script"
  # Back on the level page, which returns to the chapter page after 5 s.
  printf 'wait 14\nexpect scene MainMenu\nclick %s\nwait 1.2\nclick %s\nwait 1.5\n' "$level_2" "$level_play"
  printf 'expect scene Level002\nexpect saved-int PersistentGameData CurrentLevel 3\nwait 2.5\n'
  printf 'tap node %s\nwait 5\nexpect node-under OUTSIDE %s\nexpect steps 1\nwait 3600\n' "$step" "$step"
} >"$work/first.script"
"$tako" --headless --content "$content" --data-dir "$work/data" --script "$work/first.script" \
  --trace "$work/first.jsonl" >"$work/first.log" 2>&1 &
game_pid=$!

# Killed once the second level runs and the player has moved in it (the last expectation before the long wait).
moved=$(grep -c '' "$work/first.script")
moved=$((moved - 1))
for _ in $(seq 600); do
  grep -q "\"expect_met\",\"line\":$moved," "$work/first.jsonl" 2>/dev/null && break
  kill -0 "$game_pid" 2>/dev/null || fail "the first session ended before it was killed"
  sleep 0.05
done
grep -q "\"expect_met\",\"line\":$moved," "$work/first.jsonl" || fail "the first session never reached the second level"
grep -q '"expect_failed"' "$work/first.jsonl" && fail "the first session failed an expectation"
kill -9 "$game_pid"
status=0
wait "$game_pid" 2>/dev/null || status=$?
game_pid=""
[ "$status" -eq 137 ] || fail "the first session was not killed in play (exit status $status)"

# The second session: the progress of the finished level, no save question, no damaged file, and the menu starts
# the level again.
cat >"$work/second.script" <<SCRIPT
wait 6
expect scene MainMenu
expect saved-int PersistentGameData CurrentLevel 3
expect nolog warning ""
expect nolog error ""
click $title_play
wait 0.5
click $level_2
wait 1.2
click $level_play
wait 1.5
expect scene Level002
SCRIPT
status=0
"$tako" --headless --content "$content" --data-dir "$work/data" --script "$work/second.script" \
  --trace "$work/second.jsonl" >"$work/second.log" 2>&1 || status=$?
[ "$status" -eq 0 ] || fail "the second session exited with $status"
ls "$work/data" | grep -q corrupt && fail "a save file was found damaged: $(ls "$work/data")"
echo "killed in the second level, started again: the progress was kept and play resumed there"
