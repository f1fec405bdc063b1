#!/usr/bin/env bash
# Builds the Debian package of a build tree in a scratch folder, checks its control fields and
# contents, unpacks it and runs the programs it holds:
# test_deb.sh CPACK BUILD_DIR SOURCE_DIR PACKAGE_NAME VERSION.
set -euo pipefail
cpack=$1
build=$2
source=$3
name=$4
version=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is not installed (Debian packages dpkg-dev, file)"
done

"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack failed"; }
debs=("$work"/out/*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single .deb: ${debs[*]}"
deb=${debs[0]}

field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = "$name" ] || fail "Package is '$(field Package)', not $name"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)', not $version"
[ -n "$(field Maintainer)" ] || fail "no Maintainer field"
[ -n "$(field Description)" ] || fail "no Description field"
# Computed by dpkg-shlibdeps from what the programs link against; C++ programs need both.
depends=$(field Depends)
[[ "$depends" == *libc6* ]] || fail "Depends is '$depends'"

dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/ormiva usr/bin/tavlin usr/share/man/man1/ormiva.1 usr/share/man/man1/tavlin.1 \
  "usr/share/doc/$name/examples" "usr/share/doc/$name/copyright" \
  "usr/share/doc/$name/ansible/galaxy.yml" "usr/share/doc/$name/ansible/plugins/modules/ormiva.py" \
  "usr/share/doc/$name/ansible/plugins/modules/tavlin.py"; do
  [ -e "$work/root/$file" ] || fail "the package holds no /$file"
done

# The copyright file is machine-readable, and each licence text in it is the licence file's, word
# for word: the lines of a License field after its first, unindented, " ." as an empty line.
copyright="$work/root/usr/share/doc/$name/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "the copyright file has no Format line"
grep -qx "Copyright: $(sed -n 's/^Copyright (c) //p' "$source/LICENSE")" "$copyright" ||
  fail "the copyright file names not the copyright of LICENSE"
licence_text() {
  awk -v name="$1" '$0 == "License: " name { on = 1; next } on && !/^ / { exit }
    on { sub(/^ /, ""); print ($0 == "." ? "" : $0) }' "$copyright"
}
# The licence files from the line that begins their terms.
from() { sed -n "/^$2/,\$p" "$1"; }
[ "$(licence_text Expat)" = "$(from "$source/LICENSE" Permission)" ] ||
  fail "the Expat licence of the copyright file is not that of LICENSE"
[ "$(licence_text BSD-3-clause)" = "$(from "$source/packaging/LICENSE.dtl" Redistribution)" ] ||
  fail "the BSD-3-clause licence of the copyright file is not that of packaging/LICENSE.dtl"

"$source/packaging/smoke_test.sh" "$work/root/usr/bin" "$source/samples"
