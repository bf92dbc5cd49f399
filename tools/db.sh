#!/usr/bin/env bash
# Private MariaDB server of the work tree, run as the current user (never the system service).
#   tools/db.sh start   start it when it is not running (idempotent), create the game and log
#                       databases and load db/sql/ (procedures are re-created on every start)
#   tools/db.sh stop    end that server process only
#   tools/db.sh load    (re)load db/sql/ into $ZOR_DB_GAME and $ZOR_DB_LOG on the running server
#   tools/db.sh status  exit 0 when that server is running and answers, else 1
#   tools/db.sh socket  print the unix socket path
#   tools/db.sh port    print the loopback TCP port
# Data, socket, pid file, log and the chosen port live in $ZOR_DB_DIR (default build/mariadb/).
# The server listens on 127.0.0.1 only, at port 13306 or the next free one.
set -euo pipefail

ROOT=$(cd "$(dirname "$0")/.." && pwd)
DIR=${ZOR_DB_DIR:-$ROOT/build/mariadb}
mkdir -p "$DIR"
DIR=$(cd "$DIR" && pwd)
DATA=$DIR/data
SOCK=$DIR/mysqld.sock
PIDF=$DIR/mysqld.pid
PORTF=$DIR/port
LOG=$DIR/mysqld.log
ME=$(id -un)
GAME_DB=${ZOR_DB_GAME:-zorath}
LOG_DB=${ZOR_DB_LOG:-zorath_log}
DB_USER=${ZOR_DB_USER:-zorath}
DB_PASSWORD=${ZOR_DB_PASSWORD:-zorath}
WAIT_SECONDS=60

admin() { mariadb --no-defaults --protocol=socket -S "$SOCK" -u "$ME" "$@"; }

running() {
  [ -f "$PIDF" ] || return 1
  local pid
  pid=$(cat "$PIDF" 2>/dev/null) || return 1
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null
}

port_taken() { (exec 3<>"/dev/tcp/127.0.0.1/$1") 2>/dev/null; }

pick_port() {
  local p=${ZOR_DB_PORT:-13306}
  if [ -f "$PORTF" ]; then p=$(cat "$PORTF"); fi
  local tries=0
  while port_taken "$p"; do
    p=$((p + 1))
    tries=$((tries + 1))
    if [ "$tries" -gt 200 ]; then
      echo "db.sh: no free port found" >&2
      exit 1
    fi
  done
  echo "$p"
}

init_data() {
  [ -d "$DATA/mysql" ] && return 0
  rm -rf "$DATA"
  mariadb-install-db --no-defaults --datadir="$DATA" --user="$ME" --auth-root-socket-user="$ME" \
    --skip-test-db --skip-name-resolve >"$DIR/install.log" 2>&1 || {
    echo "db.sh: mariadb-install-db failed, see $DIR/install.log" >&2
    exit 1
  }
}

launch() {
  local port=$1
  rm -f "$SOCK" "$PIDF"
  setsid mariadbd --no-defaults --datadir="$DATA" --socket="$SOCK" --pid-file="$PIDF" \
    --port="$port" --bind-address=127.0.0.1 --log-error="$LOG" --user="$ME" \
    --skip-name-resolve --character-set-server=binary --max-connections=1000 \
    --innodb-buffer-pool-size=64M --innodb-log-file-size=16M --innodb-flush-log-at-trx-commit=2 \
    --max-allowed-packet=64M </dev/null >/dev/null 2>&1 &
  local pid=$! waited=0
  while [ "$waited" -lt $((WAIT_SECONDS * 10)) ]; do
    if [ -S "$SOCK" ] && admin -e "SELECT 1" >/dev/null 2>&1; then
      echo "$port" >"$PORTF"
      return 0
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    sleep 0.1
    waited=$((waited + 1))
  done
  kill "$pid" 2>/dev/null || true
  return 1
}

