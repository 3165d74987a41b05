#!/usr/bin/env bash
# Prints every benchmark's figures; nothing is asserted.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
export ORVANTA_BIN="$PWD/$build/orvanta"
node bench/service.mjs "$ORVANTA_BIN"
for bench in bench/*/run.mjs; do
  echo "== ${bench%/run.mjs}"
  node "$bench"
done
