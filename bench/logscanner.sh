#!/usr/bin/env bash
# Speed and memory of the log scanner (tavrel-cli scan-log) against
# texlogsieve and `grep -c Warning` on logs of about 100 MB, made in a
# temporary folder by repeating real LaTeX logs:
#   typical  the log of a generated 300-page book with packages, a
#            bibliography and resolved references (a few boxes, font infos)
#   boxes    the same book set in narrow boxes, before BibTeX ran
#            (underfull boxes and undefined citations on every page)
#   errors   tests/data/runner/broken.log (errors, warnings of every kind)
# Every command writes to a pipe (grep stops at its first match when it
# writes to /dev/null). Peak memory is GNU time's "Maximum resident set size".
#
#   bench/logscanner.sh [size-MB] [path/to/tavrel-cli]
# Environment: RUNS (tavrel-cli and grep, default 5), TLS_TIMEOUT (seconds
# texlogsieve may run on each log, default 120; 0 skips it), LOGS (default
# "typical boxes errors"). texlogsieve's time grows faster than the log
# (twice the log takes about five times as long; 3 MB took minutes), so on
# 100 MB it is stopped at TLS_TIMEOUT and the ratio printed is a lower bound.
set -euo pipefail
size_mb=${1:-100}
here=$(cd "$(dirname "$0")" && pwd)
cli=$(readlink -f "${2:-$here/../build/bin/tavrel-cli}")
runs=${RUNS:-5}
tls_timeout=${TLS_TIMEOUT:-120}
logs=${LOGS:-"typical boxes errors"}
texlogsieve=$(kpsewhich -format=texmfscripts texlogsieve 2>/dev/null \
  || echo /usr/share/texlive/texmf-dist/scripts/texlogsieve/texlogsieve)

for tool in hyperfine pdflatex bibtex texlua timeout /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[[ -x $cli ]] || { echo "no tavrel-cli at $cli (build first)" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

# A book of pseudo-random text; "boxes" sets each paragraph in a narrow box.
make_book() { # style file
  awk -v style="$1" 'BEGIN {
    srand(7)
    n = split("the of and a to in is you that it he was for on are as with his they at be this have from or one had by word but not what all were we when your can said there use an each which she do how their if will up other about out many then them these so some her would make like him into time has look two more write go see number no way could people my than first water been call who oil its now find long down day did get come made may part analysis structure measurement distribution coefficient", w, " ")
    print "\\documentclass[11pt]{book}\\usepackage[T1]{fontenc}\\usepackage{lmodern}\\usepackage{amsmath}"
    print "\\usepackage{graphicx}\\usepackage{booktabs}\\usepackage[numbers]{natbib}\\usepackage{xcolor}\\usepackage{hyperref}"
    print "\\begin{document}\\tableofcontents"
    for (ch = 0; ch < 30; ch++) {
      printf "\\chapter{Chapter %d}\\label{ch:%d}\n", ch, ch
      for (sec = 0; sec < 6; sec++) {
        printf "\\section{Section %d.%d}\\label{sec:%d:%d}\n", ch, sec, ch, sec
        for (par = 0; par < 7; par++) {
          line = (style == "boxes") ? "\\noindent\\parbox{3cm}{" : ""
          k = 80 + int(rand() * 80)
          for (i = 0; i < k; i++) line = line w[1 + int(rand() * n)] " "
          if (rand() < 0.04) line = line "\\texttt{averyveryverylongidentifierwithoutbreaks} "
          if (rand() < 0.3) line = line sprintf("\\cite{key%d} ", int(rand() * 40))
          if (rand() < 0.2) line = line sprintf("see Section~\\ref{sec:%d:%d} ", int(rand() * (ch + 1)), int(rand() * 6))
          print line ((style == "boxes") ? "}" : "") "\n"
        }
        if (rand() < 0.4) printf "\\begin{equation} E = m c^2 \\label{eq:%d:%d}\\end{equation}\n", ch, sec
        if (rand() < 0.3) print "\\begin{figure}[htbp]\\centering\\rule{6cm}{3cm}\\caption{A figure}\\end{figure}"
      }
    }
    print "\\bibliographystyle{plainnat}\\bibliography{refs}\\end{document}"
  }' > "$2"
}

