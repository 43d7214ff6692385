#!/usr/bin/env bash
# Fails when a C or C++ file of the repository (tracked, or new and not ignored) differs from
# what clang-format makes of it with the repo's .clang-format, and names each such file.
# Debian's clang-format 14 is the reference: other versions lay out some constructs differently.
set -euo pipefail
cd "$(dirname "$0")/.."
cf=$(command -v clang-format-14 || true)
if [ -z "$cf" ]; then
    echo "format: clang-format-14 not found (Debian's clang-format package)" >&2
    exit 1
fi
git rev-parse --is-inside-work-tree >/dev/null  # the file list comes from git
mapfile -t differs < <(git ls-files -z --cached --others --exclude-standard -- '*.c' '*.h' '*.cc' '*.cpp' '*.hpp' |
    xargs -0 -r -P "$(nproc)" -n 16 sh -c '
        for f; do
            [ -f "$f" ] || continue  # deleted but not yet committed
            "$0" --style=file "$f" | cmp -s - "$f" || echo "$f"
        done' "$cf" | sort)
if [ ${#differs[@]} -gt 0 ]; then
    echo "format: these files differ from clang-format (.clang-format):" >&2
    printf '  %s\n' "${differs[@]}" >&2
    echo "format: fix with: $(basename "$cf") -i <file>..." >&2
    exit 1
fi
echo "format: ok"
