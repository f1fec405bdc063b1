#!/usr/bin/env bash
# Runs examples/DEMO.BAT under Wine with the programs of a cross build, and checks that every
# step ran: test_demo_bat.sh WINE_RUN SOURCE_DIR BIN_DIR.
set -euo pipefail
wine_run=$1
source=$2
bin=$3
# Wine's Z: drive is the host's root.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
output=$("$wine_run" cmd /c "$(windows_path "$source/examples/DEMO.BAT")" "$(windows_path "$bin")" \
  </dev/null 2>&1 | tr -d '\r')
fail() {
  printf 'FAIL: %s\n%s\n' "$*" "$output" >&2
  exit 1
}
for expected in '^10$' '^\+Server=mail1$' '^Replacing <Server=mail1> with <mail2>$' '^mail2$' \
  "its own backupfile" '^\(exit code 1\)$' '^TOOLS.GRb$' '^WIN.bak$'; do
  grep -Eq -- "$expected" <<<"$output" || fail "DEMO.BAT printed no line matching $expected"
done
