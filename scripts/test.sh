#!/usr/bin/env bash
# The test command: installs what is missing, builds all builds, runs every test, prints a summary.
#   scripts/test.sh
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
root=$(pwd)
jobs=$(nproc)
logs=build/logs
mkdir -p "$logs"
declare -a summary=()
failed=0

step() {  # step NAME COMMAND...: runs a step, logs it, records PASS or FAIL
  local name=$1; shift
  local start=$SECONDS
  echo "== $name"
  if "$@" >"$logs/$name.log" 2>&1; then
    summary+=("PASS  $name ($((SECONDS - start)) s)")
  else
    summary+=("FAIL  $name ($((SECONDS - start)) s): see $logs/$name.log")
    failed=1
    tail -n 40 "$logs/$name.log"
  fi
}

build_preset() {
  local preset=$1; shift
  cmake --preset "$preset" "$@" >/dev/null && cmake --build --preset "$preset" -j "$jobs"
}

run_fuzzers() {
  local seconds=${QUORIN_FUZZ_SECONDS:-10} target status=0
  for target in build/fuzz/fuzz/fuzz_*; do
    [ -x "$target" ] || continue
    mkdir -p "build/fuzz/corpus/$(basename "$target")" build/fuzz/artifacts
    echo "-- $(basename "$target") for ${seconds}s"
    # A crash's input is kept in build/fuzz/artifacts, not in the checkout.
    "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix=build/fuzz/artifacts/ \
      "build/fuzz/corpus/$(basename "$target")" \
      2>&1 | tail -n 12 || status=1
  done
  return $status
}

step deps scripts/deps.sh || true
if [ $failed -ne 0 ]; then printf '%s\n' "${summary[@]}"; exit 1; fi

# Whether this machine runs 32-bit programs decides whether 32-bit Wine runs the win32 build's tests
# and whether the 32-bit Linux tests run directly or under qemu-i386.
x86_status=0
x86_reason=$(scripts/runs-x86.sh 2>&1) || x86_status=$?
runs_x86=OFF; [ $x86_status -eq 0 ] && runs_x86=ON

step build-win64 build_preset win64
step build-win32 build_preset win32 -DQUORIN_RUNS_X86:BOOL=$runs_x86
step build-native build_preset native -DQUORIN_DLL64="$root/build/win64/plugin/quorin.wlx64" \
  -DQUORIN_DLL32="$root/build/win32/plugin/quorin.wlx"
step build-native32 build_preset native32 -DQUORIN_RUNS_X86:BOOL=$runs_x86
step build-fuzz build_preset fuzz

step test-native ctest --preset native --no-tests=error
step test-native32 ctest --preset native32 --no-tests=error
step test-win64 scripts/ctest-win.sh build/win64 --output-on-failure --no-tests=error
case $x86_status in
  0) step test-win32 scripts/ctest-win.sh build/win32 --output-on-failure --no-tests=error ;;
  1) reason="this machine runs no 32-bit programs"
     [ "${QUORIN_X86:-}" = 0 ] && reason+=" (QUORIN_X86=0)"
     summary+=("SKIP  test-win32: $reason") ;;
  *) summary+=("FAIL  test-win32: cannot tell whether this machine runs 32-bit programs: ${x86_reason%%$'\n'*}")
     failed=1 ;;
esac
step fuzz run_fuzzers

echo
echo "Summary"
printf '  %s\n' "${summary[@]}"
for name in test-native test-native32 test-win64 test-win32; do
  line=$(grep -h 'tests passed' "$logs/$name.log" 2>/dev/null | tail -n 1)
  [ -n "$line" ] && echo "  $name: $line"
done
[ $failed -eq 0 ] && echo "ALL PASSED" || echo "SOME FAILED"
exit $failed
