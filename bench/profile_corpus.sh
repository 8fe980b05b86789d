#!/usr/bin/env bash
# Benchmark: profiles a corpus with tavix-cli and reports the time and the
# word rate. Usage: bench/profile_corpus.sh [CORPUS_DIR] [REPEAT]
#   CORPUS_DIR  folder of .txt files (default: ../shared/data/corpus, else data/samples)
#   REPEAT      how many copies of the corpus to profile in one run (default 1);
#               more copies give more tokens but the same vocabulary.
# Uses the Release build in build-bench/. Counts instructions with valgrind's
# callgrind when BENCH_CALLGRIND=1 (repeatable on a busy machine).
set -euo pipefail
cd "$(dirname "$0")/.."
corpus=${1:-}
if [ -z "$corpus" ]; then
  if [ -d ../shared/data/corpus ]; then corpus=../shared/data/corpus; else corpus=data/samples; fi
fi
repeat=${2:-1}

cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAVIX_GUI=OFF -DTAVIX_TESTS=OFF >/dev/null
cmake --build build-bench --target tavix-cli >/dev/null
cli=$PWD/build-bench/cli/tavix-cli

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp data/BASEWRD*.txt "$work"/
files=()
for ((r = 1; r <= repeat; r++)); do
  mkdir -p "$work/c$r"
  for f in "$corpus"/*.txt; do
    cp "$f" "$work/c$r/"
    files+=("$work/c$r/$(basename "$f")")
  done
done
if [ ${#files[@]} -gt 64 ]; then batch=--batch; else batch=; fi

cd "$work"
bytes=$(cat "${files[@]}" | wc -c)
if [ "${BENCH_CALLGRIND:-0}" = 1 ]; then
  valgrind --tool=callgrind --callgrind-out-file=callgrind.out "$cli" profile -q -o results --yes $batch "${files[@]}" >/dev/null 2>&1
  callgrind_annotate callgrind.out | head -30
fi
start=$(date +%s.%N)
"$cli" profile -q -o results --yes $batch "${files[@]}"
end=$(date +%s.%N)
words=$(grep -a "Total Number of words" results_tavix.txt 2>/dev/null | tr -d "\r" | awk "{print \$NF}" | head -1)
secs=$(echo "$end - $start" | bc -l)
printf 'files: %d  bytes: %d  words: %s  seconds: %.2f  words/s: %.0f  MB/s: %.1f\n' \
  ${#files[@]} "$bytes" "${words:-?}" "$secs" "$(echo "${words:-0} / $secs" | bc -l)" \
  "$(echo "$bytes / 1048576 / $secs" | bc -l)"
grep -a -E "disk nodes|cache nodes|unique words in tree" results_tavix.txt | head -6 || true
