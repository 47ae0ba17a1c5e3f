#!/usr/bin/env bash
# Answers whether this machine runs 32-bit x86 programs, by building a tiny static -m32 program and
# running it: whether the kernel allows them varies between machines of one kind, so it is tried, not
# guessed. Exit status 0: it runs them; 1: it does not; 2: no 32-bit program could be built (g++-multilib
# missing). The reason for a "no" goes to stderr.
# QUORIN_X86=0 answers "no" without trying, to take the other road on a machine that can; nothing makes
# it answer "yes" on a machine that cannot.
#   scripts/runs-x86.sh
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

if [ "${QUORIN_X86:-}" = 0 ]; then
  echo "QUORIN_X86=0: treating this machine as one that runs no 32-bit programs" >&2
  exit 1
fi

# Built under build/, not /tmp, which may be mounted noexec; a folder of its own per call, since
# several configures may ask at once.
mkdir -p "$root/build"
dir=$(mktemp -d "$root/build/x86-probe.XXXXXX") || exit 2
trap 'rm -rf "$dir"' EXIT
printf 'int main(void) { return sizeof(void *) == 4 ? 32 : 1; }\n' >"$dir/probe.c"
if ! gcc -m32 -static -o "$dir/probe" "$dir/probe.c" >"$dir/build.log" 2>&1; then
  echo "cannot build a 32-bit program (is g++-multilib installed?)" >&2
  cat "$dir/build.log" >&2
  exit 2
fi
# The program answers 32 only when it really ran as 32-bit code.
"$dir/probe" >"$dir/run.log" 2>&1
status=$?
[ $status -eq 32 ] && exit 0
# The shell's own words come last on its line, e.g. "Exec format error".
echo "this machine runs no 32-bit programs (a static 32-bit program: exit $status, $(head -n 1 "$dir/run.log" | sed 's/.*: //'))" >&2
exit 1
