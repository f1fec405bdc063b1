#!/usr/bin/env bash
# Runs the programs on the shipped examples in a scratch folder and shows what they did.
set -euo pipefail
bin=$(cd "${1:-build/bin}" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "(demo output comes here)"
