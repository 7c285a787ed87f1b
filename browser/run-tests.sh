#!/usr/bin/env bash
# The browser tests (./test runs them after the desktop build): builds the page if it is out of date,
# installs the test's npm packages once, and runs browser/tests in Debian's headless Chromium. Without
# Chromium they are skipped, and the line says so.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
chromium="${CHROMIUM:-/usr/bin/chromium}"
if [ ! -x "$chromium" ]; then
  echo "browser tests skipped: no Chromium at $chromium (apt-get install chromium, or CHROMIUM=PATH)"
  exit 0
fi
if ! built="$("$here/browser/build.sh" 2>&1)"; then
  printf '%s\n' "$built" | tail -40
  echo "browser tests: the browser build failed"
  exit 1
fi
tests="$here/browser/tests"
# puppeteer-core alone: it drives the system's Chromium and downloads no browser.
if [ ! -d "$tests/node_modules/puppeteer-core" ] || [ "$tests/package-lock.json" -nt "$tests/node_modules/.package-lock.json" ]; then
  (cd "$tests" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
cd "$tests"
CHROMIUM="$chromium" node --test --test-concurrency=1 ./*.test.mjs
