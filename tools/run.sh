#!/usr/bin/env bash
# `make run`: configures the build and builds the server, the tools and the sample maps'
# navigation files (not the tests), starts the private MariaDB when it is not running (schema
# and procedures loaded by tools/db.sh), copies sample/ and the navigation files to
# <build>/run/ with the database's port filled in, starts the payment platform stand-in
# paysim there (commands through the pipe paysim.cmd, output in paysim.log) and runs zorsvr
# there in the foreground. One line per step that takes seconds; when the gate is
# open, the address a client dials and where the logs are. A console line beginning with q,
# Ctrl-C, or the terminal closing stops the server in order; the database is stopped
# afterwards only when this script started it. Exits with the server's status (non-zero when
# its start-up failed). PORT, when set, is the client gate's port, and the server's other ports
# keep the sample's distances from it (script debugger +10, payment platform +20, recharge
# link +21), so two servers of two build folders run side by side. For a fleet of bots:
# REGISTER=1 has paysim register every unknown account at its first login, and MAXCON, when
# set, is [Net] MaxCon, the players the server lets in at once (the sample's 64).
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
mkdir -p "${1:-build}"
BUILD=$(cd "${1:-build}" && pwd)
JOBS=${JOBS:-$(nproc)}
SERVER=$BUILD/app/zorsvr
RUN=$BUILD/run

PORT=${PORT:-}
if [ -n "$PORT" ]; then
  case "$PORT" in
    *[!0-9]*) echo "run: PORT=$PORT is not a port number" >&2; exit 1 ;;
  esac
  if [ "$PORT" -lt 1 ] || [ "$PORT" -gt 65514 ]; then
    echo "run: PORT=$PORT is outside 1..65514 (the recharge link takes PORT+21)" >&2
    exit 1
  fi
fi
MAXCON=${MAXCON:-}
case "$MAXCON" in
  *[!0-9]*) echo "run: MAXCON=$MAXCON is not a number" >&2; exit 1 ;;
esac
PAYSIM_ARGS=()
case "${REGISTER:-0}" in
  0) ;;
  1) PAYSIM_ARGS=(--register) ;;
  *) echo "run: REGISTER=$REGISTER is neither 0 nor 1" >&2; exit 1 ;;
esac

# One `make run` per build folder: a second would empty the running server's directory. The
# lock is held by this script and the server it starts (descriptor 9), not by the database or
# paysim, so it ends with them.
exec 9>>"$BUILD/run.lock"
if ! flock -n 9; then
  echo "run: refused: another make run is running on $RUN (pid $(cat "$BUILD/run.pid" 2>/dev/null || echo unknown));" \
    "stop it first (a line beginning with q in its console)" >&2
  exit 1
fi
echo $$ >"$BUILD/run.pid"

if [ ! -f "$BUILD/build.ninja" ]; then
  echo "run: configuring the build in $BUILD"
fi
# shellcheck disable=SC2086 # CMAKE_ARGS holds several arguments
cmake -S "$ROOT" -B "$BUILD" -G Ninja ${CMAKE_ARGS:-} >/dev/null 9>&-
echo "run: building zorsvr, zorbot and the tools (full output in $BUILD/run-build.log)"
# Every hundredth step of the build is shown, so a long first build says how far it has got.
progress() {
  awk '/^\[[0-9]+\/[0-9]+\]/ { if (++n % 100 == 0) { print "run: built " substr($1, 2, length($1) - 2); fflush() } }'
}
if ! cmake --build "$BUILD" -j "$JOBS" --target zorsvr zorbot supsim paysim sample_nav 2>&1 9>&- |
  tee "$BUILD/run-build.log" | progress; then
  cat "$BUILD/run-build.log" >&2
  echo "run: the build failed (log in $BUILD/run-build.log)" >&2
  exit 1
fi

STARTED=0
if ! "$ROOT/tools/db.sh" status; then
  echo "run: starting the private database"
  "$ROOT/tools/db.sh" start 9>&-
  STARTED=1
