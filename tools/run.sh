#!/usr/bin/env bash
# `make run`: starts the private MariaDB (schema and procedures loaded by tools/db.sh),
# copies sample/ to <build>/run/ with the database's port filled in, and runs zorsvr there in
# the foreground. A console line beginning with q (or Ctrl-C) stops the server in order; the
# database is stopped afterwards.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-build}" && pwd)
SERVER=$BUILD/app/zorsvr
if [ ! -x "$SERVER" ]; then
  echo "run: $SERVER is not built" >&2
  exit 1
fi
"$ROOT/tools/db.sh" start
trap '"$ROOT/tools/db.sh" stop' EXIT
PORT=$("$ROOT/tools/db.sh" port)
RUN=$BUILD/run
rm -rf "$RUN"
mkdir -p "$RUN"
cp -r "$ROOT/sample/." "$RUN/"
# The sample's databases listen on 13306; the private server may have taken another port.
sed -i "s/^Port=13306\r\$/Port=$PORT\r/" "$RUN/svrstartup.ini"
cd "$RUN"
echo "run: zorsvr in $RUN (database on 127.0.0.1:$PORT); type q and Enter to stop"
# Ctrl-C reaches the server, which stops in order; this script waits for it.
trap '' INT
"$SERVER" || true
