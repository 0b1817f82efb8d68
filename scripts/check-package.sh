#!/usr/bin/env bash
# Makes the Debian package in the given build directory (cpack -G DEB) and
# has lintian judge it: any error fails. Warnings and notes are shown.
set -euo pipefail
build=${1:?usage: scripts/check-package.sh BUILD-DIRECTORY}

if ! command -v lintian >/dev/null 2>&1; then
  echo "check-package: lintian is not installed (scripts/ensure-packages.sh lintian)" >&2
  exit 1
fi
cmake --build "$build" -j"$(nproc)"
rm -f "$build"/brindlewicket-*.deb
(cd "$build" && cpack -G DEB >/dev/null)
package=$(ls "$build"/brindlewicket-*.deb)
# lintian warns when it runs as root; that is no finding about the package.
report=$(lintian --info "$package" 2>&1 | grep -v '^running with root privileges' || true)
[ -n "$report" ] && echo "$report"
if echo "$report" | grep -q '^E: '; then
  echo "check-package: lintian reports errors on $package" >&2
  exit 1
fi
echo "check-package: $package has no lintian error"
