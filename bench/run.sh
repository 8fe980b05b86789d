#!/usr/bin/env bash
# Benchmark: times tavix-cli beside wc -w, a tr|sort|uniq pipeline and a plain
# Python script on a corpus, and on inputs that stress the word store and the
# sort, and prints one Markdown table with the machine it ran on.
#
#   bench/run.sh [--runs N] [--corpus DIR] [--timeout SECONDS] [--callgrind]
#
#   --runs N       runs of every case, taking turns (default 3)
#   --corpus DIR   folder of .txt texts, at most 64 (default ../shared/data/corpus
#                  beside the repository when it exists, else data/samples)
#   --timeout S    a run still going after S seconds is stopped and shown as
#                  "timeout" (default 120)
#   --callgrind    no table: count the instructions of the default profile with
#                  valgrind's callgrind and print the top functions
#
# Installs what is missing (Debian packages, as root), builds a Release
# tavix-cli of its own in build-bench/, and removes its inputs at the end.
set -euo pipefail
cd "$(dirname "$0")/.."

usage() { sed -n '2,/^set /{/^set /d;s/^# \{0,1\}//;p}' "$0"; }

runs=3 corpus= timeout=120 callgrind=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=${2:?--runs needs a number}; shift ;;
    --corpus) corpus=${2:?--corpus needs a folder}; shift ;;
    --timeout) timeout=${2:?--timeout needs seconds}; shift ;;
    --callgrind) callgrind=--callgrind ;;
    -h|--help) usage; exit 0 ;;
    *) echo "bench/run.sh: unknown argument '$1'" >&2; usage >&2; exit 2 ;;
  esac
  shift
done

# The corpus lies beside the main checkout; a linked worktree finds it through
# the repository's common git folder.
if [ -z "$corpus" ]; then
  corpus=data/samples
  for root in . "$(dirname "$(git rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo .)")"; do
    if [ -d "$root/../shared/data/corpus" ]; then corpus=$root/../shared/data/corpus; break; fi
  done
fi
[ -d "$corpus" ] || { echo "bench/run.sh: no folder $corpus" >&2; exit 2; }

source scripts/deps.sh                      # bench: with time, for /usr/bin/time -v
TAVIX_PACKAGES=()
[ -n "$callgrind" ] && TAVIX_PACKAGES+=(valgrind)
ensure_packages bench

configure_build build-bench -DCMAKE_BUILD_TYPE=Release -DTAVIX_GUI=OFF -DTAVIX_TESTS=OFF
cmake --build build-bench -j"$(nproc 2>/dev/null || echo 2)" --target tavix-cli >/dev/null

exec python3 bench/measure.py --cli build-bench/cli/tavix-cli --corpus "$corpus" --lists data \
  --runs "$runs" --timeout "$timeout" $callgrind
