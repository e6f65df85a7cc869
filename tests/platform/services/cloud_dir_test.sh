#!/usr/bin/env bash
# Two games on two data directories that share one cloud folder (--cloud-dir), as two machines would through a
# sync tool, started the way a player starts them (no --scene). The first has progress and no cloud save yet: its
# start-up copies the progress to the folder. The second is a fresh install: its start-up takes that progress
# without asking. Then the bad folders: a missing one, one with a damaged file, one that cannot be written; each
# game reaches the main menu, says what is wrong once, and loses nothing.
# Usage: cloud_dir_test.sh TAKO CONTENT_DIR
set -euo pipefail
tako=$1 content=$2

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT

# The option is taken before any sign-in, and a missing folder is left missing (it may be a share not there).
"$tako" --headless --content "$content" --data-dir "$work/data" --cloud-dir "$work/no-such-folder" --frames 2 \
  >"$work/option.log" 2>&1 || { echo "FAIL: --cloud-dir refused"; cat "$work/option.log"; exit 1; }
[ ! -e "$work/no-such-folder" ] || { echo "FAIL: the missing cloud folder was made"; exit 1; }

if ! grep -q '"InitializeGame"' "$content/scenes/InitScene.json"; then
  echo "skipped: the start scene does not run the start-up yet"
  exit 77
fi

fail() { echo "FAIL: $*"; for f in "$work"/*.log; do echo "--- $f"; cat "$f"; done; exit 1; }

# The start-up has time-outs of 7 and 14 s; the main menu comes well within this.
printf 'wait 16\nexpect scene MainMenu\n' >"$work/start.script"

start() {  # start NAME DATA_DIR CLOUD_DIR [EXPECT...] [-- WRAPPER...]: a game from its start scene
  local name=$1 data=$2 cloud=$3
  shift 3
  local script="$work/$name.script"
  cp "$work/start.script" "$script"
  local wrapper=()
  while [ $# -gt 0 ]; do
    if [ "$1" = "--" ]; then shift; wrapper=("$@"); break; fi
    echo "expect $1" >>"$script"
    shift
  done
  rc=0
  timeout 90 "${wrapper[@]}" "$tako" --headless --content "$content" --data-dir "$data" --cloud-dir "$cloud" \
    --script "$script" >"$work/$name.log" 2>&1 || rc=$?
  [ "$rc" -eq 0 ] || fail "$name exited with $rc"
}
count() { grep -c -- "$1" "$2" || true; }
device_files() { find "$1" -maxdepth 1 -name 'device-*.kv' | wc -l; }

# The first machine's record says level 4 is unlocked; its cloud save is empty.
mkdir -p "$work/first" "$work/cloud"
printf '%s' '{"Id":"PersistentGameData","PersistType":3,"IntegerDictionary":{"_keys":["CompletedLevel","CompletedChapter","CurrentLevel","CurrentChapter","MenuState","ChapterState","LevelState","ChapterBoundary","DashTest"],"_values":[4,0,4,0,0,0,0,99,-1]},"FloatDictionary":{"_keys":[],"_values":[]},"BooleanDictionary":{"_keys":["BgmOn","SfxOn","NodeOn","SignOut"],"_values":[true,true,true,false]},"StringDictionary":{"_keys":["Language"],"_values":["en"]},"Vector3Dictionary":{"_keys":[],"_values":[]}}' \
  >"$work/first/PersistentGameData.json"
start first "$work/first" "$work/cloud" 'saved-int PersistentGameData CurrentLevel 4' 'nolog error ""' \
  'nolog warning ""'
[ "$(device_files "$work/cloud")" -eq 1 ] || fail "the first game did not write its one file to the cloud folder"
grep -qP '^i\t\d+\tCurrentLevel\t4$' "$work"/cloud/device-*.kv || fail "the cloud folder does not hold level 4"

# A fresh install on the second machine takes the progress from the folder, with no dialog.
start second "$work/second" "$work/cloud" 'saved-int PersistentGameData CurrentLevel 4' 'nolog error ""' \
  'nolog warning ""'
[ "$(device_files "$work/cloud")" -eq 2 ] || fail "the two games do not keep one file each in the folder"

# A missing folder: sign-in fails at once with one warning, the game starts on its own progress, and the folder
# is not made (it may be a share that is not there).
start missing "$work/first" "$work/no-such-folder" 'saved-int PersistentGameData CurrentLevel 4' 'nolog error ""'
[ "$(count 'Cloud folder .*no-such-folder does not exist' "$work/missing.log")" -eq 1 ] ||
  fail "a missing folder was not said once"
[ ! -e "$work/no-such-folder" ] || fail "the missing folder was made"

# A damaged file claiming far more progress is set aside and wins nothing.
cp -r "$work/cloud" "$work/damaged"
printf 'tako-cloud 2\ni\t9999999999999\tCurrentLevel\t99\ni\t9999999999999\tCompl' >"$work/damaged/device-broken.kv"
start damaged "$work/second" "$work/damaged" 'saved-int PersistentGameData CurrentLevel 4' 'nolog error ""'
[ "$(count 'device-broken.kv is damaged' "$work/damaged.log")" -eq 1 ] || fail "the damaged file was not said once"
ls "$work"/damaged/device-broken.kv.corrupt-* >/dev/null 2>&1 || fail "the damaged file was not kept aside"
grep -rqP '\tCurrentLevel\t99$' "$work/second" && fail "the damaged value reached the second game's files"

# A folder that cannot be written: the progress from it still loads; saves stay on this machine with one error.
# Root may write anywhere, so then the game runs as nobody.
mkdir -p "$work/third"
cp -r "$work/cloud" "$work/readonly"
rm "$work"/readonly/device-*.kv
cp "$(grep -lP '^i\t\d+\tCurrentLevel\t4$' "$work"/cloud/device-*.kv | head -1)" "$work/readonly/"
chmod 777 "$work" "$work/third"
chmod 555 "$work/readonly"
as_nobody=()
[ "$(id -u)" -eq 0 ] && as_nobody=(setpriv --reuid=65534 --regid=65534 --clear-groups)
start readonly "$work/third" "$work/readonly" 'saved-int PersistentGameData CurrentLevel 4' -- "${as_nobody[@]}"
[ "$(count 'cannot be written' "$work/readonly.log")" -eq 1 ] || fail "the folder that cannot be written was not said once"
[ "$(count '\[E\]' "$work/readonly.log")" -eq 1 ] || fail "more errors than the one for the folder"
[ "$(device_files "$work/readonly")" -eq 1 ] || fail "the folder that cannot be written changed"
grep -qP '^i\t\d+\tCurrentLevel\t4$' "$work/third/cloud-local.kv" || fail "the progress was not kept on the machine"
echo "cloud folder shared by two games: progress carried over; missing, damaged and read-only folders handled"
