# Installs the Debian packages the project needs, only those that are missing.
# Sourced by run.sh and test.sh.
TAVIX_PACKAGES=(build-essential cmake ninja-build pkg-config libgtest-dev libgmock-dev
                qt6-base-dev python3
                # the chart of the Results view (Qt Charts needs the OpenGL module's
                # CMake files, which its package does not pull in)
                qt6-charts-dev libqt6opengl6-dev
                # the export: XLSX, JSON, SHA-256 of the lists; its checks read
                # the files back
                libxlsxwriter-dev nlohmann-json3-dev nettle-dev
                python3-jsonschema python3-openpyxl
                # the micro-benchmark (bench/microbench.cpp)
                libbenchmark-dev
                # the Debian package and its checks
                dpkg-dev librsvg2-bin desktop-file-utils appstream man-db lintian
                # the fuzz targets (tests/fuzz): clang with libFuzzer
                clang-14 libclang-rt-14-dev)

ensure_packages() {
  local missing=()
  local p
  for p in "${TAVIX_PACKAGES[@]}"; do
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
