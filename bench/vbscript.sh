#!/usr/bin/env bash
# The VBScript interpreter against Python 3 on the same work, one pair of
# scripts per workload in bench/vbscript/ (NAME.vbs and NAME.py print the
# same lines):
#   work  arithmetic, string building, a recursive function,
#         Scripting.Dictionary, arrays and objects
#   loop  a plain counting loop (Python's inside a function)
#   dict  Scripting.Dictionary against dict with string keys
# Whole processes: wall time with hyperfine, CPU time (user + system) with
# GNU time, best of the runs. Python is run as its real executable, so a
# version manager's shim (pyenv) adds nothing to its time; PYTHON=/usr/bin/python3
# picks another one. The goal is no
# more time than Python.
#
#   bench/vbscript.sh [runs] [path/to/tavrel-cli] [workload...]
set -euo pipefail
runs=${1:-5}
here=$(cd "$(dirname "$0")" && pwd)
cli=$(readlink -f "${2:-"$here/../build/bin/tavrel-cli"}")
shift $(($# < 2 ? $# : 2))
workloads=("$@")
[[ ${#workloads[@]} -gt 0 ]] || workloads=(work loop dict)
for tool in hyperfine python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[[ -x $cli ]] || { echo "no tavrel-cli at $cli; build first (Release)" >&2; exit 1; }
python=${PYTHON:-$(python3 -c 'import sys; print(sys.executable)')}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{home,config,data,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"

cpu() {
  local best=""
  for _ in $(seq "$runs"); do
    local t
    t=$( { /usr/bin/time -f "%U %S" $1 >/dev/null; } 2>&1 | awk '{ print $1 + $2 }')
    if [[ -z $best ]] || awk -v a="$t" -v b="$best" 'BEGIN { exit !(a < b) }'; then best=$t; fi
  done
  echo "$best"
}

summary=""
for name in "${workloads[@]}"; do
  vbs_cmd="$cli run-script $here/vbscript/$name.vbs"
  py_cmd="$python $here/vbscript/$name.py"
  if ! diff <($vbs_cmd) <($py_cmd); then
    echo "$name: the two scripts print different results" >&2
    exit 1
  fi
  echo "== $name"
  hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/$name.md" \
    -n "tavrel-cli run-script $name.vbs" "$vbs_cmd" \
    -n "python3 $name.py" "$py_cmd"
  cat "$work/$name.md"
  vbs_cpu=$(cpu "$vbs_cmd")
  py_cpu=$(cpu "$py_cmd")
  summary+=$(awk -v n="$name" -v v="$vbs_cpu" -v p="$py_cpu" \
    'BEGIN { printf "  %-6s VBScript %6.2f s  Python %6.2f s  ratio %5.2f\n", n, v, p, v / p }')$'\n'
done
echo
echo "CPU time (user + system), best of $runs (goal: ratio at most 1.00):"
printf '%s' "$summary"
