#!/usr/bin/env bash
# Runs the whole suite with ctest in the given build folder, starting the private
# database for the tests that need it when the database tooling exists.
set -euo pipefail
BUILD=${1:-build}
ROOT=$(cd "$(dirname "$0")/.." && pwd)
if [ -x "$ROOT/tools/db.sh" ]; then
  "$ROOT/tools/db.sh" start
  export ZOR_TEST_DB_SOCKET="$("$ROOT/tools/db.sh" socket)"
  trap '"$ROOT/tools/db.sh" stop' EXIT
fi
cd "$BUILD"
ctest --output-on-failure -j "${JOBS:-$(nproc)}" --timeout 600
