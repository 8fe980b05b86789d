#!/usr/bin/env bash
# Builds the Debian package in a build folder (configured with
# -DCMAKE_INSTALL_PREFIX=/usr and built) and checks it: the files it holds,
# the desktop entry, the AppStream data, the manual pages, lintian when it is
# installed, and a profile run of the programs unpacked into a scratch root.
#
#   scripts/check_package.sh [BUILD_DIR]   (default: build)
set -euo pipefail
build=$(cd "${1:-build}" && pwd)

fail() {
  echo "check_package: $*" >&2
  exit 1
}

cd "$build"
rm -f tavix_*.deb
cpack -G DEB >/dev/null
debs=(tavix_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "cpack made no single tavix_*.deb"
deb=$build/${debs[0]}
echo "Package: $deb"

# The files.
listing=$(dpkg-deb -c "$deb" | awk '{print $6}')
for file in usr/bin/tavix usr/bin/tavix-cli \
    usr/share/tavix/BASEWRD1.txt usr/share/tavix/BASEWRD2.txt usr/share/tavix/BASEWRD3.txt \
    usr/share/tavix/samples/carroll-alice.txt usr/share/tavix/tavix.hlp \
    usr/share/icons/hicolor/scalable/apps/tavix.svg usr/share/applications/tavix.desktop \
    usr/share/metainfo/io.github.tavix.Tavix.metainfo.xml \
    usr/share/man/man1/tavix.1.gz usr/share/man/man1/tavix-cli.1.gz \
    usr/share/bash-completion/completions/tavix-cli \
    usr/share/doc/tavix/copyright usr/share/doc/tavix/changelog.gz; do
  grep -qxF "./$file" <<<"$listing" || fail "the package lacks $file"
done
dpkg-deb -f "$deb" Depends | grep -q libqt6widgets6 || fail "the package does not depend on Qt"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
root=$scratch/root
dpkg-deb -x "$deb" "$root"

# The metadata files.
desktop-file-validate "$root/usr/share/applications/tavix.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/io.github.tavix.Tavix.metainfo.xml" \
  >/dev/null || fail "appstreamcli validate failed"
for page in "$root"/usr/share/man/man1/*.1.gz; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "$(basename "$page"): $warnings"
done

# The programs, unpacked, with an empty home and no display.
mkdir "$scratch/home" "$scratch/work"
cp "$root"/usr/share/tavix/BASEWRD*.txt "$scratch/work/"
run() {
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM HOME="$scratch/home" "$@"
}
run "$root/usr/bin/tavix" --version | grep -qx "tavix [0-9.]*" || fail "tavix --version"
(cd "$scratch/work" &&
  run "$root/usr/bin/tavix-cli" profile --quiet --yes -o results \
    "$root"/usr/share/tavix/samples/*.txt) || fail "the unpacked tavix-cli could not profile"
grep -q "^WORD LIST" "$scratch/work/results_tavix.txt" || fail "no profile in the results"

# lintian: no error.
if command -v lintian >/dev/null; then
  lintian --fail-on error "$deb" || fail "lintian reports an error"
  echo "lintian: no error"
else
  echo "lintian is not installed: skipped"
fi
echo "Package checked: $(basename "$deb")"
