#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and `make run` need; `tools/deps.sh fuzz`
# also installs the clang that builds the fuzz targets (`make fuzz`).
# Idempotent: when every package is present it returns at once, without the network.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build ccache python3 pkg-config
  liblua5.1-0-dev libtolua++5.1-dev
  libmariadb-dev mariadb-server mariadb-client
  libboost-dev libboost-regex-dev
  liblzo2-dev lzma-dev
  libfreetype-dev
  libpng-dev
  libcrypt-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  stress-ng
)
if [ "${1:-}" = fuzz ]; then
  PACKAGES+=(clang-14 libclang-rt-14-dev)
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "deps: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "deps: need root or sudo to install ${missing[*]}" >&2; exit 1; }
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# The database server is only run privately by tools/db.sh; keep the system service from starting.
if [ ! -e /usr/sbin/policy-rc.d ]; then
  printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
  $SUDO chmod +x /usr/sbin/policy-rc.d
  trap '$SUDO rm -f /usr/sbin/policy-rc.d' EXIT
fi
$SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
