#!/usr/bin/env bash
# Installs, builds and starts Tavrel. Arguments are passed on to Tavrel.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
exec ./build/bin/Tavrel "$@"
