#!/usr/bin/env bash
# Runs a 32-bit Windows program under 32-bit Wine in the build's own prefix, quietly. The prefix is a
# 64-bit one made after 32-bit Wine was installed, so it holds the 32-bit system DLLs too.
# The test script starts Xvfb and a persistent wineserver first; see scripts/ctest-win.sh.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX is not set: run the Windows tests through scripts/test.sh}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
exec /usr/lib/wine/wine "$@"
