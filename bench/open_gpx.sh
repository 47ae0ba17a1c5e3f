#!/usr/bin/env bash
# Opening a GPS track in the viewer under Wine against `xmllint --noout` on the same file, in one run.
# Builds what it needs (the native load benchmark writes the track; the 64-bit plugin and the test
# host open it), generates a track of POINTS trkpt elements (700 000 by default, about 94 MB), then
# alternates RUNS opens in the host (--time-open: from the plugin's load call to the first view
# painted) with RUNS xmllint runs, and prints the medians and their ratio.
#   bench/open_gpx.sh [POINTS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
points=${1:-700000}
runs=${2:-5}

cmake --preset native >/dev/null
cmake --build --preset native --target bench_load_xml >/dev/null
cmake --preset win64 >/dev/null
cmake --build --preset win64 --target quorin quorin-host >/dev/null

track=$root/build/bench/track-$points.gpx
mkdir -p "$(dirname "$track")"
[ -f "$track" ] || build/native/bench/bench_load_xml --write-gpx "$track" "$points"
echo "track: $track ($(stat -c %s "$track") bytes, $points points)"

export WINEPREFIX=$root/build/run-wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" WINEARCH=win64
wine=/usr/lib/wine/wine64
if [ ! -f "$WINEPREFIX/system.reg" ]; then
  mkdir -p "$WINEPREFIX"
  $wine wineboot -i >/dev/null 2>&1 </dev/null || true
  /usr/lib/wine/wineserver -w || true
fi
display=95
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do display=$((display + 1)); done
Xvfb ":$display" -screen 0 1280x800x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
trap 'kill $xvfb_pid 2>/dev/null; /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done

# An INI of its own, so settings written by other runs do not change what is opened.
ini=$root/build/bench/open_gpx.ini
: >"$ini"
host=(build/win64/host/quorin-host.exe "Z:${root//\//\\}\\build\\win64\\plugin\\quorin.wlx64" "Z:${track//\//\\}"
      --ini "Z:${ini//\//\\}" --size 1280x800 --time-open --close-after 200)
# One open first, so Wine's own start-up (its server, the DLLs it loads once) is not in the figures.
$wine "${host[@]}" >/dev/null 2>&1 </dev/null || true

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
opens=()
lints=()
for i in $(seq "$runs"); do
  out=$($wine "${host[@]}" 2>/dev/null </dev/null || true)
  ms=$(sed -n 's/^open took \([0-9]*\) ms.*/\1/p' <<<"$out")
  [ -n "$ms" ] || { echo "the host did not report the open: $out"; exit 1; }
  opens+=("$ms")
  start=$(date +%s%N)
  xmllint --noout "$track"
  lints+=($(( ($(date +%s%N) - start) / 1000000 )))
  echo "run $i: open ${ms} ms, xmllint ${lints[-1]} ms"
done
open_ms=$(printf '%s\n' "${opens[@]}" | median)
lint_ms=$(printf '%s\n' "${lints[@]}" | median)
echo "median: open ${open_ms} ms, xmllint --noout ${lint_ms} ms"
awk -v a="$open_ms" -v b="$lint_ms" 'BEGIN { printf "ratio open / xmllint: %.2f (goal: at most 0.80)\n", a / b }'
