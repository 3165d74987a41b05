#!/usr/bin/env bash
# Starts the program: in its window when there is a display, else as a service only.
set -euo pipefail
bin=$1; shift || true
# The desktop window is not built yet, so the service runs on its own and prints its address.
exec "$bin" -no-window "$@"
