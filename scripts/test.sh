#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: the normal build (GCC) case by case and
# each of its test executables once whole, the unit tests under AddressSanitizer +
# UndefinedBehaviorSanitizer (the whole tree built by Clang), the engine under ThreadSanitizer,
# and each fuzz target for a bounded time. Every build fails on a compiler warning.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy

step() { echo; echo "== $*"; }

step "build and test"
bash "$root/scripts/build.sh" "$root/build" -DQUORVEL_WERROR=ON
# A test that fails is run once more, so that a machine under load does not fail a timing-bound
# widget or playback test; a fault that repeats still fails.
ctest --test-dir "$root/build" -j"$jobs" --output-on-failure --timeout 600 --repeat until-pass:2

step "each test executable once whole, so that cases cannot lean on each other's leftovers"
python3 "$root/scripts/whole-binaries.py" "$root/build" "$jobs"

step "unit tests under address and undefined-behaviour sanitizers, every target built by clang"
cmake -S "$root" -B "$root/build-asan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_WERROR=ON \
      -DQUORVEL_SANITIZE=address,undefined -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-asan"
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions="$root/scripts/lsan.supp" \
  ctest --test-dir "$root/build-asan" -j"$jobs" -L unit --output-on-failure

step "engine tests under thread sanitizer"
cmake -S "$root" -B "$root/build-tsan" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUORVEL_BENCH=OFF -DQUORVEL_WERROR=ON \
      -DQUORVEL_SANITIZE=thread >/dev/null
cmake --build "$root/build-tsan" --target engine_tests
ctest --test-dir "$root/build-tsan" -j"$jobs" -L engine --output-on-failure

step "fuzz targets"
cmake -S "$root" -B "$root/build-fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_BENCH=OFF \
      -DQUORVEL_TESTS=OFF -DQUORVEL_FUZZ=ON -DQUORVEL_WERROR=ON -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build "$root/build-fuzz" --target fuzzers
# Each target starts from seeds made of real files; what it finds goes to a scratch corpus.
seeds=$(mktemp -d)
bash "$root/scripts/fuzz-seeds.sh" "$seeds" "$root/build/program"
shopt -s nullglob
for fuzzer in "$root"/build-fuzz/fuzz/fuzz_*; do
  name=$(basename "$fuzzer")
  mkdir -p "$seeds/$name"
  echo "-- $name ($(ls "$seeds/$name" | wc -l) seeds)"
  corpus=$(mktemp -d)
  "$fuzzer" -max_total_time="${QUORVEL_FUZZ_SECONDS:-20}" -rss_limit_mb=2048 -print_final_stats=0 "$corpus" "$seeds/$name" 2>&1 | tail -n 2
  rm -rf "$corpus"
done
rm -rf "$seeds"
echo; echo "all tests passed"
