#!/usr/bin/env bash
# Runs every test layer, or only the one named (host, sanitized, web, e2e, desktop, package, windows);
# exits non-zero when any fails. The sanitized layer runs the host tests of the sanitizer build named
# third; the package layer installs and removes the package that make package wrote for this build;
# the windows layer runs the host tests of the Windows build named fourth under Wine.
set -uo pipefail
build=${1:-build}
only=${2:-}
sanitized=${3:-build-asan}
windows=${4:-build-windows}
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
# Every report ends its process, so the test that tripped it fails, with the report in its output.
run sanitized "host tests under the address and undefined-behaviour sanitizers (CTest)" \
  env UBSAN_OPTIONS=print_stacktrace=1 ctest --test-dir "$sanitized" --output-on-failure --no-tests=error -j2
run web "front-end tests (node:test)" node --test tests/web/
run e2e "browser tests (node:test + Chromium)" node tests/e2e/run.mjs
# Without a reset when its last client leaves: a program started just then could not open the display.
run desktop "desktop test (Xvfb)" xvfb-run -a -s "-screen 0 1280x800x24 -noreset" node --test --test-concurrency=1 tests/desktop/
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt" 2>/dev/null)
run package "Debian package (lintian, install, list types, removal)" tests/package/check.sh "dist/orvanta_${version}_amd64.deb"
run windows "host tests for Windows and its service (Wine)" tests/windows/run.sh "$windows"
echo "== time of each layer"
printf '%s\n' "${times[@]}"
exit $status
