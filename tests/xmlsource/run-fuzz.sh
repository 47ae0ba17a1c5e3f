#!/bin/sh
# run-fuzz.sh CLANGXX SOURCE_DIR WORK_DIR SECONDS
# Builds the source text engine's fuzz target with libFuzzer and the sanitizers (again only when a
# source changed) and runs it for SECONDS on a copy of the seed corpus. Fails on any finding.
set -eu
clangxx=$1
src=$2
work=$3
seconds=$4
mkdir -p "$work"
target="$work/fuzz_xmlsource_engine"
sources="$src/fuzz/xmlsource_engine.cpp $src/xml/*.cpp $src/xmlsource/*.cpp"
stale=0
[ -x "$target" ] || stale=1
if [ $stale -eq 0 ]; then
  for f in $sources $src/xml/*.h $src/xmlsource/*.h $src/tests/xmlsource/TreeOutline.h; do
    [ "$f" -nt "$target" ] && stale=1 && break
  done
fi
if [ $stale -eq 1 ]; then
  # shellcheck disable=SC2086
  "$clangxx" -std=c++20 -O1 -g -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
    -I"$src" $sources -o "$target.tmp"
  mv "$target.tmp" "$target"
fi
rm -rf "$work/corpus"
cp -r "$src/tests/fixtures/xmlsource/corpus" "$work/corpus"
cd "$work"
exec "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 corpus
