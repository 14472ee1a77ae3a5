#!/usr/bin/env bash
# A full spelling check of the 20 MB, 400,000-line document, side by side:
# Hunspell's own command (`hunspell -l -t`, every word, TeX mode) against
# Tavrel's pass over the whole document (the idle pass of Auto Spell: the
# TeX word walk and the dictionary, no word changed), both with en_US.
#
#   bench/spell-vs-hunspell.sh [path/to/spell_bench]
#
# Needs the hunspell command (apt-get install hunspell) and a build with
# Google Benchmark (build/tests-bin/spell_bench).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
bench=${1:-$here/../build/tests-bin/spell_bench}
command -v hunspell >/dev/null || { echo "the hunspell command is missing: apt-get install hunspell" >&2; exit 1; }
[[ -x $bench ]] || { echo "$bench is missing: build with Google Benchmark installed" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
bash "$here/make-bigfile.sh" "$work/big.tex" >/dev/null
start=$(date +%s%N)
hunspell -l -t -d en_US "$work/big.tex" > /dev/null
hunspell_ms=$((($(date +%s%N) - start) / 1000000))
tavrel_ms=$(QT_QPA_PLATFORM=offscreen HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  "$bench" --benchmark_filter=IdlePassWholeDocument --benchmark_format=csv 2>/dev/null \
  | awk -F, '/IdlePassWholeDocument/ {print int($3)}')
echo "hunspell -l -t:           $hunspell_ms ms"
echo "Tavrel whole-document pass: $tavrel_ms ms"
awk -v h="$hunspell_ms" -v t="$tavrel_ms" 'BEGIN {printf "Tavrel takes %.2f of hunspell'"'"'s time\n", t / h}'
