# shellcheck shell=bash
# Sourced by the scripts that run Windows programs under Wine on a virtual display of their own:
#   use_wine_prefix PREFIX 64|32    exports the Wine settings for PREFIX and makes it when missing
#   start_virtual_display WxH       starts Xvfb on the first free display from 90 up and exports
#                                   DISPLAY; at exit the wineserver of $WINEPREFIX and Xvfb stop
#   on_exit COMMAND                 runs COMMAND too at exit, before they stop
#   run_to_file FILE COMMAND...     runs COMMAND with its output in FILE and no input
# A Wine program's output goes to a file, never a pipe: the services Wine starts inherit it and live
# as long as the wineserver, so whoever reads the pipe waits for them.
virtual_display_scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
virtual_display_pid=
virtual_display_exit_commands=()

use_wine_prefix() {  # use_wine_prefix PREFIX 64|32
  export WINEPREFIX=$1 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
  "$virtual_display_scripts/wine-prefix.sh" "$2"
}

on_exit() { virtual_display_exit_commands+=("$1"); }

run_to_file() {  # run_to_file FILE COMMAND...
  local file=$1; shift
  "$@" >"$file" 2>&1 </dev/null
}

stop_virtual_display() {
  local command
  for command in "${virtual_display_exit_commands[@]}"; do eval "$command" || true; done
  [ -z "${WINEPREFIX:-}" ] || /usr/lib/wine/wineserver -k >/dev/null 2>&1 || true
  if [ -n "$virtual_display_pid" ]; then
    kill "$virtual_display_pid" >/dev/null 2>&1 || true
    wait "$virtual_display_pid" 2>/dev/null || true  # its display number is free again on return
  fi
}

display_is_taken() { [ -e "/tmp/.X11-unix/X$1" ] || [ -e "/tmp/.X$1-lock" ]; }

start_virtual_display() {  # start_virtual_display WIDTHxHEIGHT
  local size=$1 display=90
  trap stop_virtual_display EXIT
  # Another script may take the same free number at the same moment: then this Xvfb exits, and the
  # next free number is tried.
  for _ in 1 2 3 4 5; do
    while display_is_taken $display; do display=$((display + 1)); done
    Xvfb ":$display" -screen 0 "${size}x24" -nolisten tcp >/dev/null 2>&1 &
    virtual_display_pid=$!
    for _ in $(seq 50); do
      [ -e "/tmp/.X11-unix/X$display" ] && break
      kill -0 "$virtual_display_pid" 2>/dev/null || break
      sleep 0.1
    done
    if kill -0 "$virtual_display_pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$display" ]; then
      export DISPLAY=":$display"
      return 0
    fi
    kill "$virtual_display_pid" >/dev/null 2>&1 || true
    wait "$virtual_display_pid" 2>/dev/null || true
    virtual_display_pid=
    display=$((display + 1))
  done
  echo "FATAL: Xvfb would not start on a free display" >&2
  return 1
}
