#!/usr/bin/env bash
# The run command: builds the 64-bit plugin and the test host, and shows FILE in the viewer inside
# the host under Wine. With a display ($DISPLAY) the window stays until closed; without one it runs
# on a virtual display and saves a PNG screenshot (build/screenshot.png, or --screenshot PATH).
#   scripts/run.sh FILE [--screenshot PATH] [host options: --flags N --search TEXT --size WxH ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
[ $# -ge 1 ] || { echo "usage: scripts/run.sh FILE [--screenshot PATH] [host options]"; exit 1; }
file=$(realpath "$1"); shift
shot=$root/build/screenshot.png
host_args=()
while [ $# -gt 0 ]; do
  if [ "$1" = --screenshot ]; then shot=$(realpath -m "$2"); shift 2; else host_args+=("$1"); shift; fi
done

QUORIN_DEPS_RUN_ONLY=1 scripts/deps.sh
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target quorin quorin-host -j "$(nproc)" >/dev/null

export WINEPREFIX=$root/build/run-wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  $wine wineboot -i >/dev/null 2>&1 </dev/null || true
  /usr/lib/wine/wineserver -w || true
fi
host=(build/win64/host/quorin-host.exe "Z:${root//\//\\}\\build\\win64\\plugin\\quorin.wlx64" "Z:${file//\//\\}")

if [ -n "${DISPLAY:-}" ]; then
  exec $wine "${host[@]}" "${host_args[@]}"
fi

display=95
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

log=$root/build/run-host.log
$wine "${host[@]}" --size 1280x800 "${host_args[@]}" >"$log" 2>&1 </dev/null &
host_pid=$!
# The host says when the viewer is shown; then give it a moment to paint.
for _ in $(seq 600); do
  grep -q "viewer shown" "$log" 2>/dev/null && break
  kill -0 $host_pid 2>/dev/null || break
  sleep 0.2
done
sleep 2
mkdir -p "$(dirname "$shot")"
import -display ":$display" -window root "$shot"
kill $host_pid 2>/dev/null || true
cat "$log"
echo "screenshot: $shot"
