#!/usr/bin/env bash
# Runs the programs on the shipped examples in a scratch folder and shows what they did.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# Usage: demo.sh [--keep] [FOLDER]; --keep leaves the scratch folder in place and names it.
keep=false
if [ "${1:-}" = --keep ]; then
  keep=true
  shift
fi
# The programs: the folder given, else a checkout's build/bin, else the installed ones.
if [ $# -ge 1 ]; then
  bin=$(cd "$1" && pwd)
elif [ -x "$here/../build/bin/ormiva" ]; then
  bin=$(cd "$here/../build/bin" && pwd)
elif command -v ormiva >/dev/null && command -v tavlin >/dev/null; then
  bin=$(dirname "$(command -v ormiva)")
else
  echo "demo.sh: ormiva and tavlin not found; give the folder that holds them" >&2
  exit 2
fi
work=$(mktemp -d)
if $keep; then
  trap 'printf "\nThe files are kept in %s\n" "$work"' EXIT
else
  trap 'rm -rf "$work"' EXIT
fi
cd "$work"

step() { printf '\n=== %s\n' "$*"; }
run() { printf '$ %s\n' "$*"; "$@" </dev/null || printf '(exit code %d)\n' "$?"; }
# The files use CR LF line ends; show them without the CR.
show() {
  printf -- '--- %s\n' "$1"
  if [ -f "$1" ]; then tr -d '\r' <"$1"; else echo "($1 is not there)"; fi
}
changes() { diff -u --strip-trailing-cr --label "$1" --label "$2" "$1" "$2" || true; }

step "tavlin: decompile a Program Manager group to editable text, and build it back"
cp "$here/TOOLS.GRP" .  # a Windows 3.1 group (samples/win31igdrv)
run "$bin/tavlin" /d TOOLS.GRP TOOLS.GRI
show TOOLS.GRI
run "$bin/tavlin" /c TOOLS.GRP TOOLS.GRI
echo
echo "(\"10\": tavlin stored the new group in 1 block (1) and flushed it without error (0))"
ls -l TOOLS.GRP TOOLS.GRb || true
echo "(TOOLS.GRb is the group as it was; TOOLS.GRP was created from TOOLS.GRI)"

step "tavlin: rename an item of a group with icons, and build it back over the old group"
cp "$here/MAIN.GRP" .  # the Main group of a Windows 3.1 installation (samples/win31igdrv)
run "$bin/tavlin" /d MAIN.GRP MAIN.GRI
# An item's section is named by its title.
sed 's/^\[Windows Setup\]/[Setup]/' MAIN.GRI >MAIN.NEW && mv MAIN.NEW MAIN.GRI
echo "MAIN.GRI edited: the item [Windows Setup] is now"
grep -a '^\[Setup\]' MAIN.GRI | tr -d '\r'
run "$bin/tavlin" /c MAIN.GRP MAIN.GRI
echo
echo "(\"10\" again: stored and flushed; MAIN.GRb is the group as it was)"
ls -l MAIN.GRP MAIN.GRb || true
echo "(each item keeps the icon images of the old group's item with the same icon file and number)"

step "ormiva: edit WIN.INI by STAFF.CMD"
cp "$here/WIN.INI" "$here/STAFF.CMD" .
show STAFF.CMD
MAILHOST=mail1 run "$bin/ormiva" /v WIN.INI STAFF.CMD
echo "The old file is kept as WIN.bak; what changed:"
changes WIN.bak WIN.INI

step "ormiva: a login batch of INI/CMD pairs"
cp "$here/PROGMAN.INI" "$here/PROGMAN.CMD" "$here/LOGIN.ICM" .
show LOGIN.ICM
show PROGMAN.CMD
MAILHOST=mail2 run "$bin/ormiva" /v /c LOGIN.ICM
changes WIN.bak WIN.INI
changes PROGMAN.bak PROGMAN.INI

step "ormiva: preview a change without touching any file, then run it only where it changes"
cp "$here/WIN.INI" WIN2.INI
MAILHOST=mail3 run "$bin/ormiva" /s --dry-run --diff WIN2.INI STAFF.CMD
echo "Files named WIN2.* afterwards (the dry run wrote nothing, so there is no WIN2.bak):"
ls WIN2.* || true
echo "Now WIN.INI as the batch left it: every change is already there, so the file stays as it is"
MAILHOST=mail2 run "$bin/ormiva" /v --skip-unchanged WIN.INI STAFF.CMD  # as the batch left it

step "ormiva: a refused INI file name leaves everything alone"
run "$bin/ormiva" WIN.bak STAFF.CMD
echo "The files of the scratch folder at the end:"
ls
