#!/usr/bin/env bash
# Opening a 20 MB, 400,000-line document: time from launch to the document's
# window (title "Tavrel XP - [file]"), the process's peak resident memory,
# and the longest blocking of the event loop while typing, scrolling and
# saving it (from the debug log's "Event loop blocked" lines).
#
#   bench/bigfile.sh [runs] [path/to/Tavrel] [prose]
#
# With "prose" the document is about 20 MB of 225,000 lines of 60 to 200
# characters, which wrap in the window (word wrap is on, as shipped); the
# first Ctrl+End then has to find where the last line is shown.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-5}
binary=$(readlink -f "${2:-$here/../build/bin/Tavrel}")
kind=${3:-}
work=$(mktemp -d)
display=:$((200 + RANDOM % 100))
Xvfb "$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
export DISPLAY=$display
big=$work/big.tex
if [[ $kind == prose ]]; then
  bash "$here/make-bigfile.sh" "$big" 225000 prose >/dev/null
else
  bash "$here/make-bigfile.sh" "$big" >/dev/null
fi
echo "document: $(du -h "$big" | cut -f1), $(wc -l < "$big") lines"
sleep 1

start_tavrel() { # root
  local root=$1
  mkdir -p "$root"/{home,config/Tavrel,data,runtime}
  chmod 700 "$root/runtime"
  printf '[Tavrel2000]\nStartFirstTime=0\nShowTips=0\nReopen=0\ndebug=1\nMaximized=1\n' \
    > "$root/config/Tavrel/Tavrel2000.ini"
  env HOME="$root/home" XDG_CONFIG_HOME="$root/config" XDG_DATA_HOME="$root/data" \
    XDG_RUNTIME_DIR="$root/runtime" "$binary" "$big" >/dev/null 2>&1 &
  echo $!
}

times=()
peaks=()
for ((i = 1; i <= runs; i++)); do
  root=$work/run$i
  t0=$(date +%s%N)
  pid=$(start_tavrel "$root")
  until xdotool search --onlyvisible --name 'Tavrel XP - \[' >/dev/null 2>&1; do sleep 0.005; done
  t1=$(date +%s%N)
  times+=($(((t1 - t0) / 1000000)))
  sleep 0.5
  if ((i == runs)); then
    # Type, scroll and save while the stall watch logs any blocking; only
    # what the log gets from here on counts.
    mark=$(wc -l < "$root/data/Tavrel/Tavrel.log")
    xdotool mousemove 600 400 click 1
    xdotool type --delay 5 'Typing into a big document \section{x} '
    for _ in $(seq 40); do xdotool key Next; done
    xdotool key ctrl+End ctrl+Home
    for _ in $(seq 40); do xdotool key Next; done
    xdotool key ctrl+s
    sleep 2
  fi
  peaks+=($(awk '/VmHWM/ {print int($2 / 1024)}' /proc/"$pid"/status))
  kill "$pid"; wait "$pid" 2>/dev/null || true
done

sorted=($(printf '%s\n' "${times[@]}" | sort -n))
echo "launch to document window (ms): ${times[*]}; median ${sorted[$((runs / 2))]}"
echo "peak resident memory (MB): ${peaks[*]}"
log=$work/run$runs/data/Tavrel/Tavrel.log
load=$(head -n "$mark" "$log" | grep -o 'Event loop blocked for [0-9]*' | awk '{print $5}' | sort -n | tail -1 || true)
echo "event loop blocked while loading: ${load:-under 100} ms"
blocked=$(tail -n +"$((mark + 1))" "$log" | grep -o 'Event loop blocked for [0-9]*' | awk '{print $5}' | sort -n | tail -1 || true)
echo "longest event-loop block while typing, scrolling and saving: ${blocked:-none over 100} ms"
