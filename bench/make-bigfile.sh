#!/usr/bin/env bash
# Writes a realistic LaTeX document of about 20 MB and exactly 400,000 lines
# (LF line ends, UTF-8): a preamble, chapters, sections and subsections,
# paragraphs of prose with inline math, citations and accented words,
# displayed equations, lists, tables and comments. The same path and
# arguments give the same bytes every time.
#
#   bench/make-bigfile.sh OUTPUT [lines] [prose]
#
# With "prose" the paragraphs' lines are 60 to 200 characters long, as
# text typed without hard line breaks is, and wrap in a window of usual
# width; otherwise they are 49 to 80 characters.
set -euo pipefail
if (($# < 1)); then
  echo "usage: $0 OUTPUT [lines]" >&2
  exit 1
fi
out=$1
lines=${2:-400000}
kind=${3:-}
if [[ $kind == prose ]]; then shortest=60; spread=141; else shortest=49; spread=32; fi

LC_ALL=C awk -v total="$lines" -v shortest="$shortest" -v spread="$spread" '
function rnd(n) { return int(rand() * n) }
function emit(s) {
  if (count >= total - 1) return 0
  print s
  count++
  return 1
}
function word(   r) {
  r = rnd(100)
  if (r < 7) return utf[rnd(nutf)]
  if (r < 10) return "$" math[rnd(nmath)] "$"
  if (r < 12) return "\\emph{" words[rnd(nwords)] "}"
  if (r < 13) return "\\cite{key" rnd(900) "}"
  if (r < 14) return "\\ref{eq:" rnd(5000) "}"
  return words[rnd(nwords)]
}
function prose_line(width,   s, w) {
  s = word()
  while (length(s) < width) {
    w = word()
    s = s " " w
  }
  if (rnd(12) == 0) s = s "."
  return s
}
function paragraph(   n, i) {
  n = 3 + rnd(6)
  for (i = 0; i < n; i++)
    if (!emit(prose_line(shortest + rnd(spread)))) return
  emit("")
}
function equation(   n) {
  if (count + 6 >= total - 1) return
  n = ++eqno
  emit("\\begin{equation}\\label{eq:" n "}")
  emit("  " math[rnd(nmath)] " = \\sum_{k=1}^{n} " math[rnd(nmath)] " + \\int_0^\\infty e^{-t^2}\\,dt")
  emit("  \\quad\\text{f\303\274r alle } k \\in \\mathbb{N}")
  emit("\\end{equation}")
  emit("")
}
function itemize(   n, i) {
  n = 3 + rnd(4)
  if (count + n + 4 >= total - 1) return
  emit("\\begin{itemize}")
  for (i = 0; i < n; i++) emit("  \\item " prose_line(30 + rnd(25)))
  emit("\\end{itemize}")
  emit("")
}
function table(   i) {
  if (count + 10 >= total - 1) return
  emit("\\begin{table}[ht]")
  emit("  \\centering")
  emit("  \\begin{tabular}{|l|r|r|}")
  emit("    \\hline")
  for (i = 0; i < 3; i++) emit("    " words[rnd(nwords)] " & " rnd(1000) " & " rnd(100) ",5 \342\202\254 \\\\ \\hline")
  emit("  \\end{tabular}")
  emit("  \\caption{" prose_line(20) "}")
  emit("\\end{table}")
  emit("")
}
BEGIN {
  srand(20250101)
  nwords = split("the of and a to in is that for it as was with be by on not he this are or his from at which " \
    "but have an they you were her all she there would their we him been has when who will more no if out so " \
    "theorem lemma proof function space operator bounded compact linear vector matrix field group ring module " \
    "equation solution boundary condition estimate inequality convergence sequence series integral derivative " \
    "measure probability distribution variance sample model parameter method result section chapter figure table", words, " ")
  for (i = 1; i <= nwords; i++) words[i - 1] = words[i]
  nutf = split("Gr\303\266\303\237e Fu\303\237note na\303\257ve caf\303\251 \303\274ber M\303\274ller " \
    "r\303\251sum\303\251 \342\202\254 \342\200\236Zitat\342\200\234 \303\205ngstr\303\266m Erd\305\221s " \
    "Bj\303\266rk stra\303\237e \316\261-Zerfall \342\200\223", utf, " ")
  for (i = 1; i <= nutf; i++) utf[i - 1] = utf[i]
  nmath = split("x_i^2 \\alpha+\\beta f(x) \\frac{a}{b} \\sqrt{n} e^{i\\pi} \\lambda_k \\|v\\|_2 " \
    "\\mathcal{O}(n\\log{n}) \\sum_{i=1}^n{a_i}", math, " ")
  for (i = 1; i <= nmath; i++) math[i - 1] = math[i]

  count = 0
  emit("\\documentclass[11pt,a4paper]{book}")
  emit("\\usepackage[utf8]{inputenc}")
  emit("\\usepackage[T1]{fontenc}")
  emit("\\usepackage{amsmath,amssymb}")
  emit("\\usepackage{graphicx}")
  emit("\\title{A Very Long Document}")
  emit("\\author{Tavrel Benchmark}")
  emit("\\begin{document}")
  emit("\\maketitle")
  emit("\\tableofcontents")
  emit("")
  chapter = 0; section = 0
  while (count < total - 1) {
    if (section % 12 == 0) {
      chapter++
      emit("\\chapter{Chapter " chapter ": " words[rnd(nwords)] " " words[rnd(nwords)] "}")
      emit("\\label{chap:" chapter "}")
      emit("")
    }
    section++
    emit("\\section{" words[rnd(nwords)] " " utf[rnd(nutf)] " " words[rnd(nwords)] "}")
    emit("\\label{sec:" section "}")
    emit("")
    for (s = 0; s < 3 && count < total - 1; s++) {
      emit("\\subsection{" words[rnd(nwords)] " and " words[rnd(nwords)] "}")
      emit("")
      for (p = 0; p < 6 && count < total - 1; p++) {
        paragraph()
        r = rnd(10)
        if (r < 2) equation()
        else if (r < 3) itemize()
        else if (r == 3 && rnd(4) == 0) table()
        else if (r == 4) emit("% TODO: " prose_line(30))
      }
    }
  }
  print "\\end{document}"
}' > "$out"

echo "$out: $(wc -c < "$out") bytes, $(wc -l < "$out") lines"
