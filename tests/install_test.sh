#!/usr/bin/env bash
# install_test.sh BUILD_DIR VERSION [RUNTIME]: installs the build into a
# temporary prefix and checks what a sysop gets there (the binary that was
# built, linked against glibc, and with RUNTIME "glibc" needing no other
# shared library; the man page, free of lint, the systemd units, the
# environment file, README with its pictures, the copyright, the changelog,
# the example candela.cfg); then makes the Debian package, has lintian look
# at it, lists its files and control fields, installs, removes and purges it
# in a scratch root, runs its maintainer scripts as systemd would see them,
# and runs its binary; then builds the portable configuration (a static PIE)
# in a scratch directory and looks into the archive it makes.
set -euo pipefail
build="$1"
version="$2"
runtime="${3:-glibc}"
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
work="$(mktemp -d "${TMPDIR:-/tmp}/candela-install.XXXXXX")"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
has_line() { grep -qxF -- "$2" <<<"$1" || fail "$3: no line '$2'"; }

echo "== cmake --install into a temporary prefix"
prefix="$work/prefix"
cmake --install "$build" --prefix "$prefix" >"$work/install.log"
# README's pictures, as it links them: docs/NAME.png beside it.
pictures="$(grep -o '](docs/[^)]*\.png)' "$source_dir/README.md" | sed 's/^](//; s/)$//' | sort -u)"
[ -n "$pictures" ] || fail "README links no pictures"
installed=(bin/candela share/man/man1/candela.1.gz lib/systemd/system/candela.service
  lib/systemd/system/candela.timer etc/default/candela share/doc/candela/README.md
  share/doc/candela/candela.default share/doc/candela/copyright
  share/doc/candela/changelog.Debian.gz share/doc/candela/examples/candela.cfg)
for picture in $pictures; do installed+=("share/doc/candela/$picture"); done
for f in "${installed[@]}"; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
[ -x "$prefix/bin/candela" ] || fail "bin/candela is not executable"
for picture in $pictures; do
  cmp -s "$source_dir/$picture" "$prefix/share/doc/candela/$picture" || fail "$picture differs"
done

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
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLES COPYRIGHT \
  "SEE ALSO"; do
  has_line "$page" "$section" "man page sections"
done
if command -v man >/dev/null; then
  [ "$(MANPATH="$prefix/share/man" man -w candela)" = "$prefix/share/man/man1/candela.1.gz" ] ||
    fail "man -w candela does not find the installed page"
fi

echo "== the copyright: machine-readable, with the licence of LICENSE"
copyright="$prefix/share/doc/candela/copyright"
[ "$(head -n 1 "$copyright")" = "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
  fail "copyright: not in the machine-readable format"
has_line "$(cat "$copyright")" "Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")" copyright
has_line "$(cat "$copyright")" "License: Expat" copyright
# The licence paragraph's text, its " ." lines blank, is LICENSE's from "Permission" on.
sed -n '/^License: Expat$/,$p' "$copyright" | sed '1,/^License: Expat$/d' | sed -n '/^ Permission/,$p' |
  sed 's/^ \.$//; s/^ //' >"$work/licence"
sed -n '/^Permission/,$p' "$source_dir/LICENSE" | cmp -s - "$work/licence" ||
  fail "copyright: the licence is not LICENSE's"

echo "== the changelog: gzip -9n, of this version"
changelog="$prefix/share/doc/candela/changelog.Debian.gz"
gzip -t "$changelog" || fail "changelog.Debian.gz is not gzip"
file "$changelog" 2>/dev/null | grep -q 'max compression' || fail "changelog.Debian.gz: not gzip -9"
file "$changelog" 2>/dev/null | grep -q 'last modified' && fail "changelog.Debian.gz: has a time stamp"
zcat "$changelog" | head -n 1 | grep -q "^candela ($version-[0-9]\+) " ||
  fail "changelog.Debian.gz: its first entry is not of version $version"

