#!/usr/bin/env bash
# Refuses an include that climbs a layer. cmake/Layers.txt says which
# folders the code of each folder may include; every #include "folder/..."
# of a listed folder's files must name its own folder or one of those, and
# a Qt header is allowed only where the table says "qt". Prints one line per
# violation (file:line: what it must not include) and fails when there is one.
#
#   scripts/check-layers.sh [SOURCE_ROOT]
set -euo pipefail
root="${1:-$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)}"
cd "$root"
table=cmake/Layers.txt
[[ -r $table ]] || { echo "check-layers: $root/$table not found" >&2; exit 2; }

folders=$(awk '!/^[[:space:]]*(#|$)/ { print $1 }' "$table")
for folder in $folders; do
    [[ -d $folder ]] || { echo "check-layers: $table names $folder/, which is not a folder" >&2; exit 2; }
done
# Each file once, whatever folders of the table hold it.
mapfile -t files < <(find $folders -type f \( -name '*.h' -o -name '*.cpp' \) | sort -u)
[[ ${#files[@]} -gt 0 ]] || { echo "check-layers: no source files below $root" >&2; exit 2; }

grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' "${files[@]}" | awk -v table="$table" '
    # The table folder that holds a path: the longest one it starts with.
    function folderOf(path,    f, best) {
        best = ""
        for (f in uses)
            if (index(path, f "/") == 1 && length(f) > length(best))
                best = f
        return best
    }
    BEGIN {
        while ((getline line < table) > 0) {
            if (line ~ /^[[:space:]]*(#|$)/)
                continue
            n = split(line, field, /[[:space:]]+/)
            uses[field[1]] = " "
            for (i = 3; i <= n; ++i)
                uses[field[1]] = uses[field[1]] field[i] " "
        }
        close(table)
    }
    {
        # file:line:text; the path and the line number hold no colon.
        file = $0; sub(/:.*/, "", file)
        rest = substr($0, length(file) + 2)
        line = rest; sub(/:.*/, "", line)
        text = substr(rest, length(line) + 2)
        own = folderOf(file)
        if (!match(text, /"[^"]*"|<[^>]*>/))
            next
        header = substr(text, RSTART + 1, RLENGTH - 2)
        if (substr(text, RSTART, 1) == "<" && header ~ /^Q/) {
            if (index(uses[own], " qt ") == 0) {
                printf "%s:%s: %s/ must not include Qt (<%s>)\n", file, line, own, header
                ++bad
            }
        } else if (header ~ /(^|\/)\.\.\//) {
            printf "%s:%s: %s/ must not include by a path that leaves its folder (%s)\n",
                   file, line, own, header
            ++bad
        } else {
            used = folderOf(header)
            if (used != "" && used != own && index(uses[own], " " used " ") == 0) {
                printf "%s:%s: %s/ must not include %s/ (%s)\n", file, line, own, used, header
                ++bad
            }
        }
    }
    END {
        if (bad) {
            printf "%d include(s) break the layers of %s\n", bad, table
            exit 1
        }
    }'
