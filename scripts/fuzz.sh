#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a few seconds on its seed corpus.
# Usage: scripts/fuzz.sh [SECONDS_PER_TARGET]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

seconds="${1:-10}"
# Leaks of system libraries that our code cannot free are listed in fuzz/lsan.supp.
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
tako_install_deps
cmake --preset fuzz >/dev/null
# Each folder fuzz/<name> makes the target fuzz_<name>; only those (and what they link) are built.
names=()
for dir in fuzz/*/; do
  [ -f "$dir/CMakeLists.txt" ] && names+=("fuzz_$(basename "$dir")")
done
if [ ${#names[@]} -eq 0 ]; then
  echo "[fuzz] no fuzz targets yet"
  exit 0
fi
cmake --build --preset fuzz -j "$(tako_jobs)" --target "${names[@]}"
targets=()
for name in "${names[@]}"; do targets+=("build/fuzz/fuzz/${name#fuzz_}/$name"); done
for target in "${targets[@]}"; do
  name=$(basename "$target")
  corpus="fuzz/corpus/${name#fuzz_}"
  work=$(mktemp -d)
  [ -d "$corpus" ] && cp -r "$corpus"/. "$work"/
  echo "[fuzz] $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -print_final_stats=0 "$work" 2>&1 | tail -n 3
  rm -rf "$work"
done
