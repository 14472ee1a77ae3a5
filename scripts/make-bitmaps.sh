#!/usr/bin/env bash
# Generates the shipped pictures under data/Bitmaps:
#   data/Bitmaps/ToolbarUser/*.bmp  12x12 user symbols, each named after the TeX
#                                   command it inserts (alpha.bmp -> \alpha)
#   data/Bitmaps/NN-name.bmp        16x16 icons for the TeX program list
#   data/Bitmaps/filetypes/*.png    16x16 glyphs for the workplace tree
#   data/Bitmaps/tavrel.png         48x48 application icon
#
# The BMP files are 24-bit BMP3 with a white background; the program takes the
# colour of the top-left pixel as transparent, so that pixel is always white.
# Needs ImageMagick and the DejaVu fonts (Debian: imagemagick fonts-dejavu-core).
# Re-running it rewrites the same files.
set -euo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
out="$root/data/Bitmaps"

if [ -z "${CONVERT:-}" ]; then
  if [ -x /usr/bin/convert ]; then CONVERT=/usr/bin/convert; else CONVERT=convert; fi
fi
fontdir=/usr/share/fonts/truetype/dejavu
sans="$fontdir/DejaVuSans.ttf"
bold="$fontdir/DejaVuSans-Bold.ttf"
for f in "$sans" "$bold"; do
  [ -r "$f" ] || { echo "missing font $f (install fonts-dejavu-core)" >&2; exit 1; }
done

