#!/usr/bin/env bash
# `make bench`: builds Release, generates inputs, times ormiva and tavlin against the floor of
# their work (cat, with the flushes a durable write makes) and writes bench/results.md.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-missing.sh python3:python3 /usr/bin/time:time cmake:cmake g++:g++

cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc 2>/dev/null || echo 2)" >/dev/null
python3 bench/bench.py build-release/bin bench/work bench/results.md
