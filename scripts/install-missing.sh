#!/usr/bin/env bash
# Installs the Debian packages whose check fails. Each argument is CHECK:PACKAGE, where CHECK is a
# command name (looked up on PATH) or an absolute path (a file that must exist; globs allowed).
# apt-get update runs once, and only when something is missing.
set -euo pipefail
missing=()
for pair in "$@"; do
  check=${pair%%:*}
  package=${pair#*:}
  if [[ $check == /* ]]; then
    compgen -G "$check" >/dev/null || missing+=("$package")
  else
    command -v "$check" >/dev/null 2>&1 || missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get update
$sudo apt-get install -y "${missing[@]}"
