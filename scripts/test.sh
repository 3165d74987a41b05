#!/usr/bin/env bash
# Runs every test layer; exits non-zero when any fails.
set -uo pipefail
build=${1:-build}
cd "$(dirname "$0")/.."
status=0
run() { echo "== $1"; shift; "$@" || status=1; }

run "host tests (CTest)" ctest --test-dir "$build" --output-on-failure -j2
run "front-end tests (node:test)" node --test tests/web/
ORVANTA_BIN="$PWD/$build/orvanta" run "browser tests (node:test + Chromium)" node --test --test-concurrency=1 tests/e2e/
ORVANTA_BIN="$PWD/$build/orvanta" run "desktop test (Xvfb)" xvfb-run -a -s "-screen 0 1280x800x24" node --test --test-concurrency=1 tests/desktop/
exit $status
