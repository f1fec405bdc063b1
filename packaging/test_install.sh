#!/usr/bin/env bash
# cmake --install into a scratch prefix installs exactly the programs, their manual pages, the
# copyright file, the README and doc/, the examples and the Ansible collection, and the installed
# programs work:
# test_install.sh CMAKE BUILD_DIR SOURCE_DIR DOC_DIR (DOC_DIR relative to the prefix).
set -euo pipefail
cmake=$1
build=$2
source=$3
docdir=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A blank in the prefix catches unquoted paths in the install rules.
prefix="$work/install root"

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "cmake --install failed"; }

# Nothing beyond what the programs need: no libraries, headers or test binaries.
expected=$(printf '%s\n' bin/ormiva bin/tavlin "$docdir/README.md" "$docdir/copyright" \
  share/man/man1/ormiva.1 share/man/man1/tavlin.1 | sort)
actual=$(cd "$prefix" && find . ! -type d | sed 's|^\./||' | grep -v "^$docdir/examples/\|^$docdir/ansible/\|^$docdir/doc/" | sort)
[ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
diff -r "$source/examples" "$prefix/$docdir/examples" || fail "the installed examples differ"
diff -r "$source/doc" "$prefix/$docdir/doc" || fail "the installed documents differ"
# The collection's source without its tests and build file, installable from there.
diff -r -x tests -x CMakeLists.txt -x __pycache__ "$source/ansible" "$prefix/$docdir/ansible" || fail "the installed collection differs"
if command -v ansible-galaxy >/dev/null 2>&1; then
  ansible-galaxy collection install --offline "$prefix/$docdir/ansible" -p "$work/collections" >"$work/galaxy.log" 2>&1 ||
    { cat "$work/galaxy.log" >&2; fail "ansible-galaxy cannot install the installed collection"; }
  [ -f "$work/collections/ansible_collections/ormiva/tools/plugins/modules/ormiva.py" ] ||
    fail "ansible-galaxy installed no ormiva module"
else
  echo "ansible-galaxy is not installed: the installed collection is not installed with it"
fi
for page in ormiva tavlin; do
  cmp "$source/packaging/$page.1" "$prefix/share/man/man1/$page.1" || fail "$page.1 differs"
done

"$source/packaging/smoke_test.sh" "$prefix/bin" "$source/samples"
