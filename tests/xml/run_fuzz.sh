#!/usr/bin/env bash
# Builds the reader's libFuzzer target with clang in its own folder and runs it for a short,
# bounded time from the seed corpus. Any crash or broken invariant fails the test.
set -euo pipefail
source_dir=$1 build_dir=$2 seconds=${3:-30}
cmake --preset fuzz -S "$source_dir" -B "$build_dir" >/dev/null
cmake --build "$build_dir" --target fuzz_xml_reader >/dev/null
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
cp "$source_dir"/tests/fixtures/xml/fuzz-seeds/* "$corpus"/
cd "$corpus"
"$build_dir"/fuzz/fuzz_xml_reader -max_total_time="$seconds" -max_len=4096 -print_final_stats=1 "$corpus" 2>&1 | tail -n 12
