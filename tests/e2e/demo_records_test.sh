#!/usr/bin/env bash
# The demo plays its levels as a player would: on the progress saved in the data directory, which it only adds to,
# and without the warnings of a level started without saved records.
# Usage: demo_records_test.sh TAKO CONTENT_DIR
set -euo pipefail
tako=$1 content=$2

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; cat "$work/out" "$work/err" "$work/data/PersistentGameData.json" 2>/dev/null; exit 1; }

mkdir -p "$work/data"
printf '%s' '{"Id":"PersistentGameData","PersistType":3,"IntegerDictionary":{"_keys":["CurrentLevel"],"_values":[5]},' \
  '"BooleanDictionary":{"_keys":["SfxOn"],"_values":[false]},"StringDictionary":{"_keys":["Language"],"_values":["fi"]}}' \
  >"$work/data/PersistentGameData.json"
status=0
"$tako" --content "$content" --data-dir "$work/data" --headless --demo >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 0 ] || fail "the demo exited with $status"
grep -q "PersistentGameData not created" "$work/err" && fail "a level ran without the saved records"
# The saved keys stay in their places, the missing ones follow: the level first, the settings as they were.
record=$(cat "$work/data/PersistentGameData.json")
[[ "$record" == *'"IntegerDictionary":{"_keys":["CurrentLevel",'*'"_values":[13,'* ]] ||
  fail "after the nine levels the level reached is not 13"
# Playing Level001 and Level003 did what their first-time hints show: both are remembered as done.
[[ "$record" == *'"BooleanDictionary":{"_keys":["SfxOn","BgmOn","NodeOn","SignOut","ReduceMotion","TapHintDone","TurnHintDone"],"_values":[false,true,true,false,false,true,true]}'* ]] ||
  fail "the player's settings were not kept, or the hints were not remembered"
[[ "$record" == *'"StringDictionary":{"_keys":["Language"],"_values":["fi"]}'* ]] || fail "the player's language was not kept"
echo "the demo played on the saved progress: level 5 became 13, the settings stayed"
