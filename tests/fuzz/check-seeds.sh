#!/usr/bin/env bash
# Makes the fuzz seeds and checks that every fuzz target has some.
# Usage: check-seeds.sh SEED_MAKER PROGRAM_FOLDER FUZZER...
set -euo pipefail
maker=$1 program=$2
shift 2
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
bash "$maker" "$out" "$program"
status=0
for fuzzer in "$@"; do
  count=$(find "$out/$fuzzer" -type f 2>/dev/null | wc -l)
  echo "$fuzzer: $count seeds"
  [ "$count" -gt 0 ] || status=1
done
exit $status
