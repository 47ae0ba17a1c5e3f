#!/usr/bin/env bash
# Runs a Windows-side benchmark program of a build folder under Wine on a virtual display of its
# own, with a Wine prefix inside the build folder, and prints what it printed once it ends.
#   bench/win/wine-run.sh BUILD_DIR PROGRAM [arguments...]
#   e.g. bench/win/wine-run.sh build/win64 bench_wide_rows_open --runs 3 2000 4000 8000
# The plugin path is passed first for the programs that load it (bench_wide_rows_open).
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1"); program=$2; shift 2
source "$root/scripts/virtual-display.sh"

start_virtual_display 1280x1024
use_wine_prefix "$build/bench-wineprefix" 64
plugin=$build/plugin/quorin.wlx64
[ -f "$plugin" ] || plugin=$build/plugin/quorin.wlx
out=$(mktemp)
on_exit 'rm -f "$out"'
status=0
run_to_file "$out" /usr/lib/wine/wine64 "$build/bench/win/$program.exe" "Z:${plugin//\//\\}" "$@" || status=$?
cat "$out"
exit $status
