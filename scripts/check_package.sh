#!/usr/bin/env bash
# Builds the Debian packages as a packager would, from a clean copy of the
# tree (the files git tracks, as they are in the working tree), and checks
# them: the upstream tarball alone configures, builds and installs (no
# debian/ in it); the source package and the three binary packages tavix,
# tavix-cli and tavix-data; lintian on the .changes (no error, no warning,
# pedantic included, beyond the overrides); blhc on the build log; the files
# of each package, the desktop entry, the AppStream data and the manual
# pages; that tavix-cli and tavix-data pull in no Qt library; then, installed
# with apt, the autopkgtest (debian/tests), the install test (an empty home,
# the window's first start, a run there; the guide without /usr/share/doc),
# and that apt purge leaves nothing of them in /usr.
#
#   scripts/check_package.sh            builds on this system
#   scripts/check_package.sh --chroot   builds in a clean Debian 12 chroot
#
# With --chroot (as root, with mmdebstrap and the network to the Debian
# archive) the build runs in a fresh chroot of the buildd variant that holds
# only what debian/control declares (apt-get build-dep): a missing
# Build-Depends fails there. The chroot also builds the packages a second
# time, in another path with another umask, time zone and locale, and the
# two sets must be bit-identical; the installs happen in the chroot, which
# is thrown away. When no chroot can be made the script says so and builds
# on this system instead.
#
# On this system the install part changes the system, so it needs root (CI
# runs as root on a throwaway machine); it removes what it installed at the
# end, also when a check fails. Without root it is skipped. The builds are as
# fast as they can be: no tests (nocheck), two jobs, ccache.
set -euo pipefail
cd "$(dirname "$0")/.."

chroot=false
case ${1-} in
  "") ;;
  --chroot) chroot=true ;;
  -h|--help) sed -n '2,/^set -e/p' "$0" | sed '$d; s/^# \{0,1\}//'; exit 0 ;;
  *) echo "Usage: scripts/check_package.sh [--chroot]" >&2; exit 2 ;;
esac

fail() {
  echo "check_package: $*" >&2
  exit 1
}

scratch=$(mktemp -d)
installed=false
cleanup() {
  if $installed; then
    apt-get purge -y -qq -o DPkg::Lock::Timeout=300 tavix tavix-cli tavix-data >/dev/null 2>&1 ||
      echo "check_package: could not remove the packages it installed" >&2
  fi
  rm -rf "$scratch"
}
trap cleanup EXIT
start=$SECONDS

# --- A clean copy of the tree, and its upstream tarball ---
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
arch=$(dpkg --print-architecture)
src=$scratch/src
tree=$src/tavix-$upstream
mkdir -p "$tree"
git ls-files -z | while IFS= read -r -d '' file; do
  [ -f "$file" ] && printf '%s\0' "$file"
done | tar --create --file=- --null --files-from=- | tar --extract --file=- -C "$tree"
# The upstream tarball of that copy, as scripts/make_orig.sh makes it of the tree.
(cd "$src" && find "tavix-$upstream" -path "tavix-$upstream/debian" -prune -o -type f -print0 |
  LC_ALL=C sort -z |
  tar --create --file=- --null --no-recursion --owner=0 --group=0 --numeric-owner \
      --files-from=- | xz -6 -T1 >"tavix_$upstream.orig.tar.xz")

# The steps of a build, run on this system or in the chroot (the same bash
# text): the upstream tarball alone, then the packages once or twice.
cat >"$src/build.sh" <<'EOF'
set -euo pipefail
src=$1 upstream=$2 twice=$3
export DEB_BUILD_OPTIONS="nocheck parallel=2" DEB_BUILD_MAINT_OPTIONS=hardening=+all
cached() { :; }
if command -v ccache >/dev/null; then
  # CMake puts it before every compile. The same compile in another folder
  # is the same object (the folder is mapped away by -ffile-prefix-map), so
  # the folder need not be in the hash.
  export CMAKE_CXX_COMPILER_LAUNCHER=ccache CCACHE_BASEDIR=$src CCACHE_NOHASHDIR=1
  ccache -z >/dev/null
  # How many compiles ccache served since the last call.
  cached() {
    ccache --print-stats | awk '/^(direct|preprocessed)_cache_hit\t/ {h += $2}
      /^cache_miss\t/ {m += $2} END {printf " (ccache: %d of %d compiles served)", h, h + m}'
    ccache -z >/dev/null
  }
fi
triplet=$(dpkg-architecture -qDEB_HOST_GNU_TYPE)

