#!/usr/bin/env bash
# Builds tako and starts it: in a window when a display is there, otherwise the headless demo.
# Extra arguments go to the game (see `build/release/tako --help`).
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

tako_install_deps
echo "[play] configuring and building the release build in build/release"
cmake --preset release >/dev/null
cmake --build --preset release -j "$(tako_jobs)" --target tako
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  echo "[play] starting the game in a window: tako $*"
  exec build/release/src/app/tako "$@"
else
  echo "[play] no display found: running the headless demo"
  exec build/release/src/app/tako --demo --render offscreen "$@"
fi
