#!/bin/sh
# Renders a manual page as plain ASCII text with CR LF line ends, for the Windows ZIP (a cmd
# window's "type" shows UTF-8 quotes and dashes as garbage): man_to_text.sh PAGE.1 PAGE.txt
set -eu
groff -man -Tascii -P-c "$1" | col -bx | sed 's/$/\r/' >"$2.part"
mv "$2.part" "$2"
