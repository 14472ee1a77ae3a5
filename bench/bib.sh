#!/usr/bin/env bash
# Reading and writing a generated 30 MB BibTeX database: tavrel-cli bib-read
# and bib-write against bibtool (Debian package bibtool) on the same file,
# wall time with hyperfine and peak resident memory with GNU time.
#
#   bench/bib.sh [runs] [path/to/tavrel-cli] [megabytes]
set -euo pipefail
runs=${1:-3}
cli=$(readlink -f "${2:-"$(dirname "$0")/../build/bin/tavrel-cli"}")
megabytes=${3:-30}
for tool in hyperfine bibtool python3 /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool" >&2; exit 1; }
done
[[ -x $cli ]] || { echo "no tavrel-cli at $cli; build first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work"/{home,config,data,runtime}
chmod 700 "$work/runtime"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/runtime"

# A database of the usual kinds of entry: strings, a preamble, braces and
# quotes, concatenations, fields on several lines, fields without a slot,
# entries in parentheses, comments and text between entries.
python3 - "$work/big.bib" "$megabytes" <<'EOF'
import random, sys
random.seed(7)
path, target = sys.argv[1], int(sys.argv[2]) * 1024 * 1024
words = ("the of analysis theory method data model results study approach system network learning "
         "quantum field structure dynamic linear nonlinear stochastic optimal control graph algebra "
         "number finite element wave equation").split()
names = ["Knuth, Donald E.", "Lamport, Leslie", "M{\\\"u}ller, J{\\\"o}rg", "Garc{\\'\\i}a, Mar{\\'\\i}a",
         "Smith, John and Doe, Jane", "Ørsted, Hans", "Dvořák, Antonín", "van der Berg, Piet"]
def title(n): return " ".join(random.choice(words) for _ in range(n)).capitalize()
def pick(seq): return random.choice(seq)
def year(): return random.randint(1950, 2024)
with open(path, "w", encoding="utf-8") as out:
    out.write('% generated test database\n@preamble{"\\newcommand{\\noopsort}[1]{}"}\n'
              '@string{jgr = "J. Geophys. Res."}\n@STRING{pami = {IEEE Trans. Pattern Anal.}}\n\n')
    size, i = 0, 0
    while size < target:
        i += 1
        r, key = random.random(), "key%06d" % i
        if r < 0.35:
            t = ("@article{%s,\n  author = {%s},\n  title = {%s {B}ased},\n  journal = %s,\n  year = %d,\n"
                 "  volume = %d,\n  number = \"%d\",\n  pages = {%d--%d},\n  month = jan # \"~1\",\n"
                 "  doi = {10.1000/%d},\n  abstract = {%s\n    %s}\n}\n\n") % (
                key, pick(names), title(6), pick(["jgr", "{J. Comput. Phys.}", "\"Ann. Math.\""]), year(),
                random.randint(1, 99), random.randint(1, 12), i % 900, i % 900 + 15, i, title(25), title(25))
        elif r < 0.55:
            t = ("@Book{%s,\n  author =       \"%s\",\n  title =        \"{%s}\",\n"
                 "  publisher =    \"Addison-Wesley\",\n  year =         %d,\n  address =      {Reading, MA},\n"
                 "  edition = \"Second\",\n  url = {https://example.org/%d}\n}\n\n") % (
                key, pick(names), title(4), year(), i)
        elif r < 0.80:
            t = ("@INPROCEEDINGS(%s,\n\tauthor = {%s},\n\ttitle = {%s},\n\tbooktitle = {Proceedings of the %s},\n"
                 "\tyear = {%d},\n\tpages = \"%d-%d\",\n\tkeywords = {%s}\n)\n\n") % (
                key, pick(names), title(8), title(3), year(), i % 500, i % 500 + 9, title(3))
        elif r < 0.90:
            t = ("@misc{%s, author = {%s}, title = {%s}, howpublished = {\\url{https://example.org/%d}}, "
                 "year = %d, note = {Accessed %s}}\n\n") % (key, pick(names), title(5), i, year(), title(2))
        elif r < 0.95:
            t = "@phdthesis{%s,\n  author = {%s},\n  title = {%s},\n  school = {University of %s},\n  year = %d\n}\n\n" % (
                key, pick(names), title(7), title(1), year())
        elif r < 0.98:
            t = ("@techreport{%s,\n  author = {%s},\n  title = {%s},\n  institution = {%s},\n  number = {TR-%d},\n"
                 "  year = %d\n}\n\n") % (key, pick(names), title(7), title(2), i, year())
        else:
            t = "@comment{this entry is dropped %d}\nfree text between entries\n\n" % i
        out.write(t)
        size += len(t.encode())
EOF
echo "input: $(du -h "$work/big.bib" | cut -f1) bytes, $(grep -c '^@' "$work/big.bib") entries and comments"

read_cmd="$cli bib-read $work/big.bib > /dev/null"
write_cmd="$cli bib-write $work/big.bib -o $work/tavrel.bib"
bibtool_cmd="bibtool -q -i $work/big.bib -o $work/bibtool.bib"
bibtool_sort_cmd="bibtool -q -s -i $work/big.bib -o $work/bibtool-sorted.bib"

hyperfine --runs "$runs" --warmup 1 --export-markdown "$work/times.md" \
  -n "tavrel-cli bib-read (JSON lines)" "$read_cmd" \
  -n "tavrel-cli bib-write (sorted by caption)" "$write_cmd" \
  -n "bibtool (read and write)" "$bibtool_cmd" \
  -n "bibtool -s (read, sort by key, write)" "$bibtool_sort_cmd"

echo
echo "peak resident memory:"
for name in read write bibtool bibtool_sort; do
  var="${name}_cmd"
  rss=$( { /usr/bin/time -v bash -c "${!var}" >/dev/null; } 2>&1 | sed -n 's/.*Maximum resident set size (kbytes): //p')
  printf '  %-14s %6d KB\n' "$name" "$rss"
done
echo
cat "$work/times.md"
