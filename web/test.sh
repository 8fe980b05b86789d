#!/usr/bin/env bash
# The page's tests: builds it (web/build.sh), then runs tavix.js in node and
# the page in Debian's Chromium against tavix-cli (build/cli/tavix-cli, or
# $TAVIX_CLI), comparing their files byte for byte.
#
#   web/test.sh [TEST_FILE...]     default: every web/tests/*_test.mjs
set -euo pipefail
cd "$(dirname "$0")"
./build.sh
export TAVIX_CLI=${TAVIX_CLI:-$PWD/../build/cli/tavix-cli}
[ -x "$TAVIX_CLI" ] || { echo "web/test.sh: no tavix-cli at $TAVIX_CLI (build it first)" >&2; exit 2; }
if [ $# -eq 0 ]; then
  set -- tests/*_test.mjs
fi
# One test file at a time: each may start its own Chromium.
node --test --test-concurrency=1 "$@"
