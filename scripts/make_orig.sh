#!/usr/bin/env bash
# Makes the upstream tarball that dpkg-buildpackage needs beside the source
# tree, tavix_VERSION.orig.tar.xz (VERSION from debian/changelog, without the
# Debian revision): the files git tracks, as they are in the working tree,
# without debian/, in the folder tavix-VERSION/, with fixed owners and times
# so that the same tree always gives the same tarball.
#
#   scripts/make_orig.sh [OUTDIR]     (default: the folder above the tree)
set -euo pipefail
cd "$(dirname "$0")/.."
outdir=$(cd "${1:-..}" && pwd)
version=$(dpkg-parsechangelog -S Version)
upstream=${version%-*}
tarball=$outdir/tavix_${upstream}.orig.tar.xz
# Tracked files that are there (a deletion not yet committed is left out).
git ls-files -z -- . ':!:debian' | while IFS= read -r -d '' file; do
  [ -f "$file" ] && printf '%s\0' "$file"
done | LC_ALL=C sort -z |
  tar --create --file=- --null --no-recursion --transform "s,^,tavix-${upstream}/," \
      --owner=0 --group=0 --numeric-owner --mode=u+rw,go+r,go-w \
      --mtime="@$(git log -1 --format=%ct)" --files-from=- | xz -6 -T1 >"$tarball"
echo "$tarball"
