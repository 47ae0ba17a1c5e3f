#!/usr/bin/env bash
# Runs the Windows tests of a win64 or win32 build folder under Wine on a virtual display:
# one Xvfb and one persistent wineserver for the whole run, the Wine prefix inside the build folder.
# The win32 tests need a machine that runs 32-bit programs and 32-bit Wine (scripts/deps.sh).
#   scripts/ctest-win.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1"); shift
export WINEPREFIX="$build/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

# The build's target system and processor, as its configure found them.
system_of_build() {  # system_of_build VARIABLE: e.g. CMAKE_SYSTEM_NAME -> Windows
  sed -n "s/^set($1 \"\\(.*\\)\")\$/\\1/p" "$build"/CMakeFiles/*/CMakeSystem.cmake 2>/dev/null | head -n 1
}
case $(system_of_build CMAKE_SYSTEM_NAME)/$(system_of_build CMAKE_SYSTEM_PROCESSOR) in
  Windows/x86_64) bits=64 wine=/usr/lib/wine/wine64 ;;
  Windows/i686)
    bits=32 wine=/usr/lib/wine/wine
    if ! "$scripts/runs-x86.sh"; then
      echo "FATAL: the tests of $build cannot run here: this machine runs no 32-bit programs" >&2
      exit 1
    fi ;;
  *) echo "FATAL: $build is not a configured win64 or win32 build folder" >&2; exit 1 ;;
esac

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

"$scripts/wine-prefix.sh" $bits
/usr/lib/wine/wineserver -p
# Fail loudly when Wine cannot run a program at all. The output goes to a file, not a pipe: the
# services Wine starts now inherit it and live as long as the wineserver.
check="$build/wine-check.txt"
if ! $wine cmd /c echo wine-ok >"$check" 2>&1 </dev/null || ! grep -q wine-ok "$check"; then
  echo "FATAL: Wine cannot start a program in $WINEPREFIX:" >&2
  cat "$check" >&2
  exit 1
fi
ctest --test-dir "$build" "$@"