load_sql() {
  local sql=$ROOT/db/sql
  admin <<EOF
CREATE DATABASE IF NOT EXISTS \`$GAME_DB\` CHARACTER SET binary;
CREATE DATABASE IF NOT EXISTS \`$LOG_DB\` CHARACTER SET binary;
CREATE USER IF NOT EXISTS '$DB_USER'@'localhost' IDENTIFIED BY '$DB_PASSWORD';
CREATE USER IF NOT EXISTS '$DB_USER'@'127.0.0.1' IDENTIFIED BY '$DB_PASSWORD';
GRANT ALL ON \`$GAME_DB\`.* TO '$DB_USER'@'localhost', '$DB_USER'@'127.0.0.1';
GRANT ALL ON \`$LOG_DB\`.* TO '$DB_USER'@'localhost', '$DB_USER'@'127.0.0.1';
GRANT ALL ON \`zorath\\_test%\`.* TO '$DB_USER'@'localhost', '$DB_USER'@'127.0.0.1';
EOF
  [ $? -eq 0 ] || return 1
  # The game database holds every procedure of db/procs.txt; the log database its own.
  {
    cat "$sql/schema_game.sql" "$sql/schema_account.sql" "$sql/schema_log.sql"
    cat "$sql/schema_battlelog.sql" "$sql/schema_activity.sql" "$sql/schema_league.sql" "$sql/schema_gmquestion.sql"
    cat "$sql/schema_gm.sql" "$sql/schema_auction.sql" "$sql/schema_rank.sql"
    cat "$sql/procs_log.sql" "$sql/procs_game.sql" "$sql/procs_account.sql" "$sql/procs_ibshop.sql"
    cat "$sql/procs_battlelog.sql" "$sql/procs_battlerace.sql" "$sql/procs_activity.sql" "$sql/procs_league.sql"
    cat "$sql/procs_societysearch.sql" "$sql/procs_gmquestion.sql" "$sql/procs_gm.sql" "$sql/procs_auction.sql"
    cat "$sql/procs_rank.sql"
    cat "$sql/procs_upkeep.sql"
    cat "$ROOT/sample/db/ibshop.sql"
  } | admin "$GAME_DB" || return 1
  cat "$sql/schema_log.sql" "$sql/procs_log.sql" | admin "$LOG_DB" || return 1
  cat "$sql/schema_battlelog.sql" "$sql/procs_battlelog.sql" | admin "$LOG_DB" || return 1
}

start() {
  if running && admin -e "SELECT 1" >/dev/null 2>&1; then
    return 0
  fi
  init_data
  local attempt=0 port
  while :; do
    port=$(pick_port)
    if launch "$port"; then break; fi
    attempt=$((attempt + 1))
    if [ "$attempt" -ge 5 ]; then
      echo "db.sh: mariadbd did not start, see $LOG" >&2
      exit 1
    fi
    # Another work tree may have taken the port meanwhile: try the next one.
    echo $((port + 1)) >"$PORTF"
  done
  if ! load_sql; then
    echo "db.sh: loading db/sql/ failed" >&2
    stop
    exit 1
  fi
}

stop() {
  running || { rm -f "$PIDF"; return 0; }
  local pid waited=0
  pid=$(cat "$PIDF")
  kill "$pid" 2>/dev/null || true
  while kill -0 "$pid" 2>/dev/null; do
    if [ "$waited" -ge $((WAIT_SECONDS * 10)) ]; then
      kill -9 "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.1
    waited=$((waited + 1))
  done
  rm -f "$PIDF"
}

case "${1:-}" in
  start) start ;;
  stop) stop ;;
  load) running && load_sql ;;
  status) running && admin -e "SELECT 1" >/dev/null 2>&1 ;;
  socket) echo "$SOCK" ;;
  port) cat "$PORTF" ;;
  *)
    echo "usage: tools/db.sh start|stop|status|socket|port" >&2
    exit 2
    ;;
esac
