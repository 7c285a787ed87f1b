#!/usr/bin/env bash
# Builds the browser version into build-web/site (used by ./web and ./test): the libraries the browser
# build needs from Debian's sources, the desktop tools that write the generated tables, the wasm
# build itself. Cache-aware: each step is skipped when its result is up to date.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
"$here/scripts/deps.sh" web
desktop="${KARV_DESKTOP_BUILD:-$here/build}"
out="${KARV_WEB_BUILD:-$here/build-web}"
deps="$out/deps"
jobs="${KARV_JOBS:-$(nproc)}"
export NODE_PATH=/usr/share/nodejs

# pugixml's sources: Debian's libpugixml-dev ships headers and a host library only. Its source
# package comes from Debian's archive through apt (a deb-src entry for the release is added once).
if [ ! -f "$deps/pugixml/src/pugixml.cpp" ]; then
  if ! apt-get source --download-only --print-uris pugixml >/dev/null 2>&1; then
    . /etc/os-release
    sudo_cmd=()
    [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
    printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: %s\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' \
      "$VERSION_CODENAME" | "${sudo_cmd[@]}" tee /etc/apt/sources.list.d/karv-web-src.sources >/dev/null
    "${sudo_cmd[@]}" apt-get update -qq
  fi
  mkdir -p "$deps/download"
  (cd "$deps/download" && apt-get source --download-only pugixml >/dev/null 2>&1)
  rm -rf "$deps/pugixml" && mkdir -p "$deps/pugixml"
  tar -xzf "$deps"/download/pugixml_*.orig.tar.gz -C "$deps/pugixml" --strip-components=1
fi
# nlohmann/json is header-only: Debian's headers serve as they are.
mkdir -p "$deps/include"
[ -d "$deps/include/nlohmann" ] || cp -r /usr/include/nlohmann "$deps/include/nlohmann"

# The desktop's build-time tools and the sprite measure.
if [ ! -f "$desktop/build.ninja" ]; then
  cmake -S "$here" -B "$desktop" -G Ninja -DKARV_WERROR=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$desktop" -j "$jobs" --target objectpaths roomnames spritebounds

if [ ! -f "$out/build.ninja" ]; then
  # Warnings are the desktop build's to refuse (-Werror there): clang's own extra ones only show here.
  emcmake cmake -S "$here" -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKARV_WEB_DEPS="$deps" -DKARV_HOST_TOOLS="$desktop" >/dev/null
fi
cmake --build "$out" -j "$jobs" --target paint_escape

# The page's folder: what a static web host serves.
site="$out/site"
mkdir -p "$site"
for f in paint_escape.js paint_escape.wasm paint_escape.data; do
  cmp -s "$out/app/$f" "$site/$f" 2>/dev/null || cp "$out/app/$f" "$site/$f"
done
cp "$here"/browser/page/* "$site/"
echo "$site"