make_log() { # name -> $work/name.log (one copy)
  local name=$1 dir=$work/$1
  mkdir -p "$dir"
  case $name in
    errors) cp "$here/../tests/data/runner/broken.log" "$dir/book.log"; return ;;
    typical | boxes) make_book "$name" "$dir/book.tex" ;;
  esac
  for ((k = 0; k < 41; k++)); do
    printf '@article{key%d,\n  author={Author %d and Other Person},\n  title={Title %d},\n  journal={Journal},\n  year={%d}\n}\n' \
      "$k" "$k" "$k" $((1990 + k % 30))
  done > "$dir/refs.bib"
  (cd "$dir" && pdflatex -interaction=nonstopmode book.tex >/dev/null || true)
  if [[ $name == typical ]]; then
    (cd "$dir" && bibtex book >/dev/null || true
     pdflatex -interaction=nonstopmode book.tex >/dev/null || true
     pdflatex -interaction=nonstopmode book.tex >/dev/null || true)
  fi
}

# Repeats a log until it holds at least size_mb megabytes.
repeat_to_size() { # in out
  local want=$((size_mb * 1024 * 1024)) have=0 one
  one=$(stat -c %s "$1")
  : > "$2"
  while ((have < want)); do cat "$1" >> "$2"; have=$((have + one)); done
}

peak_kb() { # command... -> max RSS in kB, output to a pipe
  /usr/bin/time -f '%M' -o "$work/rss" "$@" | cat > /dev/null || true
  cat "$work/rss"
}

mean() { # index of a command in the last hyperfine export
  jq -r ".results[$1].mean" "$work/$name.json"
}

echo "tavrel-cli: $cli"
echo "texlogsieve: $texlogsieve (one run, at most $tls_timeout s); others: $runs runs; every command writes to a pipe"
for name in $logs; do
  make_log "$name"
  log=$work/$name.log
  repeat_to_size "$work/$name/book.log" "$log"
  bytes=$(stat -c %s "$log")
  entries=$("$cli" scan-log "$log" | wc -l)
  out_bytes=$("$cli" scan-log "$log" | wc -c)
  echo
  echo "== $name: $((bytes / 1024 / 1024)) MB log, $entries entries, $((out_bytes / 1024 / 1024)) MB of JSON lines"
  hyperfine -N -i --output=pipe --warmup 1 --runs "$runs" --export-json "$work/$name.json" \
    "$cli scan-log $log" "grep -c Warning $log" | grep -E 'Benchmark|Time|Range'
  if command -v jq >/dev/null; then
    awk -v a="$(mean 0)" -v b="$(mean 1)" 'BEGIN { printf "tavrel-cli / grep: %.2f\n", a / b }'
  fi
  echo "peak memory: tavrel-cli $(peak_kb "$cli" scan-log "$log") kB, grep $(peak_kb grep -c Warning "$log") kB"
  if ((tls_timeout > 0)); then
    /usr/bin/time -f '%e %M' -o "$work/tls" \
      timeout "$tls_timeout" texlua "$texlogsieve" --no-heartbeat "$log" | cat > /dev/null || true
    read -r secs rss < <(tail -1 "$work/tls")
    if awk -v s="$secs" -v t="$tls_timeout" 'BEGIN { exit !(s < t) }'; then
      echo "texlogsieve: ${secs} s, peak memory ${rss} kB"
      bound=""
    else
      echo "texlogsieve: stopped after ${tls_timeout} s without finishing, peak memory ${rss} kB so far"
      bound="at least "
    fi
    if command -v jq >/dev/null; then
      awk -v s="$secs" -v a="$(mean 0)" -v b="$bound" 'BEGIN { printf "texlogsieve / tavrel-cli: %s%.0f\n", b, s / a }'
    fi
  fi
done
