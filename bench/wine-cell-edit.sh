#!/usr/bin/env bash
# Times the first commit of a cell edit in the win64 build's viewer under Wine, on a virtual display
# of its own, and prints the figures (see bench/win/cell_edit.cpp).
#   bench/wine-cell-edit.sh [MB...]        (build first: cmake --build --preset win64)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="$root/build/win64"
source "$root/scripts/virtual-display.sh"

start_virtual_display 1280x1024
use_wine_prefix "$build/wineprefix" 64
out=$(mktemp)
on_exit 'rm -f "$out"'
run_to_file "$out" /usr/lib/wine/wine64 "$build/bench/win/bench_win_cell_edit.exe" "$@" || true
cat "$out"