# The upstream tarball configures, builds and installs without debian/,
# with the flags and build folder of the package build (so that ccache
# serves the one the other's objects).
orig=$src/orig/tavix-$upstream
mkdir -p "$src/orig"
tar -xf "$src/tavix_$upstream.orig.tar.xz" -C "$src/orig"
[ ! -e "$orig/debian" ] || { echo "the upstream tarball holds debian/"; exit 1; }
(
  cd "$orig"
  eval "$(dpkg-buildflags --export=sh)"
  export CXXFLAGS="$CXXFLAGS $CPPFLAGS"
  cmake -S . -B "obj-$triplet" -G Ninja -DCMAKE_BUILD_TYPE=None -DCMAKE_INSTALL_PREFIX=/usr \
    -DTAVIX_TESTS=OFF -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON
  cmake --build "obj-$triplet" -j2
  DESTDIR=$src/orig/root cmake --install "obj-$triplet"
) >"$src/orig.log" 2>&1 || { tail -n 30 "$src/orig.log"; echo "the upstream tarball does not build alone"; exit 1; }
for file in usr/bin/tavix usr/bin/tavix-cli usr/share/tavix/help/user-guide.html \
    usr/share/doc/tavix/LICENSE usr/share/metainfo/io.github.tavix.Tavix.metainfo.xml; do
  [ -f "$src/orig/root/$file" ] || { echo "the upstream tarball's install lacks /$file"; exit 1; }
done
rm -rf "$src/orig"
echo "upstream tarball: configures, builds and installs alone, in $SECONDS s$(cached)"
SECONDS=0

