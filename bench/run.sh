#!/usr/bin/env bash
# Prints every benchmark's figures; nothing is asserted.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
node bench/service.mjs "$PWD/$build/orvanta"
ORVANTA_BIN="$PWD/$build/orvanta" node bench/xml/run.mjs
