#!/usr/bin/env bash
# Runs a Windows-side benchmark program of a build folder under Wine on a virtual display of its
# own, with a Wine prefix inside the build folder.
#   bench/win/wine-run.sh BUILD_DIR PROGRAM [arguments...]
#   e.g. bench/win/wine-run.sh build/win64 bench_wide_rows_open --runs 3 2000 4000 8000
# The plugin path is passed first for the programs that load it (bench_wide_rows_open).
set -euo pipefail
build=$(realpath "$1"); program=$2; shift 2
export WINEPREFIX="$build/bench-wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

display=120
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=":$display"
cleanup() {
  /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  kill "$xvfb_pid" >/dev/null 2>&1 || true
}
trap cleanup EXIT
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

mkdir -p "$WINEPREFIX"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 </dev/null || true
  /usr/lib/wine/wineserver -w || true
fi
plugin=$build/plugin/quorin.wlx64
[ -f "$plugin" ] || plugin=$build/plugin/quorin.wlx
/usr/lib/wine/wine64 "$build/bench/win/$program.exe" "Z:${plugin//\//\\}" "$@" </dev/null