mkdir -p "$out/ToolbarUser" "$out/filetypes"
# Pictures of earlier runs go, so renamed ones do not leave stale copies.
rm -f "$out"/*.bmp "$out"/ToolbarUser/*.bmp "$out"/filetypes/*.png "$out"/tavrel.png

# Settings shared by every output: no metadata, so the files do not change
# from one run to the next.
bmp_opts=(-strip -alpha off -type TrueColor -depth 8)
png_opts=(-strip -define "png:exclude-chunks=date,time" -depth 8)

# --- User symbols, 12x12 ---------------------------------------------------
# The glyph is drawn large, cut to its ink and scaled into a BOX (WxH, aspect
# kept) centred on the 12x12 white square; this stays more legible than
# drawing the glyph at 12 pixels directly.
# symbol NAME GLYPH BOX
symbol() {
  local name="$1" glyph="$2" box="$3"
  "$CONVERT" -size 96x96 xc:white -font "$sans" -pointsize 72 \
    -fill black -gravity center -annotate +0+0 "$glyph" \
    -trim +repage -filter Mitchell -resize "$box" \
    -background white -gravity center -extent 12x12 \
    -fill white -draw 'point 0,0' \
    "${bmp_opts[@]}" "BMP3:$out/ToolbarUser/$name.bmp"
}

symbol alpha 'α' 10x9
symbol beta  'β' 9x11
symbol gamma 'γ' 9x10
symbol delta 'δ' 9x11
symbol pi    'π' 10x9
symbol sigma 'σ' 10x9
symbol omega 'ω' 10x9
symbol sum   '∑' 9x11
symbol int   '∫' 7x11
symbol infty '∞' 11x7
symbol leq   '≤' 9x10
symbol geq   '≥' 9x10
symbol neq   '≠' 9x10
symbol pm    '±' 9x10
symbol times '×' 8x8
symbol euro  '€' 10x10

# --- Program icons, 16x16 --------------------------------------------------
# A rounded coloured square on white with up to three white letters.
# progicon NAME COLOUR LETTERS POINTSIZE
progicon() {
  local name="$1" colour="$2" letters="$3" size="$4"
  "$CONVERT" -size 16x16 xc:white \
    -fill "$colour" -draw 'roundrectangle 1,1 14,14 2,2' \
    -font "$bold" -pointsize "$size" -fill white -gravity center \
    -annotate +0+0 "$letters" \
    -fill white -draw 'point 0,0' \
    "${bmp_opts[@]}" "BMP3:$out/$name.bmp"
}

# The program list refers to these pictures by position in the name-sorted
# listing of data/Bitmaps/*.bmp, so each name starts with its index. The
# indices follow the icon numbers that the first-run setup writes: 4 LaTeX
# (and TeX, AMSTeX, Texify), 5 BibTeX, 10 dvipdfm, 11 dvips, 12 DVI viewer,
# 14 and 25 PostScript viewer, 17 configuration tool, 20 pdfLaTeX/pdfTeX,
# 26 MakeIndex.
progicon 00-default   '#616161' 'T'  10
progicon 01-tex       '#283593' 'TX' 7
progicon 02-amstex    '#3949ab' 'AM' 7
progicon 03-texify    '#0277bd' 'TY' 7
progicon 04-latex     '#1565c0' 'L'  10
progicon 05-bibtex    '#2e7d32' 'B'  10
progicon 06-xelatex   '#00695c' 'X'  10
progicon 07-lualatex  '#4527a0' 'Lu' 7
progicon 08-biber     '#558b2f' 'Bi' 7
progicon 09-latexmk   '#37474f' 'Mk' 7
progicon 10-dvipdfm   '#d84315' 'DP' 7
progicon 11-dvips     '#ef6c00' 'PS' 7
progicon 12-dviview   '#00838f' 'DV' 7
progicon 13-xdvi      '#006064' 'XD' 7
progicon 14-psview    '#8d6e63' 'GV' 7
progicon 15-ps2pdf    '#bf360c' 'P2' 7
progicon 16-pdfview   '#ad1457' 'PV' 7
progicon 17-config    '#455a64' 'C'  10
progicon 18-clean     '#78909c' 'Cl' 7
progicon 19-spell     '#9e9d24' 'Ab' 7
progicon 20-pdflatex  '#c62828' 'PL' 7
progicon 21-pdftex    '#b71c1c' 'PT' 7
progicon 22-metapost  '#5d4037' 'MP' 7
progicon 23-html      '#0097a7' 'H'  10
progicon 24-shell     '#212121' '>_' 7
progicon 25-psview2   '#6d4c41' 'G2' 7
progicon 26-makeindex '#6a1b9a' 'MI' 7

# --- File-type glyphs, 16x16 PNG -------------------------------------------
# A coloured sheet of paper with a folded corner and a white letter.
# filetype NAME COLOUR LETTER
filetype() {
  local name="$1" colour="$2" letter="$3"
  "$CONVERT" -size 16x16 xc:none \
    -fill "$colour" -draw 'polygon 2,0 10,0 14,4 14,15 2,15' \
    -fill 'rgba(255,255,255,0.6)' -draw 'polygon 10,0 10,4 14,4' \
    \( -size 96x96 xc:none -font "$bold" -pointsize 80 -fill white \
       -gravity center -annotate +0+0 "$letter" -trim +repage \
       -filter Mitchell -resize 8x8 \) \
    -gravity center -geometry +0+2 -composite \
    "${png_opts[@]}" "PNG32:$out/filetypes/$name.png"
}

filetype tex     '#1565c0' 'T'
filetype bib     '#2e7d32' 'B'
filetype project '#ef6c00' 'P'
filetype other   '#757575' '?'

# --- Application icon, 48x48 PNG -------------------------------------------
"$CONVERT" -size 48x48 xc:none \
  -fill '#0d47a1' -draw 'roundrectangle 1,1 46,46 8,8' \
  -fill '#1976d2' -draw 'roundrectangle 4,4 43,43 6,6' \
  -fill '#ffb300' -draw 'rectangle 9,37 38,40' \
  -font "$bold" -pointsize 30 -fill white -gravity center \
  -annotate +0-3 'T' \
  "${png_opts[@]}" "PNG32:$out/tavrel.png"

echo "Pictures written to $out"
