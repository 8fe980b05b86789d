#!/usr/bin/env bash
# The Debian packages each kind of work on Tavix needs, by target:
#
#   build     build the two programs (the window needs Qt 6)
#   test      build and run the tests (ctest, ./test.sh)
#   bench     run the benchmark (bench/run.sh)
#   fuzz      build and run the fuzz targets (tests/fuzz/run.sh)
#   package   build the Debian packages and check them (scripts/check_package.sh,
#             also in a clean chroot with --chroot)
#   web       build the page and run its tests (web/build.sh, web/test.sh): Debian's
#             emscripten and chromium, node with npm (npm ci fetches the libraries
#             pinned in web/package-lock.json)
#
#   scripts/deps.sh TARGET...          install what those targets need and is missing
#   scripts/deps.sh --list TARGET...   print the packages, one line, installing nothing
#
# A package build alone needs only what debian/control names (sudo apt build-dep .).
# Sourced (by run.sh, test.sh, bench/run.sh), it defines deps_packages,
# ensure_packages and configure_build; ensure_packages also installs the
# packages in the array TAVIX_PACKAGES, where a caller may add its own.

deps_packages() {
  # deps_packages TARGET...: the packages of the targets, each once, in order.
  local core=(build-essential cmake ninja-build pkgconf python3
              # the export of results (XLSX, JSON, SHA-256 of the lists);
              # xlsxwriter.pc links -lz, which libxlsxwriter-dev does not pull in
              libxlsxwriter-dev zlib1g-dev nlohmann-json3-dev nettle-dev)
  # Qt Charts needs the OpenGL module's CMake files, which its package does
  # not pull in; the window's icon is drawn with rsvg-convert.
  local window=(qt6-base-dev qt6-charts-dev libqt6opengl6-dev librsvg2-bin)
  local list=() target
  for target in "$@"; do
    case $target in
      build) list+=("${core[@]}" "${window[@]}") ;;
      test) list+=("${core[@]}" "${window[@]}" libgtest-dev libgmock-dev
                   python3-jsonschema python3-openpyxl) ;;
      bench) list+=("${core[@]}" libbenchmark-dev time) ;;
      fuzz) list+=("${core[@]}" clang-14 libclang-rt-14-dev) ;;
      package) list+=("${core[@]}" "${window[@]}" dpkg-dev debhelper lintian blhc
                      desktop-file-utils appstream man-db mmdebstrap autopkgtest) ;;
      web) list+=("${core[@]}" emscripten chromium nodejs python3-openpyxl)
           # A node from elsewhere (NodeSource) brings its own npm.
           command -v npm >/dev/null || list+=(npm) ;;
      *) echo "deps.sh: unknown target '$target' (build, test, bench, fuzz, package or web)" >&2
         return 2 ;;
    esac
  done
  local seen=" " p
  for p in "${list[@]}"; do
    [[ $seen == *" $p "* ]] && continue
    seen+="$p "
    echo "$p"
  done
}

ensure_packages() {
  # ensure_packages TARGET...: installs what the targets and TAVIX_PACKAGES
  # name and is not installed yet (as root, or through sudo).
  local wanted missing=() p
  wanted=$(deps_packages "$@") || return
  for p in $wanted ${TAVIX_PACKAGES[@]+"${TAVIX_PACKAGES[@]}"}; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      missing+=("$p")
    fi
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    local sudo=""
    [ "$(id -u)" -ne 0 ] && sudo="sudo"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

configure_build() {
  # configure_build DIR [cmake options...]
  local dir=$1
  shift
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
}

# Run as a command.
if [ "${BASH_SOURCE[0]}" = "$0" ]; then
  set -euo pipefail
  usage="Usage: scripts/deps.sh [--list] build|test|bench|fuzz|package|web..."
  list=false
  if [ "${1-}" = "--list" ]; then
    list=true
    shift
  fi
  case ${1-} in
    "" ) echo "$usage" >&2; exit 2 ;;
    -h|--help) echo "$usage"; exit 0 ;;
  esac
  packages=$(deps_packages "$@") || { echo "$usage" >&2; exit 2; }
  if $list; then
    echo $packages
  else
    ensure_packages "$@"
  fi
fi
