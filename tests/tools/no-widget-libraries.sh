#!/usr/bin/env bash
# Fails when the program given links Qt's widget or print-support library,
# directly or through another library (ldd lists both).
#
#   no-widget-libraries.sh PROGRAM
set -euo pipefail
program="$1"
libraries=$(ldd "$program")
# A program that draws links Qt's painting library; without it in the list,
# ldd did not show what the program loads.
if ! grep -q 'libQt6Gui\.so' <<<"$libraries"; then
    echo "ldd lists no libQt6Gui for $program:" >&2
    echo "$libraries" >&2
    exit 1
fi
if found=$(grep -E 'libQt6(Widgets|PrintSupport)\.so' <<<"$libraries"); then
    echo "$program links what only the windows need:" >&2
    echo "$found" >&2
    exit 1
fi
echo "$program links neither libQt6Widgets nor libQt6PrintSupport"
