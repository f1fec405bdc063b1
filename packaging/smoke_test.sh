#!/usr/bin/env bash
# Runs installed copies of ormiva and tavlin on small examples: smoke_test.sh BIN_DIR SAMPLES_DIR.
# Shows that the installed programs start, find what they link against and do their job.
set -euo pipefail
bin=$(cd "$1" && pwd)
samples=$(cd "$2" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# run STATUS PROGRAM ARGS...: runs in the scratch folder with no input and the stand-ins off,
# keeps stdout in $work/stdout and fails unless the exit status is STATUS.
run() {
  local want=$1 got=0
  shift
  (cd "$work" && env -u ORMIVA_SHELL_ENV -u ORMIVA_NETWARE MAILHOST=mail1 "$@") \
    </dev/null >"$work/stdout" 2>"$work/stderr" || got=$?
  if [ "$got" != "$want" ]; then
    cat "$work/stdout" "$work/stderr" >&2
    fail "$* ended with $got, not $want"
  fi
}

for program in ormiva tavlin; do
  [ -x "$bin/$program" ] || fail "$bin/$program is missing or not executable"
done

# ormiva: the first example of its manual page.
cp "$here/smoke/WIN.INI" "$here/smoke/STAFF.CMD" "$work/"
run 0 "$bin/ormiva" /s WIN.INI STAFF.CMD
cmp "$work/WIN.INI" "$here/smoke/expected/WIN.INI" || fail "ormiva wrote another WIN.INI"
cmp "$work/WIN.bak" "$here/smoke/WIN.INI" || fail "ormiva's backup WIN.bak is not the old WIN.INI"
run 2 "$bin/ormiva"

# tavlin: a real group to text and back to a group.
cp "$samples/win31igdrv/MAIN.GRP" "$work/MAIN.GRP"
run 0 "$bin/tavlin" /d MAIN.GRP MAIN.GRI
grep -qx $'PRGName=Main\r' "$work/MAIN.GRI" || fail "tavlin /d wrote no PRGName=Main line"
run 0 "$bin/tavlin" /c NEW.GRP MAIN.GRI
[ "$(tail -c 2 "$work/stdout")" = 10 ] || fail "tavlin /c did not report one block written"
[ "$(head -c 4 "$work/NEW.GRP")" = PMCC ] || fail "tavlin /c wrote no group file"
run 4 "$bin/tavlin" /d MISSING.GRP MISSING.GRI

echo "ormiva and tavlin in $bin work"
