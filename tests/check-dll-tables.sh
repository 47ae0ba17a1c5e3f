#!/usr/bin/env bash
# Checks both plugin DLLs as a file manager would load them: the viewer-plugin functions are exported
# by their plain names (no @N decoration), and only Windows system DLLs are imported (the C++ runtime
# is linked in statically).
#   check-dll-tables.sh quorin.wlx64 quorin.wlx
set -uo pipefail
expected=(ListCloseWindow ListGetDetectString ListLoad ListLoadW ListSearchText ListSearchTextW
          ListSendCommand ListSetDefaultParams)
system_dlls='^(KERNEL32|USER32|GDI32|COMCTL32|UXTHEME|SHLWAPI|ADVAPI32|OLE32|OLEAUT32|SHELL32|COMDLG32|MSVCRT|IMM32|MSIMG32|VERSION)\.DLL$'
failed=0
check() {
  local dll=$1 objdump=$2
  [ -f "$dll" ] || { echo "FAIL $dll: missing"; failed=1; return; }
  local table exports imports
  table=$("$objdump" -p "$dll")
  exports=$(awk '/\[Ordinal\/Name Pointer\] Table/{on=1;next} on&&/^[ \t]+\[ *[0-9]+\]/{print $NF;next} on{exit}' <<<"$table" | sort)
  if [ "$exports" != "$(printf '%s\n' "${expected[@]}" | sort)" ]; then
    echo "FAIL $dll: exports are:"; echo "$exports" | sed 's/^/  /'; failed=1
  fi
  imports=$(awk '/DLL Name:/{print $3}' <<<"$table")
  while read -r name; do
    # Windows file names are case-blind; the linker writes some in capitals.
    [[ "${name^^}" =~ $system_dlls ]] || { echo "FAIL $dll: imports $name"; failed=1; }
  done <<<"$imports"
  echo "checked $dll: $(wc -w <<<"$exports") exports; imports $(tr '\n' ' ' <<<"$imports")"
}
check "$1" x86_64-w64-mingw32-objdump
check "$2" i686-w64-mingw32-objdump
exit $failed
