#!/usr/bin/env bash
# Fails when a manual page makes groff warn, on a terminal or on paper, or when a rendered line
# is wider than an 80-column terminal.
set -euo pipefail

if ! command -v groff >/dev/null 2>&1; then
  echo "groff is not installed (Debian package groff-base)" >&2
  exit 1
fi

status=0
for page in "$@"; do
  for device in utf8 ps; do
    warnings=$(groff -man -ww -z -T"$device" "$page" 2>&1 >/dev/null)
    if [ -n "$warnings" ]; then
      printf '%s (-T%s):\n%s\n' "$page" "$device" "$warnings" >&2
      status=1
    fi
  done
  wide=$(groff -man -Tascii -P-cbou "$page" 2>/dev/null | awk 'length > 80 { print NR ": " $0 }')
  if [ -n "$wide" ]; then
    printf '%s: lines wider than 80 columns:\n%s\n' "$page" "$wide" >&2
    status=1
  fi
done
exit "$status"
