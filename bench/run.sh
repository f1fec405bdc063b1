#!/usr/bin/env bash
# `make bench`: builds Release, generates inputs, times ormiva and tavlin against the floor
# (cat), a line editor (sed) and a peer INI editor (crudini), and writes bench/results.md.
set -euo pipefail
cd "$(dirname "$0")/.."

need=()
command -v hyperfine >/dev/null 2>&1 || need+=(hyperfine)
command -v crudini >/dev/null 2>&1 || need+=(crudini)
command -v python3 >/dev/null 2>&1 || need+=(python3)
[ -x /usr/bin/time ] || need+=(time)
command -v cmake >/dev/null 2>&1 || need+=(cmake)
command -v g++ >/dev/null 2>&1 || need+=(g++)
if [ ${#need[@]} -gt 0 ]; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get update
  $sudo apt-get install -y "${need[@]}"
fi

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
python3 bench/bench.py build-release/bin bench/work bench/results.md