fi
PAYSIM=0
stop_all() {
  if [ "$PAYSIM" -ne 0 ]; then
    kill "$PAYSIM" 2>/dev/null || true
    wait "$PAYSIM" 2>/dev/null || true
  fi
  if [ "$STARTED" -eq 1 ]; then
    echo "run: stopping the private database"
    "$ROOT/tools/db.sh" stop
  fi
}
trap stop_all EXIT
DB_PORT=$("$ROOT/tools/db.sh" port)

rm -rf "$RUN"
mkdir -p "$RUN"
cp -r "$ROOT/sample/." "$RUN/"
# The maps' navigation files are built by the build (tools/navbuild).
cp -r "$BUILD/sample-nav/map" "$RUN/"
# The sample's databases listen on 13306; the private server may have taken another port.
sed -i "s/^Port=13306\r\$/Port=$DB_PORT\r/" "$RUN/svrstartup.ini"
ini() { sed -n "/^\[$1\]/,/^\[/s/^$2=\(.*\)\r\$/\1/p" "$RUN/svrstartup.ini" | head -n 1; }
set_ini() { sed -i "/^\[$1\]/,/^\[/s/^$2=.*\r\$/$2=$3\r/" "$RUN/svrstartup.ini"; }
if [ -n "$PORT" ]; then
  set_ini Net Port "$PORT"
  set_ini ScriptDebug Port "$((PORT + 10))"
  set_ini Payment Port "$((PORT + 20))"
  set_ini Payment RechargePort "$((PORT + 21))"
fi
# The server judges the number itself and says why at start-up when it refuses it.
[ -z "$MAXCON" ] || set_ini Net MaxCon "$MAXCON"
BIND=$(ini Net BindIp)
ADDRESS="${BIND:-127.0.0.1}:$(ini Net Port)"
cd "$RUN"
# The platform stand-in first: the center binds to it at start-up. The pipe stays open here so
# that paysim keeps reading commands written to it.
mkfifo "$RUN/paysim.cmd"
exec 3<>"$RUN/paysim.cmd"
"$BUILD/tools/paysim/paysim" svrstartup.ini paysim/accounts.txt "${PAYSIM_ARGS[@]}" <&3 >"$RUN/paysim.log" 2>&1 9>&- &
PAYSIM=$!
for _ in $(seq 50); do
  grep -q "listening" "$RUN/paysim.log" 2>/dev/null && break
  if ! kill -0 "$PAYSIM" 2>/dev/null; then
    cat "$RUN/paysim.log" >&2
    echo "run: paysim did not start" >&2
    exit 1
  fi
  sleep 0.1
done
REGISTERS=""
[ ${#PAYSIM_ARGS[@]} -eq 0 ] || REGISTERS=" (registers unknown accounts)"
echo "run: paysim on $(ini Payment HostName):$(ini Payment Port)$REGISTERS; commands to $RUN/paysim.cmd, log in $RUN/paysim.log"
echo "run: zorsvr in $RUN (database on 127.0.0.1:$DB_PORT); type q and Enter to stop"

# Signals of the terminal reach the server, which stops in order; this script and the filter
# of the server's output stay to see it end and to stop the database.
trap '' INT HUP
set +e
"$SERVER" | (
  trap '' INT HUP
  while IFS= read -r line; do
    printf '%s\n' "$line"
    if [ "$line" = "Server Start ready ..." ]; then
      echo "run: ready; clients connect to $ADDRESS"
      echo "run: logs in $RUN: svrstartup.log (start-up and shut-down, database links), svrrunnig.log (the cores)"
    fi
  done
)
STATUS=${PIPESTATUS[0]}
set -e
if [ "$STATUS" -ne 0 ]; then
  echo "run: zorsvr ended with status $STATUS; see $RUN/svrstartup.log and $RUN/svrrunnig.log" >&2
fi
exit "$STATUS"
