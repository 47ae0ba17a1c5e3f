#!/usr/bin/env bash
# Runs the Windows tests of a win64 build folder under Wine on a virtual display:
# one Xvfb and one persistent wineserver for the whole run, the Wine prefix inside the build folder.
#   scripts/ctest-win.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
build=$(realpath "$1"); shift
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

# A display of our own: the first free number from 90 up.
display=90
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
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 || true
  /usr/lib/wine/wineserver -w || true
fi
/usr/lib/wine/wineserver -p
# Fail loudly when Wine cannot run a program at all. The output goes to a file, not a pipe: the
# services Wine starts now inherit it and live as long as the wineserver.
check="$build/wine-check.txt"
if ! /usr/lib/wine/wine64 cmd /c echo wine-ok >"$check" 2>&1 </dev/null || ! grep -q wine-ok "$check"; then
  echo "FATAL: Wine cannot start a program in $WINEPREFIX:" >&2
  cat "$check" >&2
  exit 1
fi
ctest --test-dir "$build" "$@"
