#!/usr/bin/env bash
# Installs the Debian packages Tavrel needs to build, run and test.
# Packages already present are skipped, so a second run costs nothing.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins libgl-dev
  libqscintilla2-qt6-dev libhunspell-dev libmythes-dev
  libgtest-dev libgmock-dev libbenchmark-dev clang-format-14
  fonts-liberation2 fonts-lmodern hunspell-en-us mythes-en-us
  xvfb xauth xdotool imagemagick x11-utils
  texlive-latex-base texlive-latex-recommended texlive-binaries
  texlive-pictures texlive-bibtex-extra
  zathura zathura-pdf-poppler
  xdg-utils shared-mime-info desktop-file-utils libfile-mimeinfo-perl
  qt6-pdf-dev libsynctex-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
