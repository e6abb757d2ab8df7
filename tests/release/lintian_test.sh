#!/bin/bash
# Lintian on the built packages: no error and no warning (each override in debian/ says why).
# Usage: lintian_test.sh DIST_DIR VERSION
set -euo pipefail
dist=$1 version=$2
scratch=$(mktemp -d -t talven-lintian-XXXXXX)
trap 'rm -rf "$scratch"' EXIT
export HOME=$scratch TZ=UTC LC_ALL=C.UTF-8
changes=$dist/talven_${version}_$(dpkg --print-architecture).changes
status=0
report=$(lintian --fail-on error,warning --info "$changes" 2>&1) || status=$?
grep -v '^running with root privileges' <<<"$report" || true
[ $status -eq 0 ] || { echo "FAIL: lintian exits $status" >&2; exit 1; }
echo "lintian finds no error and no warning in $(basename "$changes")"
