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
#   scripts/screenshots.sh --desktops [DIR]       # docs/images/desktop-*.png: the
#                                                 # window on an 800x600 screen, on a
#                                                 # 1920x1080 screen scaled to 200 %,
#                                                 # with a dark palette, and on a
#                                                 # 1366x768 screen in fonts of 10,
#                                                 # 11 and 12 points
#
# The environment passes through: QT_SCALE_FACTOR scales the window,
# TAVIX_DARK gives it the Fusion style with a dark palette, TAVIX_FONT_POINTS
# the desktop's font at that size.
# Needs xvfb-run (Debian: xvfb, xauth); builds the window's tests in build/.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v xvfb-run >/dev/null || { echo "screenshots.sh: needs xvfb-run (apt-get install xvfb xauth)" >&2; exit 1; }
source scripts/deps.sh
[ -f build/build.ninja ] || configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j2 --target gui_tests >/dev/null

# shoot DIR SCREEN WINDOW: the four pictures into DIR.
shoot() {
  mkdir -p "$1"
  local out
  out=$(cd "$1" && pwd)
  TAVIX_RESULTS_SHOTS="$out" TAVIX_RESULTS_SHOTS_SIZE="$3" QT_QPA_PLATFORM=xcb \
    xvfb-run -a -s "-screen 0 ${2}x24 -dpi 96" \
    build/tests/gui/gui_tests --gtest_filter=ResultsView.SavesScreenshotsWhenAsked --gtest_brief=1
}

if [ "${1-}" = "--desktops" ]; then
  out=${2:-docs/images}
  work=$(mktemp -d)
  trap 'rm -rf "$work"' EXIT
  shoot "$work/small" 800x600 ""
  QT_SCALE_FACTOR=2 shoot "$work/scaled" 1920x1080 ""
  TAVIX_DARK=1 shoot "$work/dark" 1366x768 1100x720
  for points in 10 11 12; do
    TAVIX_FONT_POINTS=$points shoot "$work/font$points" 1366x768 ""
  done
  mkdir -p "$out"
  cp "$work/small/window-run.png" "$out/desktop-small-run.png"
  cp "$work/small/results-profile.png" "$out/desktop-small-results.png"
  cp "$work/scaled/results-profile.png" "$out/desktop-scaled-results.png"
  cp "$work/dark/results-profile.png" "$out/desktop-dark-results.png"
  cp "$work/dark/results-text.png" "$out/desktop-dark-text.png"
  for points in 10 11 12; do
    cp "$work/font$points/window-run.png" "$out/desktop-1366-${points}pt-run.png"
    cp "$work/font$points/results-profile.png" "$out/desktop-1366-${points}pt-results.png"
    cp "$work/font$points/results-beyond.png" "$out/desktop-1366-${points}pt-beyond.png"
  done
  ls -l "$out"/desktop-*.png
  exit 0
fi

out=${1:-docs/images}
screen=${2:-1366x768}
window=${3-1100x720}
shoot "$out" "$screen" "$window"
ls -l "$out"/window-run.png "$out"/results-*.png
