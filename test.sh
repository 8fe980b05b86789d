#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test: once in a normal
# build (with the window's tests) and once under AddressSanitizer and
# UndefinedBehaviorSanitizer (core and CLI), and the page's tests (web/test.sh).
# Then runs each fuzz target for
# 30 seconds, and builds the Debian packages from a clean copy of the tree and
# checks them (as root it also installs and purges them); with
# TAVIX_PACKAGE_CHECK=no the packages are left to a later
# scripts/check_package.sh --chroot, as CI does.
set -euo pipefail
cd "$(dirname "$0")"
source scripts/deps.sh
ensure_packages test fuzz package web

jobs=$(nproc 2>/dev/null || echo 2)

configure_build build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr
cmake --build build -j"$jobs"
(cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$jobs")

# The page: the core built to WebAssembly, its files compared with tavix-cli's.
TAVIX_CLI="$PWD/build/cli/tavix-cli" web/test.sh

configure_build build-asan -DCMAKE_BUILD_TYPE=Debug -DTAVIX_SANITIZE=ON -DTAVIX_GUI=OFF
cmake --build build-asan -j"$jobs"
# tests/lsan.supp: the leaks of system libraries that are no failure.
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
   LSAN_OPTIONS=suppressions=$PWD/../tests/lsan.supp \
   ctest --output-on-failure -j"$jobs" -E '_test$')

CC=clang-14 CXX=clang++-14 tests/fuzz/run.sh 30

if [ "${TAVIX_PACKAGE_CHECK:-}" != no ]; then
  scripts/check_package.sh
fi
