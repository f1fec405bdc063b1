#!/usr/bin/env bash
# ansible-test sanity on the collection: sanity.sh COLLECTION_SOURCE WORK_DIR PYTHON.
# ansible-test wants the collection under a path ending in ansible_collections/ormiva/tools, so it
# runs on a copy. `compile` is ansible-test's own run. For `validate-modules` and `pep8`
# ansible-test would install pinned requirements from PyPI into a virtual environment, which an
# offline host cannot; their checkers (shipped with ansible-test) run here with the Python that
# runs Ansible and Debian's python3-voluptuous and python3-pycodestyle instead, with ansible-test's
# settings and the collection's ignore file. A check that cannot run says why; when none can run
# the suite is skipped (exit 77).
set -euo pipefail
source=$1
work=$2
python=$3

command -v ansible-test >/dev/null 2>&1 || { echo "SKIPPED: ansible-test is not installed (Debian package ansible-core)"; exit 77; }
checkers=$("$python" -c 'import ansible_test, os; print(os.path.dirname(ansible_test.__file__))')/_util/controller/sanity
core=$("$python" -c 'from ansible.release import __version__ as v; print(".".join(v.split(".")[:2]))')
version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
root=$work/sanity/ansible_collections/ormiva/tools
mkdir -p "$(dirname "$root")"
cp -r "$source" "$root"
cd "$root"
modules=(plugins/modules/*.py)
ran=0
failed=0

echo "== compile (ansible-test, Python $version)"
if ansible-test sanity --test compile --python "$version" --color no; then
  ran=$((ran + 1))
else
  failed=1
fi

echo "== validate-modules (ansible-test's checker, Debian's python3-voluptuous)"
if "$python" -c 'import voluptuous, yaml' 2>/dev/null; then
  ran=$((ran + 1))
  # --arg (the checker takes an option's unique beginning) also loads each module and holds the
  # options it accepts against its documentation.
  PYTHONPATH=$work/sanity "$python" "$checkers/validate-modules/validate.py" --format json --arg \
    --collection ansible_collections/ormiva/tools \
    --collection-version "$(sed -n 's/^version: *//p' galaxy.yml)" "${modules[@]}" >"$work/validate.json" || true
  # Reports what the ignore file does not list, as ansible-test does.
  "$python" - "$work/validate.json" "tests/sanity/ignore-$core.txt" <<'EOF' || failed=1
import json, os, sys
report = json.load(open(sys.argv[1]))
ignored = set(open(sys.argv[2]).read().split('\n')) if os.path.exists(sys.argv[2]) else set()
errors = ['%s: %s: %s' % (path, e['code'], e['msg']) for path, found in report.items() for e in found['errors']
          if '%s validate-modules:%s' % (path, e['code']) not in ignored]
errors += ['%s: trace: %s' % (path, t) for path, found in report.items() for t in found['traces']]
print('\n'.join(errors) if errors else 'validate-modules: no errors')
sys.exit(1 if errors else 0)
EOF
else
  echo "SKIPPED validate-modules: $python has no voluptuous (Debian package python3-voluptuous)"
fi

echo "== pep8 (pycodestyle with ansible-test's settings, Debian's python3-pycodestyle)"
if "$python" -c 'import pycodestyle' 2>/dev/null; then
  ran=$((ran + 1))
  ignore=$(grep -v '^#' "$checkers/pep8/current-ignore.txt" | sort | paste -sd,)
  "$python" -m pycodestyle --max-line-length 160 --config /dev/null --ignore "$ignore" "${modules[@]}" \
    tests/fake_ormiva && echo "pep8: no errors" || failed=1
else
  echo "SKIPPED pep8: $python has no pycodestyle (Debian package python3-pycodestyle)"
fi

[ $failed = 0 ] || { echo "FAIL: sanity found errors" >&2; exit 1; }
[ $ran -gt 0 ] || { echo "SKIPPED: no sanity check could run"; exit 77; }
