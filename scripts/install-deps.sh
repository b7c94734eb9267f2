#!/usr/bin/env bash
# Installs the Debian packages the build needs, when missing; with --test also
# those the tests need to check the installed game and its package.
set -euo pipefail

packages=(g++ make ninja-build cmake qt6-base-dev libgl-dev libgtest-dev fonts-dejavu-core)
# tarnvik-server and the online client: Qt's WebSockets, the SQLite and
# PostgreSQL drivers of Qt SQL, libsodium (found through pkg-config).
packages+=(qt6-websockets-dev libqt6sql6-sqlite libqt6sql6-psql libsodium-dev pkgconf)
if [ "${1:-}" = --test ]; then
  # desktop-file-validate, appstreamcli, cpack's dependency search
  # (dpkg-shlibdeps, file) and lintian; PostgreSQL for the server's tests
  # on a throw-away cluster.
  packages+=(desktop-file-utils appstream dpkg-dev file lintian postgresql)
fi
if [ "${TARNVIK_WITH_CLANG:-0}" = 1 ]; then packages+=(clang); fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

# As root (a fresh Debian machine has no sudo) apt-get runs as it is; an
# ordinary user needs sudo.
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Install them as root: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
  sudo=(sudo)
fi
echo "Installing: ${missing[*]}"
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
