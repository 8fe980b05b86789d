#!/usr/bin/env bash
# Builds the page into web/dist/: the engine (src/ and cli/ compiled by
# Debian's emscripten in build-wasm/), the page's files of web/src/, the
# starter lists of data/ and the npm libraries the page loads.
#
#   web/build.sh [--jobs N] [--release DIR]
#
#   --release DIR   also pack web/dist/ as DIR/tavix-web-VERSION.tar.xz, the
#                   static folder to put on any web server
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=2 release=
while [ $# -gt 0 ]; do
  case $1 in
    --jobs) jobs=${2:?--jobs needs a number}; shift ;;
    --release) release=$(realpath "${2:?--release needs a folder}"); shift ;;
    *) echo "web/build.sh: unknown argument '$1'" >&2; exit 2 ;;
  esac
  shift
done

# Debian's emscripten finds its JavaScript modules (acorn) only through
# NODE_PATH when the node on the PATH is not Debian's own.
export NODE_PATH=${NODE_PATH:+$NODE_PATH:}/usr/share/nodejs
if [ ! -f build-wasm/build.ninja ]; then
  emcmake cmake -S . -B build-wasm -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
nice cmake --build build-wasm -j"$jobs" --target tavix-engine

if [ ! -d web/node_modules ] || [ web/package-lock.json -nt web/node_modules ]; then
  (cd web && npm ci --no-audit --no-fund --loglevel=error)
fi

dist=web/dist
rm -rf "$dist"
mkdir -p "$dist/vendor"
cp web/node_modules/write-excel-file/bundle/write-excel-file.min.js "$dist/vendor/"
cp web/node_modules/fflate/esm/browser.js "$dist/vendor/fflate.js"
cp -r web/src/. "$dist/"
cp build-wasm/web/tavix-engine.mjs build-wasm/web/tavix-engine.wasm "$dist/"
cp data/BASEWRD1.txt data/BASEWRD2.txt data/BASEWRD3.txt "$dist/"
version=$(sed -n '1s/^tavix (\([0-9.]*\).*/\1/p' debian/changelog)
echo "export const version = '$version';" > "$dist/tavix-version.js"
# A new version is a new cache of the service worker: a visit after an
# update takes the new files.
sed -i "s/__VERSION__/$version-$(cat "$dist"/tavix-engine.wasm "$dist"/*.js | sha256sum | cut -c1-12)/" "$dist/sw.js"
echo "web/build.sh: the page is in $dist/"
if [ -n "$release" ]; then
  tarball=$release/tavix-web-$version.tar.xz
  tar -C web --transform "s|^dist|tavix-web-$version|" --sort=name --owner=0 --group=0 \
    --mtime="@${SOURCE_DATE_EPOCH:-0}" -cJf "$tarball" dist
  echo "web/build.sh: $tarball"
fi
