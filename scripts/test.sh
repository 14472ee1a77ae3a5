#!/usr/bin/env bash
# Installs, builds and runs every test. Tests run without a display and in
# temporary HOME and XDG folders, so a real user's settings are never touched.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
bash scripts/check-format.sh
export QT_QPA_PLATFORM=offscreen
ctest --test-dir build --output-on-failure --timeout 300 --parallel "$(nproc)"
