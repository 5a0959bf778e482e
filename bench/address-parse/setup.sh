#!/usr/bin/env bash
# Installs the reference parser (address-parse, pinned in package-lock.json) into node_modules here.
set -euo pipefail
cd "$(dirname "$0")"
command -v npm >/dev/null || { echo "npm is needed for the reference parser" >&2; exit 1; }
npm ci --no-audit --no-fund --silent
