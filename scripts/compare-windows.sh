#!/usr/bin/env bash
# Runs the real jobs on samples/ with the Linux build and with the Windows build under Wine, and
# compares every file they leave, and what they print, byte for byte:
#   tavlin /d on every GRP file, then /c on each GRI file it wrote, also both with --utf8;
#   ormiva on every sample INI file with each edit of examples/ and one edit of every kind.
# compare-windows.sh [LINUX_BIN WINDOWS_BUILD]   (defaults: build/bin build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
linux_bin=$(realpath "${1:-build/bin}")
windows_build=$(realpath "${2:-build-windows}")
wine_run=$windows_build/wine-run
for program in "$linux_bin/ormiva" "$linux_bin/tavlin" "$windows_build/bin/ormiva.exe" \
  "$windows_build/bin/tavlin.exe" "$wine_run"; do
  [ -x "$program" ] || [ -f "$program" ] || { echo "missing: $program" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The one edit of every kind, with a condition and a variable.
cat >"$work/ALL.CMD" <<'CMD'
+[windows]run=notepad.exe
>[windows]load=nwpopup.exe
<[windows]load=clock.exe
-[Fonts]
+[Mail]Server=%MAILHOST%
#[Desktop]Wallpaper
IFEXISTENV MAILHOST +[Mail]Checked=1
[boot]shell=progman.exe,winfile.exe
CMD
sed -i 's/$/\r/' "$work/ALL.CMD"

jobs=0
# Runs one job in a copy of the sample folder for each build: "$1" names the job, "$@" after it
# is the command line (the program first, as "ormiva" or "tavlin").
run_job() {
  local name=$1 program=$2
  shift 2
  for build in linux windows; do
    local dir="$work/$build/$name"
    mkdir -p "$dir"
    cp "$work/input/"* "$dir/"
    if [ $build = linux ]; then
      (cd "$dir" && env -i MAILHOST=mail1 "$linux_bin/$program" "$@" >"$work/$build.$name.out" ||
        echo "exit $?" >>"$work/$build.$name.out")
    else
      # Under Wine the console lines end in CR LF, the host's newline: compared as "\n".
      (cd "$dir" && env -i HOME="$HOME" PATH=/usr/bin:/bin MAILHOST=mail1 "$wine_run" \
        "$windows_build/bin/$program.exe" "$@" | sed 's/\r$//' >"$work/$build.$name.out" ||
        echo "exit ${PIPESTATUS[0]}" >>"$work/$build.$name.out")
    fi
  done
  # tavlin writes the time of the run into the GRI file; the rest must be the same bytes.
  sed -i 's/^; Decompiled at .*\r$/; Decompiled at <time>\r/' "$work"/{linux,windows}/"$name"/*.GRI \
    2>/dev/null || true
  diff -r "$work/linux/$name" "$work/windows/$name" >&2 || { echo "FAIL: $name: files differ" >&2; return 1; }
  cmp "$work/linux.$name.out" "$work/windows.$name.out" >&2 ||
    { diff "$work/linux.$name.out" "$work/windows.$name.out" >&2; echo "FAIL: $name: output differs" >&2; return 1; }
  jobs=$((jobs + 1))
}

failed=0
for sample in samples/*/; do
  set_name=$(basename "$sample")
  rm -rf "$work/input"
  mkdir "$work/input"
  cp "$sample"* "$work/input/"
  cp examples/*.CMD "$work/ALL.CMD" "$work/input/"
  for grp in "$work/input/"*.GRP; do
    base=$(basename "$grp" .GRP)
    run_job "$set_name.d.$base" tavlin /d "$base.GRP" "$base.GRI" || failed=1
    # /c on the GRI file that /d wrote (the Linux one, so both builds read the same bytes).
    cp "$work/linux/$set_name.d.$base/$base.GRI" "$work/input/"
    run_job "$set_name.c.$base" tavlin /c "$base.GRP" "$base.GRI" || failed=1
    rm "$work/input/$base.GRI"
    # The same through UTF-8, where each build converts with its host's code-page functions.
    run_job "$set_name.du.$base" tavlin /d --utf8 "$base.GRP" "$base.GRI" || failed=1
    cp "$work/linux/$set_name.du.$base/$base.GRI" "$work/input/"
    run_job "$set_name.cu.$base" tavlin /c --utf8 "$base.GRP" "$base.GRI" || failed=1
    rm "$work/input/$base.GRI"
  done
  for ini in "$work/input/"*.INI; do
    base=$(basename "$ini" .INI)
    for cmd in ALL STAFF PROGMAN; do
      run_job "$set_name.$base.$cmd" ormiva /v "$base.INI" "$cmd.CMD" || failed=1
    done
  done
done
[ $failed = 0 ] || exit 1
echo "compare-windows: $jobs jobs, the same bytes from both builds"
