#!/usr/bin/env bash
# install_test.sh BUILD_DIR VERSION [RUNTIME]: installs the build into a
# temporary prefix and checks what a sysop gets there (the binary that was
# built, linked against glibc, and with RUNTIME "glibc" needing no other
# shared library; the man page, free of lint, the systemd units, the
# environment file, README); then makes the Debian package, lists its files
# and control fields, and runs its binary.
set -euo pipefail
build="$1"
version="$2"
runtime="${3:-glibc}"
work="$(mktemp -d "${TMPDIR:-/tmp}/candela-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has_line() { grep -qxF -- "$2" <<<"$1" || fail "$3: no line '$2'"; }

echo "== cmake --install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
for f in bin/candela share/man/man1/candela.1.gz lib/systemd/system/candela.service \
  lib/systemd/system/candela.timer etc/default/candela share/doc/candela/README.md \
  share/doc/candela/candela.default; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/candela" ] || fail "bin/candela is not executable"

echo "== the binary is the one built, linked against glibc"
cmp -s "$build/candela" "$prefix/bin/candela" || fail "bin/candela is not the binary that was built"
readelf -lW "$prefix/bin/candela" | grep -q 'Requesting program interpreter' ||
  fail "bin/candela names no dynamic loader"
needed="$(readelf -dW "$prefix/bin/candela" | sed -n 's/.*(NEEDED).*\[\(.*\)\]/\1/p')"
has_line "$needed" "libc.so.6" "bin/candela's shared libraries"
if [ "$runtime" = glibc ]; then
  others="$(grep -vxE 'libc\.so\.6|libm\.so\.6|ld-linux[-a-z0-9_.]*\.so\.[0-9]+' <<<"$needed" || true)"
  [ -z "$others" ] || fail "bin/candela needs more than glibc: $others"
fi

echo "== the man page: gzipped, found by man, no lint"
gzip -t "$prefix/share/man/man1/candela.1.gz" || fail "candela.1.gz is not gzip"
lint="$(zcat "$prefix/share/man/man1/candela.1.gz" | mandoc -Tlint -W warning 2>&1)" || fail "mandoc -Tlint failed"
[ -z "$lint" ] || fail "mandoc -Tlint reports: $lint"
page="$(zcat "$prefix/share/man/man1/candela.1.gz" | MANWIDTH=80 mandoc -Tascii | col -b)"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES "SEE ALSO"; do
  has_line "$page" "$section" "man page sections"
done
if command -v man >/dev/null; then
  [ "$(MANPATH="$prefix/share/man" man -w candela)" = "$prefix/share/man/man1/candela.1.gz" ] ||
    fail "man -w candela does not find the installed page"
fi

echo "== the systemd units name the installed binary and environment file"
service="$(cat "$prefix/lib/systemd/system/candela.service")"
has_line "$service" "Type=oneshot" candela.service
has_line "$service" "ExecStart=$prefix/bin/candela" candela.service
has_line "$service" "EnvironmentFile=$prefix/etc/default/candela" candela.service
for key in NoNewPrivileges=yes ProtectSystem=strict ProtectHome=yes PrivateTmp=yes; do
  has_line "$service" "$key" candela.service
done
grep -q '^ReadWritePaths=' <<<"$service" || fail "candela.service: no ReadWritePaths"
grep -q '^User=' <<<"$service" || fail "candela.service: no User"
timer="$(cat "$prefix/lib/systemd/system/candela.timer")"
has_line "$timer" "Persistent=true" candela.timer
grep -q '^OnCalendar=\*-\*-\* 00:' <<<"$timer" || fail "candela.timer: not daily after midnight"
if command -v systemd-analyze >/dev/null; then
  (cd "$prefix/lib/systemd/system" &&
    MANPATH="$prefix/share/man" systemd-analyze verify ./candela.service ./candela.timer) ||
    fail "systemd-analyze verify"
fi
env_file="$(cat "$prefix/etc/default/candela")"
grep -q '^GTPATH=/' <<<"$env_file" || fail "environment file: no GTPATH"
grep -q '^PVKPATH=/' <<<"$env_file" || fail "environment file: no PVKPATH"

echo "== a second install keeps the sysop's environment file"
echo "GTPATH=/home/sysop/gt" >"$prefix/etc/default/candela"
cmake --install "$build" --prefix "$prefix" >"$work/install2.log"
[ "$(cat "$prefix/etc/default/candela")" = "GTPATH=/home/sysop/gt" ] ||
  fail "a second install overwrote etc/default/candela"

echo "== the Debian package"
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/deb" >"$work/cpack.log" ||
  { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
deb="$(ls "$work/deb"/candela_*.deb)"
fields="$(dpkg-deb -f "$deb")"
echo "$fields"
has_line "$fields" "Package: candela" control
has_line "$fields" "Version: $version" control
grep -q '^Maintainer: .\+<.\+@.\+>$' <<<"$fields" || fail "control: no Maintainer"
grep -q '^Description: .\+' <<<"$fields" || fail "control: no Description"
grep -q '^Depends: .*libc6 (>= ' <<<"$fields" || fail "control: Depends not worked out from the binary"
files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in ./usr/bin/candela ./usr/share/man/man1/candela.1.gz ./usr/lib/systemd/system/candela.service \
  ./usr/lib/systemd/system/candela.timer ./etc/default/candela ./usr/share/doc/candela/README.md \
  ./usr/share/doc/candela/candela.default; do
  has_line "$files" "$f" "package files"
done
dpkg-deb -e "$deb" "$work/control"
[ "$(cat "$work/control/conffiles")" = "/etc/default/candela" ] || fail "conffiles"
dpkg-deb -x "$deb" "$work/root"
packaged="$(cat "$work/root/usr/lib/systemd/system/candela.service")"
has_line "$packaged" "ExecStart=/usr/bin/candela" "packaged candela.service"
has_line "$packaged" "EnvironmentFile=/etc/default/candela" "packaged candela.service"

echo "== the packaged binary is the one built, stripped, and runs"
strip -o "$work/stripped" "$build/candela"
cmp -s "$work/stripped" "$work/root/usr/bin/candela" || fail "usr/bin/candela is not the built binary"
status=0
env -i "$work/root/usr/bin/candela" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "the packaged binary with no environment: exit $status, not 1"
grep -q 'The GTPATH Evironment variable is not SET' "$work/err" ||
  fail "the packaged binary: no GTPATH text on standard error: $(cat "$work/err")"

[ "$failures" -eq 0 ] && echo "install and package: all good"
exit $((failures > 0))