# The packages, in folder one (and again in two, varied, when twice).
build() {
  local folder=$src/$1
  mkdir -p "$folder"
  cp -a "$src/tavix-$upstream" "$src/tavix_$upstream.orig.tar.xz" "$folder/"
  (cd "$folder/tavix-$upstream" && dpkg-buildpackage -us -uc -Pnocheck) >"$folder/build.log" 2>&1 || {
    tail -n 40 "$folder/build.log"
    echo "dpkg-buildpackage failed in $folder (the end of its log is above)"
    exit 1
  }
}
(umask 022; export TZ=UTC LC_ALL=C.UTF-8; build one)
echo "built in $SECONDS s: $(cd "$src/one" && echo *.deb)$(cached)"
SECONDS=0
if [ "$twice" = 1 ]; then
  (umask 002; export TZ=JST-9 LC_ALL=C; build "two/in/another/path")
  differ=""
  for deb in "$src"/one/*.deb "$src"/one/*.dsc; do
    cmp -s "$deb" "$src/two/in/another/path/$(basename "$deb")" || differ+=" $(basename "$deb")"
  done
  [ -z "$differ" ] || { echo "two builds differ:$differ"; exit 1; }
  echo "reproducible: two builds (another path, umask, time zone, locale) are bit-identical (the second build: $SECONDS s$(cached))"
fi
EOF

# The checks of the installed packages (in the chroot, or on this system as
# root): tavix-cli and tavix-data alone pull in no Qt; the autopkgtest; the
# install test, also without /usr/share/doc where it may be removed; purge.
cat >"$src/install.sh" <<'EOF'
set -euo pipefail
src=$1 version=$2 arch=$3 throwaway=$4
debs=("$src/one/tavix_${version}_$arch.deb" "$src/one/tavix-cli_${version}_$arch.deb"
      "$src/one/tavix-data_${version}_all.deb")
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@" \
    >"$src/apt.log" 2>&1 || { cat "$src/apt.log"; echo "apt-get $1 failed"; exit 1; }
}
apt_get install --no-install-recommends "${debs[1]}" "${debs[2]}"
qt=$(apt-cache depends --recurse --important tavix-cli tavix-data | grep -v '^ ' | grep -i qt || true)
[ -z "$qt" ] || { echo "tavix-cli and tavix-data pull in Qt:" $qt; exit 1; }
apt_get install "${debs[@]}"
if command -v autopkgtest >/dev/null; then
  autopkgtest --no-built-binaries "${debs[@]}" "$src/one/tavix-${version%-*}/" -- null \
    >"$src/autopkgtest.log" 2>&1 || { cat "$src/autopkgtest.log"; echo "the autopkgtest failed"; exit 1; }
  echo "autopkgtest: passed"
else
  echo "autopkgtest is not installed: the autopkgtest is skipped"
fi
tests=$src/one/tavix-${version%-*}/tests/packaging
python3 "$tests/install_test.py" - / ../share/tavix 1 >"$src/install.log" 2>&1 ||
  { cat "$src/install.log"; echo "the install test failed on the installed packages"; exit 1; }
if [ "$throwaway" = 1 ]; then
  # Minimal and container images drop the documentation: Help still works.
  rm -rf /usr/share/doc
  python3 "$tests/install_test.py" - / ../share/tavix 1 \
    InstallTest.test_data_folder_holds_the_lists_samples_and_guide_unchanged \
    InstallTest.test_first_start_makes_the_work_folder_and_a_later_start_keeps_the_lists \
    InstallTest.test_installed_cli_profiles_with_the_installed_lists >"$src/install.log" 2>&1 ||
    { cat "$src/install.log"; echo "without /usr/share/doc the install test failed"; exit 1; }
fi
echo "install test: passed on the installed packages"

files=$(dpkg -L tavix tavix-cli tavix-data | grep '^/usr/' | sort -u)
apt_get purge tavix tavix-cli tavix-data
left=$(while IFS= read -r file; do
  if [ -e "$file" ] && [ ! -d "$file" ]; then echo "$file"; fi
done <<<"$files")
for folder in /usr/share/tavix /usr/share/doc/tavix /usr/share/doc/tavix-cli \
    /usr/share/doc/tavix-data; do
  [ -e "$folder" ] && left+=" $folder"
done
[ -z "$left" ] || { echo "apt purge left in /usr: $left"; exit 1; }
echo "apt purge: nothing left in /usr"
EOF

# --- The build: in a clean chroot, or on this system ---
inchroot=false
if $chroot; then
  why=""
  if [ "$(id -u)" -ne 0 ]; then why="not root"
  elif ! command -v mmdebstrap >/dev/null; then why="mmdebstrap is not installed"
  fi
  if [ -z "$why" ]; then
    root=$scratch/chroot
    # Everything runs in a hook, while mmdebstrap has /proc, /sys and /dev
    # mounted in the chroot; the chroot is removed with the scratch folder.
    # Only build-dep's packages and ccache are added to the buildd variant
    # for the build; autopkgtest only after it, for the test.
    cat >"$src/chroot.sh" <<EOF
set -eu
echo "chroot made in \$((\$(date +%s) - $(date +%s))) s"
cp -a "$src" "\$1/build"
chroot "\$1" bash -ec '
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  cd /build/tavix-$upstream && apt-get build-dep -y -qq -Pnocheck . >/build/build-dep.log 2>&1 ||
    { tail -n 20 /build/build-dep.log; echo "apt-get build-dep failed"; exit 1; }
  echo "apt-get build-dep in \$SECONDS s"
  CCACHE_DIR=/build/ccache bash /build/build.sh /build $upstream 1
  apt-get install -y -qq --no-install-recommends autopkgtest >/dev/null
  bash /build/install.sh /build $version $arch 1'
mkdir -p "$scratch/out"
cp "\$1"/build/one/*.deb "\$1"/build/one/*.dsc "\$1"/build/one/*.changes \\
   "\$1"/build/one/*.buildinfo "\$1"/build/one/*.debian.tar.* "\$1"/build/one/build.log \\
   "$scratch/out/"
EOF
    # shellcheck disable=SC2016
    if nice mmdebstrap --variant=buildd --include=ccache --quiet --dpkgopt=force-unsafe-io \
        --customize-hook="bash $src/chroot.sh \"\$1\"" \
        bookworm "$root" >"$scratch/chroot.log" 2>&1; then
      inchroot=true
      grep -v '^I: ' "$scratch/chroot.log" || true
      rm -rf "$root"
    elif [ -e "$root/build" ]; then
      # The chroot was there: the build or a check failed, not the chroot.
      cat "$scratch/chroot.log" >&2
      fail "the build in the clean chroot failed (its log is above)"
    else
      why="mmdebstrap could not make a Debian 12 chroot ($(grep -m1 '^E: ' "$scratch/chroot.log" || echo 'see its log'))"
    fi
  fi
  if ! $inchroot; then
    echo "check_package: no clean chroot ($why): building on this system instead"
  else
    echo "Built and tested in a clean Debian 12 chroot in $((SECONDS - start)) s"
  fi
fi
out=$scratch/out
if ! $inchroot; then
  bash "$src/build.sh" "$src" "$upstream" 0 || fail "the build failed"
  mkdir -p "$out"
  cp "$src"/one/*.deb "$src"/one/*.dsc "$src"/one/*.changes "$src"/one/*.buildinfo \
     "$src"/one/*.debian.tar.* "$src"/one/build.log "$src/tavix_$upstream.orig.tar.xz" "$out/"
  echo "Built in $((SECONDS - start)) s"
else
  cp "$src/tavix_$upstream.orig.tar.xz" "$out/"
fi

deb() { echo "$out/${1}_${version}_${2:-$arch}.deb"; }
changes=$out/tavix_${version}_${arch}.changes
for file in "$out/tavix_$version.dsc" "$changes" \
    "$(deb tavix)" "$(deb tavix-cli)" "$(deb tavix-data all)" \
    "$(deb tavix-dbgsym)" "$(deb tavix-cli-dbgsym)"; do
  [ -f "$file" ] || fail "dpkg-buildpackage made no $(basename "$file")"
done

# --- lintian: nothing, pedantic and informational included, beyond the overrides ---
if command -v lintian >/dev/null; then
  lintian -I -E --pedantic --fail-on error,warning,info,pedantic "$changes" \
    >"$scratch/lintian.log" 2>&1 || {
    cat "$scratch/lintian.log" >&2
    fail "lintian reports a tag"
  }
  # lintian's own word to root, on standard error, is no tag.
  grep -vx 'running with root privileges is not recommended!' "$scratch/lintian.log" \
    >"$scratch/lintian.tags" || true
  [ ! -s "$scratch/lintian.tags" ] || { cat "$scratch/lintian.tags" >&2; fail "lintian reports a tag"; }
  echo "lintian: no tag beyond the overrides"
else
  echo "lintian is not installed: skipped"
fi
# --- blhc: every compile and link line of the build log has the hardening flags ---
if command -v blhc >/dev/null; then
  # (PIE is the compiler's default here: dpkg adds no -fPIE, and blhc knows it.)
  blhc --bindnow "$out/build.log" >"$scratch/blhc.log" 2>&1 || {
    cat "$scratch/blhc.log" >&2
    fail "blhc finds a build line without the hardening flags"
  }
  echo "blhc: clean"
else
  echo "blhc is not installed: skipped"
fi

# --- The files of each package ---
contents() { dpkg-deb -c "$1" | awk '{print substr($6, 2)}'; }
check_files() {
  local package=$1
  shift
  local listing file
  listing=$(contents "$package")
  for file in "$@"; do
    grep -qxF "$file" <<<"$listing" || fail "$(basename "$package") lacks $file"
  done
}
check_files "$(deb tavix)" /usr/bin/tavix /usr/share/man/man1/tavix.1.gz \
  /usr/share/applications/io.github.tavix.Tavix.desktop \
  /usr/share/metainfo/io.github.tavix.Tavix.metainfo.xml \
  /usr/share/icons/hicolor/scalable/apps/tavix.svg /usr/share/icons/hicolor/48x48/apps/tavix.png \
  /usr/share/doc/tavix/copyright /usr/share/doc/tavix/changelog.Debian.gz
check_files "$(deb tavix-cli)" /usr/bin/tavix-cli /usr/share/man/man1/tavix-cli.1.gz \
  /usr/share/bash-completion/completions/tavix-cli /usr/share/doc/tavix-cli/copyright
check_files "$(deb tavix-data all)" /usr/share/tavix/BASEWRD1.txt /usr/share/tavix/BASEWRD2.txt \
  /usr/share/tavix/BASEWRD3.txt /usr/share/tavix/samples/carroll-alice.txt \
  /usr/share/tavix/help/user-guide.html /usr/share/tavix/help/images/results-profile.png \
  /usr/share/doc/tavix/help /usr/share/doc/tavix-data/copyright
contents "$(deb tavix-cli)" | grep -q '^/usr/bin/tavix$' && fail "tavix-cli holds the window"
contents "$(deb tavix-data all)" | grep -q '^/usr/bin/' && fail "tavix-data holds a program"
dpkg-deb -f "$(deb tavix)" Depends | grep -q libqt6widgets6 || fail "tavix does not depend on Qt"
for package in tavix-cli "tavix-data all"; do
  # shellcheck disable=SC2086
  dpkg-deb -f "$(deb $package)" Depends | grep -qi qt && fail "${package% *} depends on Qt"
done

# The metadata files and the manual pages, unpacked.
unpacked=$scratch/root
for package in tavix tavix-cli "tavix-data all"; do
  # shellcheck disable=SC2086
  dpkg-deb -x "$(deb $package)" "$unpacked"
done
desktop-file-validate "$unpacked/usr/share/applications/io.github.tavix.Tavix.desktop"
appstreamcli validate --no-net "$unpacked/usr/share/metainfo/io.github.tavix.Tavix.metainfo.xml" \
  >/dev/null || fail "appstreamcli validate failed"
for page in "$unpacked"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# --- Installed with apt (done in the chroot already when there was one) ---
if $inchroot; then
  echo "Packages checked: tavix $version, in $((SECONDS - start)) s"
  exit 0
fi
if [ "$(id -u)" -ne 0 ]; then
  echo "Not root: the packages are not installed and removed (the install test is skipped)"
  echo "Packages checked: tavix $version"
  exit 0
fi
for package in tavix tavix-cli tavix-data; do
  if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    fail "$package is installed already; remove it first (this check installs and purges it)"
  fi
done
installed=true
bash "$src/install.sh" "$src" "$version" "$arch" 0 || fail "a check of the installed packages failed"
installed=false
echo "Packages checked: tavix $version, in $((SECONDS - start)) s"
