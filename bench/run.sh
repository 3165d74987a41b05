#!/usr/bin/env bash
# Prints the service's start-up time and its request rate; figures only, nothing asserted.
set -euo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
node bench/service.mjs "$PWD/$build/orvanta"
