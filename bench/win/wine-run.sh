#!/usr/bin/env bash
# Runs a Windows-side benchmark program of a build folder under Wine on a virtual display of its
# own, with a Wine prefix inside the build folder, and prints what it printed once it ends.
#   bench/win/wine-run.sh BUILD_DIR PROGRAM [arguments...]
#   e.g. bench/win/wine-run.sh build/win64 bench_wide_rows_open --runs 3 2000 4000 8000
#        bench/win/wine-run.sh build/win64 bench_win_text_pane_timing locate --runs=3
#        bench/win/wine-run.sh build/win32 bench_win_grid_fit_columns --runs 5
# The build's plugin is named in QUORIN_DLL for the programs that load it.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(realpath "$1"); program=$2; shift 2
source "$root/scripts/virtual-display.sh"

# A win32 build's programs run in 32-bit Wine, where this machine runs 32-bit programs.
if [ -f "$build/plugin/quorin.wlx64" ]; then
  plugin=$build/plugin/quorin.wlx64 bits=64 wine=/usr/lib/wine/wine64
else
  plugin=$build/plugin/quorin.wlx bits=32 wine=/usr/lib/wine/wine
  if ! reason=$("$root/scripts/runs-x86.sh" 2>&1); then
    echo "wine-run.sh: cannot run the programs of $build: ${reason:-this machine runs no 32-bit programs}" >&2
    exit 1
  fi
fi
start_virtual_display 1280x1024
use_wine_prefix "$build/bench-wineprefix" $bits
out=$(mktemp)
on_exit 'rm -f "$out"'
status=0
export QUORIN_DLL="Z:${plugin//\//\\}"
run_to_file "$out" $wine "$build/bench/win/$program.exe" "$@" || status=$?
cat "$out"
exit $status
