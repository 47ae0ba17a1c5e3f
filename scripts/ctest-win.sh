#!/usr/bin/env bash
# Runs the Windows tests of a win64 or win32 build folder under Wine on a virtual display:
# one Xvfb and one persistent wineserver for the whole run, the Wine prefix inside the build folder.
# The win32 tests need a machine that runs 32-bit programs and 32-bit Wine (scripts/deps.sh).
#   scripts/ctest-win.sh BUILD_DIR [ctest arguments...]
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
build=$(realpath "$1"); shift
source "$scripts/virtual-display.sh"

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

start_virtual_display 1280x1024
use_wine_prefix "$build/wineprefix" $bits
/usr/lib/wine/wineserver -p
# Fail loudly when Wine cannot run a program at all.
check="$build/wine-check.txt"
if ! run_to_file "$check" $wine cmd /c echo wine-ok || ! grep -q wine-ok "$check"; then
  echo "FATAL: Wine cannot start a program in $WINEPREFIX:" >&2
  cat "$check" >&2
  exit 1
fi
ctest --test-dir "$build" "$@"
