#!/usr/bin/env bash
# Runs one suite of the ormiva.tools collection's tests, with the collection installed offline
# into a scratch folder and Ansible's own state kept there too:
#   run.sh SUITE SOURCE_DIR ORMIVA TAVLIN
# Suites: install, doc, sanity, tavlin, ormiva, ormiva_fake, fleet_tavlin, fleet_ormiva.
# A suite that cannot run here prints "SKIPPED: reason" and exits with 77. CTest runs each suite
# as ansible.SUITE; by hand, from the top folder: ansible/tests/run.sh tavlin . build/bin/ormiva
# build/bin/tavlin. ormiva_fake runs the ormiva suite's playbook with tests/fake_ormiva, and
# passing that fake as ORMIVA runs fleet_ormiva with it too.
set -euo pipefail
suite=$1
source=$(cd "$2" && pwd)
ormiva=$(realpath -m "$3")
tavlin=$(realpath -m "$4")
tests=$source/ansible/tests

skip() {
  echo "SKIPPED: $*"
  exit 77
}
fail() {
  echo "FAIL: $*" >&2
  exit 1
}

for tool in ansible-playbook ansible-galaxy ansible-doc; do
  command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (Debian package ansible-core)"
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
trap 'exit 130' INT TERM HUP
export ANSIBLE_HOME=$work/home ANSIBLE_LOCAL_TEMP=$work/home/tmp ANSIBLE_REMOTE_TEMP=$work/remote_tmp
export ANSIBLE_COLLECTIONS_PATH=$work/collections ANSIBLE_NOCOLOR=1 ANSIBLE_RETRY_FILES_ENABLED=0
# An empty configuration: no ansible.cfg of the folder or the user applies.
export ANSIBLE_CONFIG=$work/ansible.cfg
: >"$ANSIBLE_CONFIG"
ansible-galaxy collection install --offline "$source/ansible" -p "$work/collections" >"$work/galaxy.log" 2>&1 ||
  { cat "$work/galaxy.log" >&2; fail "ansible-galaxy collection install failed"; }
installed=$work/collections/ansible_collections/ormiva/tools

# The Python that runs Ansible also runs the modules on this host.
python=$(sed -n '1s/^#! *//p' "$(command -v ansible-playbook)")
python=${python#/usr/bin/env }
playbook() {
  ansible-playbook -i localhost, -e ansible_connection=local -e "ansible_python_interpreter=$python" \
    -e "work=$work/files" -e "samples=$source/samples" "$@"
}

case $suite in
  install)
    # The collection as installed: its source files and Galaxy's manifest, no tests and no build files.
    expected=$(printf '%s\n' FILES.json MANIFEST.json README.md meta/runtime.yml plugins/modules/ormiva.py \
      plugins/modules/tavlin.py)
    actual=$(cd "$installed" && find . -type f | sed 's|^\./||' | sort)
    [ "$actual" = "$expected" ] || fail "installed files differ:"$'\n'"$(diff <(echo "$expected") <(echo "$actual"))"
    project=$(sed -n 's/^project([a-z_]* VERSION \([0-9.]*\).*/\1/p' "$source/CMakeLists.txt")
    version=$(sed -n 's/^version: *//p' "$source/ansible/galaxy.yml")
    if [ -z "$project" ] || [ "$version" != "$project" ]; then
      fail "galaxy.yml has version '$version', the project '$project'"
    fi
    grep -q "\"version\": \"$project\"" "$installed/MANIFEST.json" || fail "MANIFEST.json names another version"
    ;;
  doc)
    for module in ormiva tavlin; do
      ansible-doc "ormiva.tools.$module" >"$work/$module.txt" 2>"$work/$module.err" ||
        { cat "$work/$module.err" >&2; fail "ansible-doc ormiva.tools.$module failed"; }
      [ ! -s "$work/$module.err" ] || { cat "$work/$module.err" >&2; fail "ansible-doc $module warned"; }
      for part in "> ORMIVA.TOOLS.${module^^}" "OPTIONS (= is mandatory):" "EXAMPLES:" "RETURN VALUES:"; do
        grep -qF -- "$part" "$work/$module.txt" || fail "ansible-doc $module shows no '$part'"
      done
    done
    ;;
  sanity)
    "$tests/sanity.sh" "$source/ansible" "$work" "$python"
    ;;
  tavlin)
    playbook -e "tavlin=$tavlin" "$tests/local_tavlin.yml"
    ;;
  ormiva)
    playbook -e "ormiva=$ormiva" -e fake=false "$tests/local_ormiva.yml"
    ;;
  ormiva_fake)
    playbook -e "ormiva=$tests/fake_ormiva" -e fake=true "$tests/local_ormiva.yml"
    ;;
  fleet_tavlin | fleet_ormiva)
    "$tests/fleet.sh" "${suite#fleet_}" "$source" "$ormiva" "$tavlin" "$work" "$python"
    ;;
  *)
    fail "no suite $suite"
    ;;
esac
