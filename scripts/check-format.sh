#!/usr/bin/env bash
# Checks the layout of the C++ sources against .clang-format: lists every
# file clang-format would change and fails if there is one. Changes nothing.
# clang-format 14 is what .clang-format was written for (other versions lay
# out some constructs differently); CLANG_FORMAT names another binary.
set -euo pipefail
cd "$(dirname "$0")/.."

format=${CLANG_FORMAT:-}
if [[ -z $format ]]; then
    format=clang-format
    command -v clang-format-14 >/dev/null && format=clang-format-14
fi
if ! command -v "$format" >/dev/null; then
    echo "check-format: $format not found (Debian: apt-get install clang-format-14)" >&2
    exit 2
fi

# Our own sources only: test data and fuzz corpora are input, and anything
# generated or brought in from elsewhere is not ours to lay out.
mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) \
    -not -path 'tests/data/*' -not -path 'tests/fuzz/corpus/*' \
    -not -path '*/third_party/*' -not -path '*/3rdparty/*' \
    -not -path '*_autogen/*' -not -name 'moc_*' -not -name 'ui_*' | LC_ALL=C sort)

# A broken .clang-format must not pass for badly laid-out files.
"$format" --style=file --dump-config >/dev/null

# One run over all files; each file not laid out right gets one line
# "FILE:LINE:COLUMN: error: code should be clang-formatted".
status=0
report=$("$format" --dry-run -Werror --ferror-limit=1 --style=file "${files[@]}" 2>&1) || status=$?
mapfile -t unformatted < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' <<<"$report" \
    | LC_ALL=C sort -u)
if ((status != 0 && ${#unformatted[@]} == 0)); then
    echo "$report" >&2
    exit 2
fi

if ((${#unformatted[@]})); then
    echo "Not laid out as .clang-format says (${#unformatted[@]} of ${#files[@]} files):" >&2
    printf '  %s\n' "${unformatted[@]}" >&2
    echo "Fix with: $format -i FILE..." >&2
    exit 1
fi
echo "All ${#files[@]} files are laid out as .clang-format says."
