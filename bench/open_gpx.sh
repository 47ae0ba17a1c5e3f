#!/usr/bin/env bash
# Opening a GPS track in the viewer under Wine against `xmllint --noout` on the same file, in one run.
# Builds what it needs (the native load benchmark writes the track; the 64-bit plugin and the test
# host open it), generates a track of POINTS trkpt elements (700 000 by default, about 94 MB), then
# alternates RUNS opens in the host (--time-open: from the plugin's load call to the first view
# painted) with RUNS xmllint runs, and prints the medians and their ratio. With BASELINE_PLUGIN set to
# another build's quorin.wlx64, that plugin opens the track too in each run, for a before and after.
#   [BASELINE_PLUGIN=PATH] bench/open_gpx.sh [POINTS] [RUNS]
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
source scripts/virtual-display.sh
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

use_wine_prefix "$root/build/run-wineprefix" 64
wine=/usr/lib/wine/wine64
start_virtual_display 1280x800

# An INI of its own, so settings written by other runs do not change what is opened.
ini=$root/build/bench/open_gpx.ini
: >"$ini"
winpath() { local p; p=$(realpath "$1"); echo "Z:${p//\//\\}"; }
options=("$(winpath "$track")" --ini "$(winpath "$ini")" --size 1280x800 --time-open --close-after 200)
host=(build/win64/host/quorin-host.exe "$(winpath build/win64/plugin/quorin.wlx64)" "${options[@]}")
baseline=()
[ -z "${BASELINE_PLUGIN:-}" ] || baseline=(build/win64/host/quorin-host.exe "$(winpath "$BASELINE_PLUGIN")" "${options[@]}")
# One open first, so Wine's own start-up (its server, the DLLs it loads once) is not in the figures.
run_to_file /dev/null $wine "${host[@]}" || true

# Prints the milliseconds the host reports for one open.
host_out=$root/build/bench/open_gpx-host.txt
time_open() {
  local ms
  run_to_file "$host_out" $wine "$@" || true
  ms=$(sed -n 's/^open took \([0-9]*\) ms.*/\1/p' "$host_out")
  [ -n "$ms" ] || { echo "the host did not report the open: $(cat "$host_out")" >&2; return 1; }
  echo "$ms"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
opens=()
lints=()
bases=()
for i in $(seq "$runs"); do
  opens+=("$(time_open "${host[@]}")")
  start=$(date +%s%N)
  xmllint --noout "$track"
  lints+=($(( ($(date +%s%N) - start) / 1000000 )))
  line="run $i: open ${opens[-1]} ms, xmllint ${lints[-1]} ms"
  if [ ${#baseline[@]} -gt 0 ]; then
    bases+=("$(time_open "${baseline[@]}")")
    line+=", baseline open ${bases[-1]} ms"
  fi
  echo "$line"
done
open_ms=$(printf '%s\n' "${opens[@]}" | median)
lint_ms=$(printf '%s\n' "${lints[@]}" | median)
echo "median: open ${open_ms} ms, xmllint --noout ${lint_ms} ms"
awk -v a="$open_ms" -v b="$lint_ms" 'BEGIN { printf "ratio open / xmllint: %.2f (goal: at most 0.80)\n", a / b }'
if [ ${#bases[@]} -gt 0 ]; then
  base_ms=$(printf '%s\n' "${bases[@]}" | median)
  awk -v a="$base_ms" -v b="$lint_ms" 'BEGIN { printf "baseline: open %d ms, ratio open / xmllint: %.2f\n", a, a / b }'
fi
