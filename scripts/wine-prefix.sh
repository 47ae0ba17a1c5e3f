#!/usr/bin/env bash
# Makes the Wine prefix $WINEPREFIX when it is missing: a 64-bit prefix, which runs 32-bit programs
# too when 32-bit Wine was installed before it was made.
#   scripts/wine-prefix.sh 64|32    (32: the prefix must run 32-bit programs)
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX is not set}"
bits=${1:?usage: scripts/wine-prefix.sh 64|32}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64

if [ "$bits" = 32 ]; then
  if [ ! -x /usr/lib/wine/wine ]; then
    echo "32-bit Wine (/usr/lib/wine/wine) is not installed: run scripts/deps.sh" >&2
    exit 1
  fi
  # A prefix made by 64-bit Wine alone has no 32-bit system DLLs, and a 32-bit program started in it
  # answers "could not load kernel32.dll": make it again.
  if [ -f "$WINEPREFIX/system.reg" ] && [ ! -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ]; then
    echo "remaking $WINEPREFIX: it was made without 32-bit Wine"
    /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
    rm -rf "$WINEPREFIX"
  fi
fi

if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  # Output to a file, never a pipe: the services Wine starts inherit it and outlive wineboot.
  /usr/lib/wine/wine64 wineboot -i >/dev/null 2>&1 </dev/null || true
  /usr/lib/wine/wineserver -w || true
fi