echo "== the example candela.cfg: five lines, CR LF, read as they stand"
example="$prefix/share/doc/candela/examples/candela.cfg"
[ "$(wc -l <"$example")" -eq 5 ] || fail "examples/candela.cfg: not five lines"
[ "$(grep -c $'\r$' "$example")" -eq 5 ] || fail "examples/candela.cfg: not every line ends with CR LF"
mkdir "$work/program"
cp "$example" "$work/program/candela.cfg"
GTPATH="$work/nohost" PVKPATH="$work/program" "$prefix/bin/candela" --check >"$work/check" || true
# The first directory of a path that is not there, as the error's cause names it.
first_missing() {
  local at="" part parts
  IFS=/ read -ra parts <<<"${1#/}"
  for part in "${parts[@]}"; do
    at="$at/$part"
    [ -d "$at" ] || { echo "$at"; return; }
  done
}
for line in "candela.cfg: $work/program/candela.cfg" "Greeting filter: 10 20 30" \
  "Greeting area: Path not found: /srv/bbs/msgs/general/MESSAGE.CTL (candela.cfg line 2: the greeting area; no such directory: $(first_missing /srv/bbs/msgs/general))" \
  "Listing area: Path not found: /srv/bbs/msgs/sysop/MESSAGE.CTL (candela.cfg line 1: the listing area; no such directory: $(first_missing /srv/bbs/msgs/sysop))" \
  "Bulletins: Path not found: /srv/bbs/bulletins/birthday (candela.cfg line 3: the bulletin directory; no such directory: $(first_missing /srv/bbs/bulletins))"; do
  has_line "$(cat "$work/check")" "$line" "--check on examples/candela.cfg"
done

echo "== the systemd units name the installed binary and environment file"
service="$(cat "$prefix/lib/systemd/system/candela.service")"
has_line "$service" "Type=oneshot" candela.service
has_line "$service" "ExecStart=$prefix/bin/candela --catch-up=7" candela.service
has_line "$service" "EnvironmentFile=$prefix/etc/default/candela" candela.service
for key in NoNewPrivileges=yes ProtectSystem=strict ProtectHome=yes PrivateTmp=yes; do
  has_line "$service" "$key" candela.service
done
grep -q '^ReadWritePaths=' <<<"$service" || fail "candela.service: no ReadWritePaths"
grep -q '^User=' <<<"$service" || fail "candela.service: no User"
timer="$(cat "$prefix/lib/systemd/system/candela.timer")"
has_line "$timer" "Persistent=true" candela.timer
grep -q '^OnCalendar=\*-\*-\* 00:' <<<"$timer" || fail "candela.timer: not daily after midnight"
for key in PrivateNetwork=yes RestrictAddressFamilies=none SystemCallArchitectures=native \
  LockPersonality=yes MemoryDenyWriteExecute=yes ProtectClock=yes ProtectHostname=yes \
  ProtectKernelLogs=yes ProtectKernelModules=yes RestrictNamespaces=yes RestrictRealtime=yes \
  ProtectProc=invisible ProcSubset=pid; do
  has_line "$service" "$key" candela.service
done
if command -v systemd-analyze >/dev/null; then
  (cd "$prefix/lib/systemd/system" &&
    MANPATH="$prefix/share/man" systemd-analyze verify ./candela.service ./candela.timer) ||
    fail "systemd-analyze verify"
  exposure="$(cd "$prefix/lib/systemd/system" && systemd-analyze security --offline=yes ./candela.service |
    sed -n 's/.*Overall exposure level for candela.service: \([0-9.]*\).*/\1/p')"
  echo "systemd-analyze security: exposure $exposure"
  awk -v e="$exposure" 'BEGIN { exit !(e != "" && e <= 2.0) }' ||
    fail "systemd-analyze security: exposure '$exposure', above 2.0"
fi
env_file="$(cat "$prefix/etc/default/candela")"
grep -q '^GTPATH=/' <<<"$env_file" || fail "environment file: no GTPATH"
grep -q '^PVKPATH=/' <<<"$env_file" || fail "environment file: no PVKPATH"

