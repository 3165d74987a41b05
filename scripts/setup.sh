#!/usr/bin/env bash
# Installs what building, running and testing need; does nothing when all is there.
set -euo pipefail
cd "$(dirname "$0")/.."

debs=(
  g++ cmake make pkg-config
  libcpp-httplib-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev
  libsqlite3-dev sqlite3 libx11-dev
  libgtest-dev googletest
  chromium xvfb x11-utils imagemagick zenity xdg-utils unzip
  fonts-noto-color-emoji fonts-noto-ui-core librsvg2-bin
  clang-16 libclang-rt-16-dev llvm-16
  nodejs npm curl
  dpkg-dev file lintian desktop-file-utils shared-mime-info libfile-mimeinfo-perl libglib2.0-bin
  g++-mingw-w64-x86-64-posix wine64 nsis xdotool
)

missing=()
for p in "${debs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
# node and npm may come from outside Debian; only ask for them when absent.
if command -v node >/dev/null && command -v npm >/dev/null; then
  tmp=(); for p in "${missing[@]}"; do [[ $p == nodejs || $p == npm ]] || tmp+=("$p"); done
  missing=("${tmp[@]+"${tmp[@]}"}")
fi

if ((${#missing[@]})); then
  sudo=""; [[ $(id -u) -eq 0 ]] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq >/dev/null
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# npm development packages, installed again only when the lock file changed.
stamp=node_modules/.orv-lock
if [[ ! -f $stamp ]] || ! cmp -s package-lock.json "$stamp"; then
  npm ci --no-audit --no-fund --loglevel=error >/dev/null
  cp package-lock.json "$stamp"
fi
