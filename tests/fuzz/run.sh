#!/usr/bin/env bash
# Builds the fuzz targets (clang, libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for SECONDS, one
# after the other, on a corpus kept in build-fuzz/corpus/ and seeded from
# tests/fixtures. A finding stops the script with the input that caused it in
# build-fuzz/findings/. At the end it prints the executions of each target and
# their total.
#
#   tests/fuzz/run.sh [SECONDS [TARGET...]]     (default: 30 seconds, every target)
#
# CC and CXX name the compilers (default clang and clang++).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$PWD  # the targets work in a folder of their own: every path they get is absolute
seconds=${1:-30}
shift || true
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(baselist_fuzzer listrewrite_fuzzer chartable_fuzzer stoplist_fuzzer getword_fuzzer
           utf8_fuzzer journal_fuzzer manifest_fuzzer options_fuzzer)
fi

CC=${CC:-clang} CXX=${CXX:-clang++} cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTAVIX_FUZZ=ON -DTAVIX_GUI=OFF -DTAVIX_TESTS=OFF >/dev/null
cmake --build build-fuzz -j2 --target "${targets[@]}" >/dev/null

seeds() {
  case $1 in
    baselist_fuzzer) echo tests/fixtures/run/BASEWRD*.txt ;;
    listrewrite_fuzzer) echo tests/fixtures/rewrite/* ;;
    chartable_fuzzer) echo tests/fixtures/classes/tavix.txt ;;
    stoplist_fuzzer) echo tests/fixtures/run/stop.txt ;;
    getword_fuzzer) echo tests/fixtures/run/text*.txt ;;
    utf8_fuzzer) echo tests/fixtures/run/text*.txt ;;
    journal_fuzzer) echo tests/fuzz/seeds/journal* ;;
    manifest_fuzzer) echo tests/fuzz/seeds/manifest* ;;
    options_fuzzer) echo tests/fuzz/seeds/options* ;;
  esac
}

# The files the loaders read are written for every input: in memory when we can.
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  work=$(mktemp -d /dev/shm/tavix-fuzz-XXXXXX)
else
  work=$(mktemp -d "$root/build-fuzz/work-XXXXXX")
fi
trap 'rm -rf "$work"' EXIT
mkdir -p build-fuzz/findings
total=0
for t in "${targets[@]}"; do
  corpus=$root/build-fuzz/corpus/$t
  mkdir -p "$corpus"
  # shellcheck disable=SC2046
  cp -n $(seeds "$t") "$corpus"/ 2>/dev/null || true
  rm -rf "${work:?}"/*
  log=build-fuzz/$t.log
  # A small quarantine: the inputs are small, and fresh memory for every
  # freed block costs more page faults than the rest of a target's work.
  if ! TMPDIR=$work LSAN_OPTIONS=suppressions=$root/tests/lsan.supp \
       ASAN_OPTIONS=${ASAN_OPTIONS:-quarantine_size_mb=16} "build-fuzz/tests/fuzz/$t" -max_total_time="$seconds" -print_final_stats=1 \
       -artifact_prefix="$root/build-fuzz/findings/$t-" "$corpus" >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "$t: a finding, see build-fuzz/findings/ and $log" >&2
    exit 1
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  printf '%-18s %12s executions in %s s\n' "$t" "$runs" "$seconds"
  total=$((total + runs))
done
printf '%-18s %12s executions\n' total "$total"
