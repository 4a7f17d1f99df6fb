#!/usr/bin/env bash
# The main job. Until the slideshow runs, it lists what the build produced.
set -euo pipefail
cd "$(dirname "$0")/.."
echo "Windows programs:"
ls -l build/win64/bin/*.exe 2>/dev/null || echo "  (none built yet)"
echo "Native tools:"
ls -l build/native/bin/ 2>/dev/null || true
