#!/usr/bin/env bash
# Start-up time of Tavrel to a visible main window under Xvfb: the median
# of several runs, each in fresh temporary HOME and XDG folders with the
# settings already present (so the first-run path is not taken).
#
#   bench/startup.sh [runs] [path/to/Tavrel]
#
# PAD_KEYS=N pads the settings section with N junk keys of 40 characters
# (40000 make a 2 MB file, 400000 a 21 MB one), as a settings file that
# other tools have filled would be.
set -euo pipefail
runs=${1:-9}
binary=${2:-"$(dirname "$0")/../build/bin/Tavrel"}
binary=$(readlink -f "$binary")
command -v Xvfb >/dev/null && command -v xdotool >/dev/null || {
  echo "needs Xvfb and xdotool" >&2; exit 1; }

display=:$((90 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
work=$(mktemp -d)
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
sleep 1

times=()
for ((i = 1; i <= runs; i++)); do
  root="$work/run$i"
  mkdir -p "$root"/{home,config/Tavrel,data,runtime}
  chmod 700 "$root/runtime"
  {
    printf '[Tavrel2000]\nStartFirstTime=0\nShowTips=0\n'
    awk -v n="${PAD_KEYS:-0}" 'BEGIN { for (i = 0; i < n; i++) printf "Junk%06d=%040d\n", i, i }'
  } > "$root/config/Tavrel/Tavrel2000.ini"
  # The first start in a profile prepares the user folder and writes the
  # default-settings file; the second, timed, is the start a user has daily.
  for pass in prepare time; do
    start=$(date +%s%N)
    env HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
        XDG_RUNTIME_DIR="$root/runtime" DISPLAY="$display" "$binary" >/dev/null 2>&1 &
    pid=$!
    until DISPLAY="$display" xdotool search --onlyvisible --name '^Tavrel XP' >/dev/null 2>&1; do
      sleep 0.005
    done
    end=$(date +%s%N)
    kill "$pid"; wait "$pid" 2>/dev/null || true
  done
  times+=($(((end - start) / 1000000)))
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "runs (ms): ${times[*]}"
echo "median start-up to visible main window: ${sorted[$((runs / 2))]} ms"
