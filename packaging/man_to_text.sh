#!/bin/sh
# Renders a manual page as plain text with CR LF line ends, for the Windows ZIP:
# man_to_text.sh PAGE.1 PAGE.txt
set -eu
groff -man -Tutf8 -P-c "$1" | col -b | sed 's/$/\r/' >"$2.part"
mv "$2.part" "$2"
