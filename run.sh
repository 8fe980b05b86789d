#!/usr/bin/env bash
# Installs what is missing, builds, and runs the main job: a profile of the
# bundled sample texts against the bundled base lists, in a fresh working
# folder (./work-demo, made anew every time).
#
#   ./run.sh --web [PORT]   builds the page into web/dist/ instead (the core
#                           compiled to WebAssembly) and serves it on
#                           127.0.0.1:PORT (default 8000) until Ctrl-C
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
if [ "${1-}" = "--web" ]; then
  port=${2:-8000}
  ensure_packages web
  web/build.sh --jobs "$(nproc 2>/dev/null || echo 2)"
  echo
  echo "Open http://127.0.0.1:$port/ in a browser (Ctrl-C stops the server)."
  exec python3 -m http.server --bind 127.0.0.1 --directory web/dist "$port"
fi
ensure_packages build

jobs=$(nproc 2>/dev/null || echo 2)
configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j"$jobs" --target tavix-cli

cli="$PWD/build/cli/tavix-cli"
"$cli" --version

demo="$PWD/work-demo"
rm -rf "$demo"
mkdir -p "$demo/samples"
cp data/BASEWRD*.txt "$demo/"
cp data/samples/*.txt "$demo/samples/"

cd "$demo"
samples=(samples/*.txt)
"$cli" profile --quiet --yes -o results "${samples[@]}"

echo
echo "Profiled ${#samples[@]} sample texts; results file: $demo/results_tavix.txt"
echo
sed -n '/^WORD LIST/,/^Total/p' results_tavix.txt | tr -d '\r'
