#!/usr/bin/env bash
# Builds tako and runs every test. Usage: scripts/test.sh [release|debug|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/deps.sh

preset="${1:-release}"
tako_install_deps
echo "[test] configuring the '$preset' build in build/$preset"
cmake --preset "$preset" >/dev/null
echo "[test] building with $(tako_jobs) jobs"
cmake --build --preset "$preset" -j "$(tako_jobs)"
echo "[test] running the tests"
ctest --preset "$preset" -j "$(tako_jobs)"
