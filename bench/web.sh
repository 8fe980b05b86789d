#!/usr/bin/env bash
# The page against tavix-cli: the corpus profiled in headless Chromium and by
# tavix-cli in the same run, their ratio, and the bytes of the page's first
# visit (web/tests/bench.mjs).
#
#   bench/web.sh [--runs N] [--corpus DIR]    (defaults as bench/run.sh)
set -euo pipefail
cd "$(dirname "$0")/.."
runs=3 corpus=
while [ $# -gt 0 ]; do
  case $1 in
    --runs) runs=${2:?--runs needs a number}; shift ;;
    --corpus) corpus=${2:?--corpus needs a folder}; shift ;;
    *) echo "bench/web.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done
if [ -z "$corpus" ]; then
  corpus=data/samples
  for root in . "$(dirname "$(git rev-parse --path-format=absolute --git-common-dir 2>/dev/null || echo .)")"; do
    if [ -d "$root/../shared/data/corpus" ]; then corpus=$root/../shared/data/corpus; break; fi
  done
fi
source scripts/deps.sh
ensure_packages bench web
configure_build build-bench -DCMAKE_BUILD_TYPE=Release -DTAVIX_GUI=OFF -DTAVIX_TESTS=OFF
cmake --build build-bench -j"$(nproc 2>/dev/null || echo 2)" --target tavix-cli >/dev/null
web/build.sh >/dev/null
TAVIX_CLI=$PWD/build-bench/cli/tavix-cli exec node web/tests/bench.mjs "$(realpath "$corpus")" "$runs"
