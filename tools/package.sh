#!/usr/bin/env bash
# Builds CANDELA and makes its Debian package with CPack from the install
# rules: build/candela_VERSION-REVISION_ARCH.deb (the revision from
# packaging/changelog), to be installed with
#   sudo apt install ./build/candela_*.deb
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
rm -f build/candela_*.deb
(cd build && cpack -G DEB >/dev/null)
deb="$(ls build/candela_*.deb)"
dpkg-deb -f "$deb" Package Version Depends
dpkg-deb -c "$deb" | awk '$6 !~ /\/$/ {print "  " $6}'
echo "made $deb"
