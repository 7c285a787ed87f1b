#!/usr/bin/env bash
# Installs the Debian packages the project needs, if any is missing; `deps.sh server-bench` adds
# those only the statistics server's load benchmark uses, `deps.sh web` those of the browser build.
set -euo pipefail
packages=(
  cmake ninja-build g++ pkg-config
  libsdl2-dev libsdl2-mixer-dev libcairo2-dev libpango1.0-dev librsvg2-dev
  libpugixml-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev openssl ca-certificates
  libfontconfig1-dev fonts-noto-cjk zlib1g-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libsqlite3-dev libpq-dev postgresql wrk
  xvfb xauth
)
# nginx serving a small file is the yardstick the server's reads are measured against; python3 holds
# connections open.
if [ "${1:-}" = "server-bench" ]; then packages+=(nginx python3); fi
# `deps.sh web` adds the browser build's (./web, and ./test's browser tests): Debian's emscripten,
# whose optimizer needs acorn, node for the page's server and the tests, and Chromium for them
# (driven headless; nothing downloads a browser). A node and npm already on the machine serve.
if [ "${1:-}" = "web" ]; then
  packages+=(emscripten node-acorn chromium)
  command -v node >/dev/null || packages+=(nodejs)
  command -v npm >/dev/null || packages+=(npm)
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}"
  sudo_cmd=()
  [ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
