#!/usr/bin/env bash
# `make fuzz`: builds the libFuzzer targets (clang, ASan + UBSan) and runs each one, in parallel,
# for FUZZ_SECONDS seconds (default 600) on a working copy of its seed corpus. Crashes land in
# fuzz/findings/<target>/; the last lines of each log are printed at the end.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${FUZZ_SECONDS:-600}

scripts/install-missing.sh clang++:clang \
  "/usr/lib/llvm-*/lib/clang/*/lib/linux/libclang_rt.fuzzer-x86_64.a:libclang-rt-dev"

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc 2>/dev/null || echo 2)" >/dev/null

pids=()
targets=()
for binary in build-fuzz/bin/fuzz_*; do
  target=$(basename "$binary")
  targets+=("$target")
  corpus=fuzz/corpus-work/$target
  findings=fuzz/findings/$target
  mkdir -p "$corpus" "$findings"
  [ -d "fuzz/seeds/$target" ] && cp -n fuzz/seeds/"$target"/* "$corpus"/ 2>/dev/null || true
  "$binary" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1 >"fuzz/findings/$target.log" 2>&1 &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  if ! wait "${pids[$i]}"; then
    echo "${targets[$i]}: FOUND A PROBLEM (see fuzz/findings/${targets[$i]}.log)"
    status=1
  fi
done
for target in "${targets[@]}"; do
  echo "== $target"
  grep -E '^(#[0-9]+.*(DONE|pulse)|stat::number_of_executed_units|stat::peak_rss_mb)' \
    "fuzz/findings/$target.log" | tail -n 3
done
exit $status
