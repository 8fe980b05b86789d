#!/usr/bin/env bash
# Takes the pictures of the window that the user guide shows: starts the
# window under Xvfb on the bundled sample texts and the starter lists, makes a
# run and saves the window during the run and the Profile, Words, Text, Texts
# and Beyond level pages of the Results view as PNG files.
#
#   scripts/screenshots.sh                        # docs/images/: a 1100x720 window
#                                                 # on a 1366x768 screen
#   scripts/screenshots.sh DIR 1024x600 ""        # another folder; a window as
#                                                 # large as the screen
#   scripts/screenshots.sh DIR 1366x768 736x460   # the window's start size (it grows
#                                                 # once the results come)
#
# Needs xvfb-run (Debian: xvfb, xauth); builds the window's tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-docs/images}
screen=${2:-1366x768}
window=${3-1100x720}

command -v xvfb-run >/dev/null || { echo "screenshots.sh: needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }
source scripts/deps.sh
[ -f build/build.ninja ] || configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target gui_tests >/dev/null

mkdir -p "$out"
out=$(cd "$out" && pwd)
TAVIX_RESULTS_SHOTS="$out" TAVIX_RESULTS_SHOTS_SIZE="$window" QT_QPA_PLATFORM=xcb \
  xvfb-run -a -s "-screen 0 ${screen}x24 -dpi 96" \
  build/tests/gui/gui_tests --gtest_filter=ResultsView.SavesScreenshotsWhenAsked --gtest_brief=1
ls -l "$out"/window-run.png "$out"/results-*.png
