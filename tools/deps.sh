#!/usr/bin/env bash
# Installs the Debian packages that building and testing CANDELA need, when
# they are missing. Needs root (or sudo) only when something is missing.
set -euo pipefail

# systemd for systemd-analyze (it installs without a running systemd), strace
# for the system calls of the sandboxed run.
packages=(cmake ninja-build g++ libgtest-dev faketime tmux mandoc dpkg-dev lintian file systemd
  strace "$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq "${missing[@]}" >/dev/null
