#!/usr/bin/env bash
# The VBScript interpreter against Python 3 on the same loop-heavy work
# (bench/vbscript/work.vbs and work.py: arithmetic, string building, a
# recursive function, Scripting.Dictionary, arrays and objects). Both must
# print the same lines. Wall time with hyperfine, CPU time (user + system)
# with GNU time; the goal is no more than 2 times Python's time.
#
#   bench/vbscript.sh [runs] [path/to/tavrel-cli]
set -euo pipefail
runs=${1:-5}
here=$(cd "$(dirname "$0")" && pwd)
cli=$(readlink -f "${2:-"$here/../build/bin/tavrel-cli"}")
for tool in hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[[ -x $cli ]] || { echo "no tavrel-cli at $cli; build first (Release)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{home,config,data,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"

vbs_cmd="$cli run-script $here/vbscript/work.vbs"
py_cmd="python3 $here/vbscript/work.py"
if ! diff <($vbs_cmd) <($py_cmd); then
  echo "the two scripts print different results" >&2
  exit 1
fi

hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/times.md" \
  -n "tavrel-cli run-script work.vbs" "$vbs_cmd" \
  -n "python3 work.py" "$py_cmd"

cpu() {
  local best=""
  for _ in $(seq "$runs"); do
    local t
    t=$( { /usr/bin/time -f "%U %S" $1 >/dev/null; } 2>&1 | awk '{ print $1 + $2 }')
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}
vbs_cpu=$(cpu "$vbs_cmd")
py_cpu=$(cpu "$py_cmd")
echo
cat "$work/times.md"
echo
echo "CPU time (user + system), best of $runs:"
printf '  %-10s %6.2f s\n' VBScript "$vbs_cpu" Python "$py_cpu"
awk -v v="$vbs_cpu" -v p="$py_cpu" 'BEGIN { printf "  ratio      %6.2f (goal: at most 2.00)\n", v / p }'
