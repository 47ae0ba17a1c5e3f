#!/usr/bin/env bash
# Runs a Windows program under 64-bit Wine in the build's own prefix, quietly.
# The test script starts Xvfb and a persistent wineserver first; see scripts/test.sh.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX is not set: run the Windows tests through scripts/test.sh}"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
exec /usr/lib/wine/wine64 "$@"
