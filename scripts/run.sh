#!/usr/bin/env bash
# Starts the program: in its window when there is a display, else as a service only.
set -euo pipefail
bin=$1; shift || true
if [[ -n ${DISPLAY:-} ]]; then
  exec "$bin" "$@"
fi
echo "No DISPLAY: starting the service without a window." >&2
exec "$bin" -no-window "$@"
