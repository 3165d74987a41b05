#!/usr/bin/env bash
# Runs the host tests built for Windows under Wine, then the Windows service's API and dialog tests
# under Xvfb, in a Wine prefix of their own made in the temporary folder and removed afterwards. The
# stand-in for the system's winsqlite3.dll goes into the prefix's system folder, where the program
# looks for it.
set -euo pipefail
build=${1:?the Windows build folder}
wine=/usr/lib/wine/wine64
prefix=$(mktemp -d "${TMPDIR:-/tmp}/orv-wine-XXXXXX")
export WINEPREFIX=$prefix WINEDEBUG=-all WINEARCH=win64
# No Mono or Gecko: their installers would ask, and nothing here needs them.
export WINEDLLOVERRIDES="mscoree,mshtml="
finish() {
  /usr/lib/wine/wineserver -k 2>/dev/null || true
  rm -rf "$prefix"
}
trap finish EXIT

"$wine" wineboot --init >/dev/null 2>&1
/usr/lib/wine/wineserver -w
cp "$build/tests/windows/winsqlite3.dll" "$prefix/drive_c/windows/system32/"
"$wine" "$build/tests/windows/host_windows_tests.exe" --gtest_color=no 2>&1 | tr -d '\r'
# The dialogs and the windows show on a display of their own, kept up between the programs that use
# it, one test file at a time, as each gives the keyboard to its windows; file names in Arabic and
# accented letters pass between Linux and Wine in UTF-8.
LC_ALL=C.UTF-8 ORVANTA_EXE="$build/orvanta.exe" ORVANTA_BROWSER_STANDIN="$build/tests/windows/browser_standin.exe" \
  xvfb-run -a -s "-screen 0 1280x800x24 -noreset" node --test --test-concurrency=1 "$(dirname "$0")"/*.test.mjs
