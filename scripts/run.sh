#!/usr/bin/env bash
# The run command: builds the 64-bit plugin and the test host, and shows FILE in the viewer inside
# the host under Wine. With a display ($DISPLAY) the window stays until closed; without one it runs
# on a virtual display and saves a PNG screenshot (build/screenshot.png, or --screenshot PATH).
# --x86 shows it with the 32-bit plugin in the 32-bit host under 32-bit Wine instead, where this
# machine runs 32-bit programs; where it does not, it says so and fails.
#   scripts/run.sh FILE [--x86] [--screenshot PATH] [host options: --flags N --search TEXT --size WxH ...]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/virtual-display.sh
[ $# -ge 1 ] || { echo "usage: scripts/run.sh FILE [--x86] [--screenshot PATH] [host options]"; exit 1; }
file=$(realpath "$1"); shift
shot=$root/build/screenshot.png
x86=0
host_args=()
while [ $# -gt 0 ]; do
  case $1 in
    --screenshot) shot=$(realpath -m "$2"); shift 2 ;;
    --x86) x86=1; shift ;;
    *) host_args+=("$1"); shift ;;
  esac
done

if [ $x86 -eq 1 ]; then
  QUORIN_DEPS_RUN_ONLY=1 QUORIN_DEPS_X86=1 scripts/deps.sh
  if ! reason=$(scripts/runs-x86.sh 2>&1); then
    echo "run.sh --x86: cannot show the 32-bit plugin: ${reason:-this machine runs no 32-bit programs}" >&2
    exit 1
  fi
  preset=win32 dll=quorin.wlx bits=32 wine=/usr/lib/wine/wine
  configure_args=(-DQUORIN_RUNS_X86:BOOL=ON)
else
  QUORIN_DEPS_RUN_ONLY=1 scripts/deps.sh
  preset=win64 dll=quorin.wlx64 bits=64 wine=/usr/lib/wine/wine64
  configure_args=()
fi
cmake --preset $preset "${configure_args[@]}" >/dev/null
cmake --build --preset $preset --target quorin quorin-host -j "$(nproc)" >/dev/null

# One prefix for both: a 64-bit prefix that, once 32-bit Wine is there, runs 32-bit programs too.
use_wine_prefix "$root/build/run-wineprefix" $bits
host=("build/$preset/host/quorin-host.exe" "Z:${root//\//\\}\\build\\$preset\\plugin\\$dll" "Z:${file//\//\\}")

if [ -n "${DISPLAY:-}" ]; then
  exec $wine "${host[@]}" "${host_args[@]}"
fi

start_virtual_display 1280x800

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
import -display "$DISPLAY" -window root "$shot"
kill $host_pid 2>/dev/null || true
cat "$log"
echo "screenshot: $shot"
