#!/bin/sh
# Renders a manual page as HTML, for the Windows ZIP: man_to_html.sh PAGE.1 PAGE.html
set -eu
# No creation date, so the same page always gives the same file.
groff -man -Thtml -P-l "$1" | sed "/^<!-- CreationDate:/d" >"$2.part"
mv "$2.part" "$2"
