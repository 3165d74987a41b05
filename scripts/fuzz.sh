#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for a bounded time.
set -euo pipefail
dir=${1:-build-fuzz}
seconds=${2:-60}
cd "$(dirname "$0")/.."
export ASAN_SYMBOLIZER_PATH=${ASAN_SYMBOLIZER_PATH:-$(command -v llvm-symbolizer-16 || true)}
cmake -S . -B "$dir" -DORVANTA_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-16 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$dir" --target fuzz_targets -j"$(nproc)"
for target in "$dir"/tests/fuzz/*_fuzz; do
  name=$(basename "$target")
  corpus="$dir/corpus/$name"
  mkdir -p "$corpus"
  # A target whose inputs are hard to reach from nothing starts from a file built by SQL.
  seed=tests/fuzz/${name%_fuzz}_seed.sql
  if [[ -f $seed && ! -f $corpus/seed ]]; then sqlite3 "$corpus/seed" <"$seed"; fi
  echo "== $name ($seconds s)"
  log="$dir/$name.log"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$dir/$name-" "$corpus" >"$log" 2>&1; then
    tail -n 60 "$log"
    echo "$name failed; the input is kept as $dir/$name-<kind>-<hash> (named above), the whole log is $log" >&2
    exit 1
  fi
  tail -n 5 "$log"
done