echo "== the service's run in its sandbox, as root on a board that another account owns"
# What of the unit can be had outside systemd: its capability bounding set
# (setpriv), NoNewPrivileges (setpriv), PrivateNetwork (unshare -n), UMask,
# and its system call filter (each call of the run, traced by strace, is one
# the filter lets through). The board is nobody's, files 664, directories
# 775; PVKPATH is root's and private.
unit_value() { sed -n "s/^$1=//p" "$prefix/lib/systemd/system/candela.service"; }
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: not root"
elif ! command -v setpriv >/dev/null || ! unshare -n true 2>/dev/null; then
  echo "skipped: no setpriv or no network namespace here"
else
  has_line "$(unit_value NoNewPrivileges)" yes "candela.service's NoNewPrivileges"
  has_line "$(unit_value PrivateNetwork)" yes "candela.service's PrivateNetwork"
  # "CAP_CHOWN CAP_DAC_OVERRIDE" as setpriv's "-all,+chown,+dac_override".
  capabilities="$(unit_value CapabilityBoundingSet | tr 'A-Z' 'a-z' | sed 's/cap_//g')"
  bounding="-all$(for c in $capabilities; do printf ',+%s' "$c"; done)"
  sandboxed() {
    local board="$1" bounding="$2"
    shift 2
    (umask "$(unit_value UMask)" &&
      env -i PATH=/usr/bin:/bin GTPATH="$board/gt" PVKPATH="$board/candela" \
        unshare -n -- setpriv --bounding-set="$bounding" --inh-caps=-all --no-new-privs -- "$@")
  }
  nobodys_board() {
    "$build/make_sample_board" "$1" >/dev/null 2>&1
    chown -R 65534:65534 "$1"
    find "$1" -type d -exec chmod 775 {} +
    find "$1" -type f -exec chmod 664 {} +
    chown -R 0:0 "$1/candela"
    chmod 755 "$1/candela"
    chmod 644 "$1/candela/candela.cfg"
  }
  [ "$(sandboxed / "$bounding" setpriv --dump | sed -n 's/^Capability bounding set: //p')" = \
    "$(tr ' ' ',' <<<"$capabilities")" ] || fail "setpriv does not give the unit's bounding set"
  # (A sanitizer build's calls are the sanitizers' too, and they do not run under ptrace.)
  tracer=()
  [ "$runtime" = glibc ] && command -v strace >/dev/null && tracer=(strace -f -qq -o "$work/trace" --)
  nobodys_board "$work/board"
  control_before="$(stat -c %s "$work/board/msgs/general/MESSAGE.CTL")"
  status=0
  # shellcheck disable=SC2046 # the unit's command line, split as systemd splits it
  sandboxed "$work/board" "$bounding" "${tracer[@]}" $(unit_value ExecStart) \
    >"$work/sandboxed.out" 2>"$work/sandboxed.err" || status=$?
  [ "$status" -eq 0 ] || fail "the sandboxed run: exit $status: $(cat "$work/sandboxed.err")"
  # Today's three greetings and its listing, and the listings of the nights
  # before it that --catch-up=7 makes.
  [ "$(grep -c '^Writing Msg #' "$work/sandboxed.out")" -ge 4 ] ||
    fail "the sandboxed run did not post three greetings and the listing: $(cat "$work/sandboxed.out")"
  [ "$(stat -c %s "$work/board/msgs/general/MESSAGE.CTL")" -gt "$control_before" ] ||
    fail "the sandboxed run posted nothing into the greeting area"
  ls "$work/board/bulletins" | grep -qix 'birthday.*' ||
    fail "the sandboxed run wrote no bulletin: $(ls "$work/board/bulletins")"
  # What it made on the board is the board's account's, with the bits of its
  # neighbours (under the unit's UMask too), and the account can append to it.
  others="$(find "$work/board" -path "$work/board/candela" -prune -o \
    \( ! -user 65534 -o ! -group 65534 -o -type f ! -perm 664 \) -printf '%u:%g %m %p\n')"
  [ -z "$others" ] || fail "the sandboxed run left files the board's account cannot use: $others"
  chmod 711 "$work"  # for the account to reach the board
  for made in "$work/board/bulletins"/*; do
    setpriv --reuid=65534 --regid=65534 --clear-groups sh -c "printf x >>'$made'" ||
      fail "the board's account cannot append to $made"
  done
  # Without CAP_DAC_OVERRIDE the same run cannot write nobody's files.
  nobodys_board "$work/board2"
  status=0
  # shellcheck disable=SC2046
  sandboxed "$work/board2" "${bounding/,+dac_override/}" $(unit_value ExecStart) \
    >/dev/null 2>"$work/denied.err" || status=$?
  [ "$status" -eq 1 ] && grep -q '^candela: Permission denied: ' "$work/denied.err" ||
    fail "the run without CAP_DAC_OVERRIDE: exit $status: $(cat "$work/denied.err")"
  if [ ${#tracer[@]} -gt 0 ] && command -v systemd-analyze >/dev/null; then
    # The calls a filter's groups hold, groups within groups expanded.
    expand() {
      local name
      for name in "$@"; do
        case "$name" in
          @*) expand $(systemd-analyze syscall-filter "$name" | tail -n +2 | sed 's/^ *//' |
                grep -v -e '^#' -e '^$') ;;
          *) echo "$name" ;;
        esac
      done
    }
    expand $(unit_value SystemCallFilter | grep -v '^~') | sort -u >"$work/allowed"
    expand $(unit_value SystemCallFilter | sed -n 's/^~//p') | sort -u >"$work/denied"
    sed -E 's/^[0-9]+ +//' "$work/trace" | grep -oE '^[a-z0-9_]+\(' | tr -d '(' | sort -u >"$work/made"
    outside="$(comm -23 "$work/made" <(comm -23 "$work/allowed" "$work/denied") | tr '\n' ' ')"
    [ -z "$outside" ] || fail "the run makes system calls candela.service's filter refuses: $outside"
    [ -s "$work/made" ] || fail "strace traced no system call"
  fi
