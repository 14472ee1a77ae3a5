#!/bin/sh
# Makes the .blg fixtures again with the installed pdflatex and bibtex:
#   doc.blg    doc.tex with refs.bib and sub/more.bib (database errors and warnings)
#   style.blg  style.bst run on sub/more.bib (errors while executing a style)
#   empty.blg, nodb.blg, nobst.blg  .aux files without or with wrong commands
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -R "$here/doc.tex" "$here/refs.bib" "$here/sub" "$here/style.bst" "$work"
cd "$work"
pdflatex -interaction=nonstopmode doc.tex >/dev/null || true
printf '\\relax \n\\citation{more}\n\\bibstyle{style}\n\\bibdata{sub/more}\n' >style.aux
printf '\\relax \n' >empty.aux
printf '\\relax \n\\citation{knuth84}\n\\bibstyle{plain}\n\\bibdata{nosuch}\n' >nodb.aux
printf '\\relax \n\\citation{knuth84}\n\\bibstyle{nosuchstyle}\n\\bibdata{refs}\n' >nobst.aux
for name in doc style empty nodb nobst; do
  bibtex -terse "$name" >/dev/null 2>&1 || true
  cp "$name.blg" "$here/"
done
