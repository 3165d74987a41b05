#!/usr/bin/env bash
# Runs every test layer, or only the one named (host, web, e2e, desktop); exits non-zero when any fails.
set -uo pipefail
build=${1:-build}
only=${2:-}
cd "$(dirname "$0")/.."
status=0
times=()
run() {
  local layer=$1 title=$2 start=$SECONDS
  shift 2
  [ -z "$only" ] || [ "$only" = "$layer" ] || return 0
  echo "== $title"
  "$@" || status=1
  times+=("$(printf '%-8s %4d s' "$layer" $((SECONDS - start)))")
}
export ORVANTA_BIN="$PWD/$build/orvanta"

run host "host tests (CTest)" ctest --test-dir "$build" --output-on-failure -j2
run web "front-end tests (node:test)" node --test tests/web/
run e2e "browser tests (node:test + Chromium)" node tests/e2e/run.mjs
run desktop "desktop test (Xvfb)" xvfb-run -a -s "-screen 0 1280x800x24" node --test --test-concurrency=1 tests/desktop/
echo "== time of each layer"
printf '%s\n' "${times[@]}"
exit $status
