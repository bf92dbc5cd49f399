#!/usr/bin/env bash
# Runs the server in the foreground on a copy of sample/.
set -euo pipefail
BUILD=${1:-build}
if [ ! -x "$BUILD/app/zorsvr" ]; then
  echo "run: the server is not built yet (only the platform runtime exists so far)"
  exit 0
fi
