#!/usr/bin/env bash
# Builds the Windows ZIP of a cross build tree in a scratch folder and checks that it holds
# exactly the two programs, the manual pages as text and as HTML, the README and doc/, the licences
# and the examples:
# test_zip.sh CPACK BUILD_DIR SOURCE_DIR PACKAGE_FILE_NAME.
set -euo pipefail
cpack=$1
build=$2
source=$3
name=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cpack" -G ZIP --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
[ -f "$work/$name.zip" ] || fail "no $name.zip"
mkdir "$work/unpacked"
(cd "$work/unpacked" && cmake -E tar xf "$work/$name.zip")
root="$work/unpacked/$name"
expected=$(printf '%s\n' LICENSE LICENSE.dtl README.md ormiva.exe ormiva.html ormiva.txt tavlin.exe tavlin.html \
  tavlin.txt)
actual=$(cd "$root" && find . ! -type d | sed 's|^\./||' | grep -v '^examples/\|^doc/' | sort)
[ "$actual" = "$expected" ] || fail "packed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
diff -r "$source/examples" "$root/examples" || fail "the packed examples differ"
diff -r "$source/doc" "$root/doc" || fail "the packed documents differ"
for file in README.md LICENSE packaging/LICENSE.dtl; do
  cmp "$source/$file" "$root/${file#packaging/}" || fail "$file differs"
done
for page in ormiva tavlin; do
  grep -q $'^NAME\r$' "$root/$page.txt" || fail "$page.txt is no rendered manual page"
  if grep -q $'[\b\x1b]' "$root/$page.txt"; then fail "$page.txt holds overstrikes or escapes"; fi
  if LC_ALL=C grep -q '[^[:print:][:space:]]' "$root/$page.txt"; then
    fail "$page.txt holds bytes that are not ASCII"
  fi
  grep -q '<html>' "$root/$page.html" || fail "$page.html is no HTML page"
  grep -q 'WINDOWS' "$root/$page.txt" || fail "$page.txt has no Windows notes"
done
