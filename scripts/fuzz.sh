#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
set -euo pipefail
dir=${1:-build-fuzz}
seconds=${2:-60}
cd "$(dirname "$0")/.."
CXX=clang++ cmake -S tests/fuzz -B "$dir" >/dev/null
cmake --build "$dir" -j"$(nproc)"
for target in "$dir"/*_fuzz; do
  name=$(basename "$target")
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  echo "== $name ($seconds s)"
  "$target" -max_total_time="$seconds" -print_final_stats=1 "$corpus" 2>&1 | tail -n 3
done
