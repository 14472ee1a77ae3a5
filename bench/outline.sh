#!/usr/bin/env bash
# Outline of a generated 20 MB LaTeX document with tavrel-cli: wall time
# (hyperfine, several runs) and peak resident memory (GNU time). The goal is
# under a third of a second. The document is made in a temporary folder: a
# book of chapters, sections, subsections and \input lines between ordinary
# paragraphs full of other commands, with non-ASCII text and CR LF line ends.
#
#   bench/outline.sh [runs] [path/to/tavrel-cli] [megabytes]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
runs=${1:-10}
cli=$(readlink -f "${2:-$here/../build/bin/tavrel-cli}")
megabytes=${3:-20}
command -v hyperfine >/dev/null || { echo "needs hyperfine" >&2; exit 1; }
[ -x /usr/bin/time ] || { echo "needs GNU time (/usr/bin/time)" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
doc=$work/book.tex

python3 - "$doc" "$megabytes" <<'EOF'
import random, sys
path, megabytes = sys.argv[1], int(sys.argv[2])
random.seed(7)
words = ("the of structure outline theorem Größe naïve proof lemma value Schätzung "
         "matrix operator field measure space kernel tensor équation").split()
def sentence():
    parts = []
    for _ in range(random.randint(8, 20)):
        r = random.random()
        w = random.choice(words)
        if r < 0.06: parts.append(r"\emph{%s}" % w)
        elif r < 0.10: parts.append(r"\cite{key%d}" % random.randint(1, 500))
        elif r < 0.13: parts.append(r"$\alpha_{%d} + \beta^{2}$" % random.randint(1, 9))
        elif r < 0.15: parts.append(r"\ref{sec:%d}" % random.randint(1, 900))
        else: parts.append(w)
    return " ".join(parts) + "."
out = [r"\documentclass{book}", r"\usepackage[utf8]{inputenc}", r"\begin{document}"]
size, n = 0, 0
limit = megabytes * 1024 * 1024
while size < limit:
    n += 1
    block = []
    if n % 40 == 1:
        block.append(r"\chapter{Chapter %d: Größen}" % n)
    block.append(r"\section{Section %d}\label{sec:%d}" % (n, n))
    for s in range(random.randint(1, 3)):
        block.append(r"\subsection*{Part %d.%d of the {\em main} line}" % (n, s))
        for _ in range(random.randint(2, 4)):
            block.append(" ".join(sentence() for _ in range(random.randint(3, 6))))
            block.append("% \\section{commented out} " + sentence())
    if n % 7 == 0:
        block.append(r"\input{chapters/part%d}" % n)
        block.append(r"\begin{figure}\includegraphics{fig%d.pdf}\caption{A figure}\end{figure}" % n)
    text = "\r\n".join(block) + "\r\n"
    out.append(text)
    size += len(text.encode("utf-8"))
out.append(r"\end{document}")
with open(path, "w", encoding="utf-8", newline="") as f:
    f.write("\r\n".join(out))
EOF

echo "document: $(du -h "$doc" | cut -f1) ($(stat -c %s "$doc") bytes), $(wc -l < "$doc") lines"
echo "entries: $("$cli" outline "$doc" | wc -l)"
hyperfine --warmup 2 --runs "$runs" --export-json "$work/times.json" \
  "'$cli' outline '$doc' > /dev/null"
python3 - "$work/times.json" <<'EOF'
import json, sys
r = json.load(open(sys.argv[1]))["results"][0]
print("outline: mean %.3f s, median %.3f s, min %.3f s, max %.3f s (goal < 0.333 s)"
      % (r["mean"], r["median"], r["min"], r["max"]))
EOF
/usr/bin/time -v "$cli" outline "$doc" 2> "$work/time.txt" > /dev/null
echo "peak memory (Maximum resident set size): $(awk -F': ' '/Maximum resident/ {print $2}' "$work/time.txt") kB"
# The same program with no output to measure how much of it is start-up.
/usr/bin/time -v "$cli" --help 2> "$work/idle.txt" > /dev/null
echo "peak memory of tavrel-cli --help (start-up alone): $(awk -F': ' '/Maximum resident/ {print $2}' "$work/idle.txt") kB"
