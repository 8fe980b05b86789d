#!/usr/bin/env bash
# Builds the Debian packages as a packager would, from a clean copy of the
# tree (the files git tracks, as they are in the working tree), and checks
# them: the source package and the three binary packages tavix, tavix-cli and
# tavix-data; lintian on the .changes (no error, no warning); the files of
# each package, the desktop entry, the AppStream data and the manual pages;
# that tavix-cli and tavix-data pull in no Qt library; then, installed with
# apt, the install test (an empty home, the window's first start, a run
# there), and that apt purge leaves nothing of them in /usr.
#
# The install part changes the system, so it needs root (CI runs as root on
# a throwaway machine); it removes what it installed at the end, also when a
# check fails. Without root it is skipped. The build is as fast as it can be:
# no tests (nocheck), two jobs, ccache when it is installed.
#
#   scripts/check_package.sh
set -euo pipefail
cd "$(dirname "$0")/.."
source=$PWD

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

# --- The build, from a clean copy ---
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
tree=$scratch/tavix-$upstream
mkdir "$tree"
git ls-files -z | while IFS= read -r -d '' file; do
  [ -f "$file" ] && printf '%s\0' "$file"
done | tar --create --file=- --null --files-from=- | tar --extract --file=- -C "$tree"
# The upstream tarball of that copy, as scripts/make_orig.sh makes it of the tree.
(cd "$scratch" && find "tavix-$upstream" -path "tavix-$upstream/debian" -prune -o -type f -print0 |
  LC_ALL=C sort -z |
  tar --create --file=- --null --no-recursion --owner=0 --group=0 --numeric-owner \
      --files-from=- | xz -6 -T1 >"tavix_$upstream.orig.tar.xz")

start=$SECONDS
export DEB_BUILD_OPTIONS="nocheck parallel=2"
if [ -d /usr/lib/ccache ]; then
  export PATH=/usr/lib/ccache:$PATH CCACHE_BASEDIR=$tree CCACHE_NOHASHDIR=1
fi
(cd "$tree" && dpkg-buildpackage -us -uc -Pnocheck >"$scratch/build.log" 2>&1) || {
  tail -n 40 "$scratch/build.log" >&2
  fail "dpkg-buildpackage failed (the end of its log is above)"
}
echo "Built in $((SECONDS - start)) s: $(cd "$scratch" && echo *.dsc *.deb)"

arch=$(dpkg --print-architecture)
deb() { echo "$scratch/${1}_${version}_${2:-$arch}.deb"; }
changes=$scratch/tavix_${version}_${arch}.changes
for file in "$scratch/tavix_$version.dsc" "$scratch/tavix_$upstream.orig.tar.xz" "$changes" \
    "$(deb tavix)" "$(deb tavix-cli)" "$(deb tavix-data all)" \
    "$(deb tavix-dbgsym)" "$(deb tavix-cli-dbgsym)"; do
  [ -f "$file" ] || fail "dpkg-buildpackage made no $(basename "$file")"
done

# --- lintian: no error, no warning ---
if command -v lintian >/dev/null; then
  lintian --fail-on error,warning "$changes" >"$scratch/lintian.log" 2>&1 || {
    cat "$scratch/lintian.log" >&2
    fail "lintian reports an error or a warning"
  }
  echo "lintian: no error, no warning"
else
  echo "lintian is not installed: skipped"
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
  /usr/share/doc/tavix/user-guide.html /usr/share/doc/tavix/images/results-profile.png \
  /usr/share/doc/tavix-data/copyright
contents "$(deb tavix-cli)" | grep -q '^/usr/bin/tavix$' && fail "tavix-cli holds the window"
contents "$(deb tavix-data all)" | grep -q '^/usr/bin/' && fail "tavix-data holds a program"
dpkg-deb -f "$(deb tavix)" Depends | grep -q libqt6widgets6 || fail "tavix does not depend on Qt"
for package in tavix-cli "tavix-data all"; do
  # shellcheck disable=SC2086
  dpkg-deb -f "$(deb $package)" Depends | grep -qi qt && fail "${package% *} depends on Qt"
done

# The metadata files and the manual pages, unpacked.
root=$scratch/root
for package in tavix tavix-cli "tavix-data all"; do
  # shellcheck disable=SC2086
  dpkg-deb -x "$(deb $package)" "$root"
done
desktop-file-validate "$root/usr/share/applications/io.github.tavix.Tavix.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.tavix.Tavix.metainfo.xml" \
  >/dev/null || fail "appstreamcli validate failed"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# --- Installed with apt ---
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
apt_get() {
  DEBIAN_FRONTEND=noninteractive apt-get -y -qq -o DPkg::Lock::Timeout=300 "$@" \
    >"$scratch/apt.log" 2>&1 || {
    cat "$scratch/apt.log" >&2
    fail "apt-get $1 failed"
  }
}

# tavix-cli and tavix-data alone: no Qt library among all they depend on.
installed=true
apt_get install --no-install-recommends "$(deb tavix-cli)" "$(deb tavix-data all)"
closure=$(apt-cache depends --recurse --important tavix-cli tavix-data |
  grep -v '^ ' | sort -u)
qt=$(grep -i 'qt' <<<"$closure" || true)
[ -z "$qt" ] || fail "tavix-cli and tavix-data pull in Qt: $(echo $qt)"

# All three, then the install test on the installed system.
apt_get install "$(deb tavix)" "$(deb tavix-cli)" "$(deb tavix-data all)"
python3 "$tree/tests/packaging/install_test.py" - / ../share/tavix 1 >"$scratch/install.log" 2>&1 || {
  cat "$scratch/install.log" >&2
  fail "the install test failed on the installed packages"
}
echo "install test: passed on the installed packages"

# Purged, they leave nothing in /usr.
files=$(dpkg -L tavix tavix-cli tavix-data | grep '^/usr/' | sort -u)
apt_get purge tavix tavix-cli tavix-data
installed=false
left=$(while IFS= read -r file; do
  if [ -e "$file" ] && [ ! -d "$file" ]; then echo "$file"; fi
done <<<"$files")
for folder in /usr/share/tavix /usr/share/doc/tavix /usr/share/doc/tavix-cli \
    /usr/share/doc/tavix-data; do
  [ -e "$folder" ] && left+=" $folder"
done
[ -z "$left" ] || fail "apt purge left in /usr: $left"
echo "apt purge: nothing left in /usr"
echo "Packages checked: tavix $version, in $((SECONDS - start)) s"
