#!/usr/bin/env bash
# Builds CANDELA and makes its Debian package with CPack from the install
# rules: build/candela_VERSION-REVISION_ARCH.deb (the revision from
# packaging/changelog), to be installed with
#   sudo apt install ./build/candela_*.deb
# With --portable: the portable archive instead, from a static build in
# build-portable/: build-portable/candela-VERSION-linux-ARCH.tar.gz, to be
# unpacked with
#   sudo tar -xzf build-portable/candela-*.tar.gz -C /usr/local --strip-components=1
set -euo pipefail
cd "$(dirname "$0")/.."
bash tools/deps.sh
if [ "${1:-}" = --portable ]; then
  cmake --preset portable >/dev/null
  cmake --build --preset portable >/dev/null
  rm -f build-portable/candela-*.tar.gz
  (cd build-portable && cpack -G TGZ >/dev/null)
  archive="$(ls build-portable/candela-*.tar.gz)"
  tar -tzf "$archive" | grep -v '/$' | sed 's/^/  /'
  echo "made $archive"
  exit 0
fi
cmake --preset release >/dev/null
cmake --build --preset release >/dev/null
rm -f build/candela_*.deb
(cd build && cpack -G DEB >/dev/null)
deb="$(ls build/candela_*.deb)"
dpkg-deb -f "$deb" Package Version Depends
dpkg-deb -c "$deb" | awk '$6 !~ /\/$/ {print "  " $6}'
echo "made $deb"