fi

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
deb_version="$(zcat "$prefix/share/doc/candela/changelog.Debian.gz" | head -n 1 | sed 's/^candela (\([^)]*\)).*/\1/')"
has_line "$fields" "Version: $deb_version" control
[ "$(basename "$deb")" = "candela_${deb_version}_$(dpkg --print-architecture).deb" ] ||
  fail "the package's file name: $(basename "$deb")"
grep -q '^Maintainer: .\+<.\+@.\+>$' <<<"$fields" || fail "control: no Maintainer"
grep -q '^Description: .\+' <<<"$fields" || fail "control: no Description"
grep -q '^Depends: .*libc6 (>= ' <<<"$fields" || fail "control: Depends not worked out from the binary"
# Wrapped within 80 columns, as lintian and the package managers want it.
long="$(dpkg-deb -f "$deb" Description | awk 'length($0) > 80')"
[ -z "$long" ] || fail "control: description lines over 80 columns: $long"
files="$(dpkg-deb -c "$deb" | awk '{print $6}')"
for f in "${installed[@]}"; do
  case "$f" in
    etc/*) has_line "$files" "./$f" "package files" ;;
    *) has_line "$files" "./usr/$f" "package files" ;;
  esac
done
dpkg-deb -e "$deb" "$work/control"
[ "$(cat "$work/control/conffiles")" = "/etc/default/candela" ] || fail "conffiles"
for script in postinst prerm postrm; do
  [ -x "$work/control/$script" ] || fail "no maintainer script $script"
done

echo "== lintian: no error, no warning"
if command -v lintian >/dev/null; then
  lintian "$deb" >"$work/lintian" 2>&1 || true
  cat "$work/lintian"
  grep -E '^[EW]: ' "$work/lintian" && fail "lintian reports errors or warnings"
else
  fail "lintian is not installed (bash tools/deps.sh installs it)"
fi
dpkg-deb -x "$deb" "$work/root"
packaged="$(cat "$work/root/usr/lib/systemd/system/candela.service")"
has_line "$packaged" "ExecStart=/usr/bin/candela --catch-up=7" "packaged candela.service"
has_line "$packaged" "EnvironmentFile=/etc/default/candela" "packaged candela.service"

echo "== the packaged binary is the one built, stripped, and runs"
strip -o "$work/stripped" "$build/candela"
cmp -s "$work/stripped" "$work/root/usr/bin/candela" || fail "usr/bin/candela is not the built binary"
status=0
env -i "$work/root/usr/bin/candela" >"$work/out" 2>"$work/err" || status=$?
[ "$status" -eq 1 ] || fail "the packaged binary with no environment: exit $status, not 1"
grep -q 'The GTPATH Evironment variable is not SET' "$work/err" ||
  fail "the packaged binary: no GTPATH text on standard error: $(cat "$work/err")"

echo "== dpkg -i, -r and --purge in a scratch root: the timer left for the sysop to enable"
scratch="$work/dpkg-root"
mkdir -p "$scratch/var/lib/dpkg/info" "$scratch/var/lib/dpkg/updates" "$scratch/var/lib/dpkg/triggers"
touch "$scratch/var/lib/dpkg/status"
in_scratch() {
  dpkg --root="$scratch" --force-script-chrootless --force-depends "$@" >>"$work/dpkg.log" 2>&1 ||
    { cat "$work/dpkg.log" >&2; fail "dpkg $*"; }
}
wants="$scratch/etc/systemd/system/timers.target.wants/candela.timer"
helper_state="$scratch/var/lib/systemd/deb-systemd-helper-enabled/candela.timer.dsh-also"
in_scratch -i "$deb"
[ -x "$scratch/usr/bin/candela" ] || fail "dpkg -i: no usr/bin/candela"
[ -e "$wants" ] || [ -L "$wants" ] && fail "dpkg -i enabled the timer"
has_line "$(cat "$helper_state" 2>/dev/null)" "/etc/systemd/system/timers.target.wants/candela.timer" \
  "deb-systemd-helper's state after dpkg -i"
in_scratch -i "$deb"
[ -L "$wants" ] && fail "an upgrade enabled the timer"
# The sysop enables it, as systemctl enable does; an upgrade keeps it so.
mkdir -p "$(dirname "$wants")"
ln -sfn /usr/lib/systemd/system/candela.timer "$wants"
in_scratch -i "$deb"
[ -L "$wants" ] || fail "an upgrade disabled the timer the sysop had enabled"
in_scratch -r candela
[ -L "$wants" ] && fail "dpkg -r left the timer enabled"
[ -e "$scratch/usr/bin/candela" ] && fail "dpkg -r left usr/bin/candela"
[ -f "$scratch/etc/default/candela" ] || fail "dpkg -r took the conffile away"
in_scratch --purge candela
[ -e "$helper_state" ] && fail "dpkg --purge left deb-systemd-helper's state"
[ -e "$scratch/etc/default/candela" ] && fail "dpkg --purge left the conffile"

echo "== the maintainer scripts where systemd runs: what they ask of it"
# Each script runs in a mount namespace whose /run says that systemd runs,
# with systemctl, deb-systemd-invoke and deb-systemd-helper stubs that log
# their arguments; the helper's questions (debian-installed, was-enabled) are
# answered with the status ANSWER.
if unshare -m true 2>/dev/null; then
  mkdir "$work/stubs"
  for tool in systemctl deb-systemd-invoke deb-systemd-helper; do
    printf '#!/bin/sh\necho "%s $*" >>"%s"\n' "$tool" "$work/calls" >"$work/stubs/$tool"
    chmod +x "$work/stubs/$tool"
  done
  echo 'case "$*" in *debian-installed* | *was-enabled*) exit "$ANSWER" ;; esac' \
    >>"$work/stubs/deb-systemd-helper"
  # expect_calls CALLS ANSWER SCRIPT ARGUMENT...
  expect_calls() {
    rm -f "$work/calls"
    unshare -m sh -c 'mount -t tmpfs tmpfs /run && mkdir -p /run/systemd/system && exec "$@"' sh \
      env -u DPKG_ROOT PATH="$work/stubs:/usr/bin:/bin" DPKG_MAINTSCRIPT_PACKAGE=candela \
      ANSWER="$2" sh "$work/control/$3" "${@:4}" || fail "${*:3}: exit status $?"
    local got
    got="$(cat "$work/calls" 2>/dev/null || true)"
    [ "$got" = "$1" ] || fail "${*:3} asks: '$got', not '$1'"
  }
  helper="deb-systemd-helper"
  # A first install: the units known to systemd, the timer neither enabled nor started.
  expect_calls "$helper debian-installed candela.timer
$helper update-state candela.timer
systemctl --system daemon-reload" 1 postinst configure
  # An upgrade of a package whose timer the sysop enabled: enabled still, and restarted.
  expect_calls "$helper debian-installed candela.timer
$helper --quiet was-enabled candela.timer
$helper enable candela.timer
$helper update-state candela.timer
systemctl --system daemon-reload
deb-systemd-invoke try-restart candela.timer" 0 postinst configure 1.04-1
  expect_calls "deb-systemd-invoke stop candela.timer
$helper disable candela.timer" 0 prerm remove
  expect_calls "" 0 prerm upgrade 1.04-1
  expect_calls "systemctl --system daemon-reload" 0 postrm remove
  expect_calls "$helper purge candela.timer" 0 postrm purge
  for script in postinst prerm postrm; do
    grep -E '(^|[;&|]\s*)systemctl\b' "$work/control/$script" | grep -v daemon-reload &&
      fail "$script calls systemctl for more than daemon-reload"
  done
else
  echo "skipped: no mount namespace here"
fi

echo "== the portable archive: a static build's tree for /usr/local"
portable="$work/portable"
(cd "$source_dir" && cmake --preset portable -B "$portable" >"$work/portable.log" &&
  cmake --build "$portable" >>"$work/portable.log" &&
  cpack -G TGZ --config "$portable/CPackConfig.cmake" -B "$work/archive" >>"$work/portable.log") ||
  { cat "$work/portable.log" >&2; fail "the portable archive's build"; }
top="candela-$version-linux-$(uname -m)"
archive="$work/archive/$top.tar.gz"
if [ -f "$archive" ]; then
  members="$(tar -tzf "$archive" | grep -v '/$')"
  for f in "${installed[@]}"; do
    has_line "$members" "$top/$f" "the archive's files"
  done
  mkdir "$work/unpacked"
  tar -xzf "$archive" -C "$work/unpacked" --strip-components=1
  unpacked="$work/unpacked"
  readelf -lW "$unpacked/bin/candela" | grep -q 'INTERP' && fail "the archive's binary names a dynamic loader"
  readelf -dW "$unpacked/bin/candela" | grep -q '(NEEDED)' && fail "the archive's binary needs shared libraries"
  readelf -hW "$unpacked/bin/candela" | grep -q 'Type: *DYN' || fail "the archive's binary is not position-independent"
  [ "$("$unpacked/bin/candela" --help)" = "$("$build/candela" --help)" ] ||
    fail "the archive's binary is not this program"
  units="$(cat "$unpacked/lib/systemd/system/candela.service")"
  has_line "$units" "ExecStart=/usr/local/bin/candela --catch-up=7" "the archive's candela.service"
  has_line "$units" "EnvironmentFile=/usr/local/etc/default/candela" "the archive's candela.service"
  cmp -s "$unpacked/share/doc/candela/copyright" "$prefix/share/doc/candela/copyright" ||
    fail "the archive's copyright"
else
  fail "no $top.tar.gz: $(ls "$work/archive" 2>&1)"
fi

[ "$failures" -eq 0 ] && echo "install and package: all good"
exit $((failures > 0))
