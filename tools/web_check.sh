#!/usr/bin/env bash
# Builds the web version and runs its browser test in headless chromium (./test runs this).
#   tools/web_check.sh [--bench]    --bench also prints the web benchmark's figures
set -euo pipefail
cd "$(dirname "$0")/.."
tools/web_build.sh
# playwright-core, exactly as locked in package-lock.json; reinstalled when the lock changes.
if ! cmp -s package-lock.json node_modules/.vindrel-lock 2>/dev/null; then
    npm ci --no-audit --no-fund --loglevel=error
    cp package-lock.json node_modules/.vindrel-lock
fi
node tools/web_test.mjs build/web/site build/web-test
node tools/web_tabs_test.mjs build/web/site
if [ "${1:-}" = "--bench" ]; then node tools/web_bench.mjs build/web/site; fi
