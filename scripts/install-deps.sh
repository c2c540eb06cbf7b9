#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages-LIST.txt)
# that are missing: with apt-get as root, through sudo where there is one;
# otherwise it names the command to run as root and fails.
#   scripts/install-deps.sh run [nodisplay] [test]
# A list names one package a line, for every Debian release; a line
# `NAME  # only: bookworm trixie` names a package that only those releases
# (VERSION_CODENAME in /etc/os-release) need or have.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
release=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
wanted=()
for list in "$@"; do
  while read -r name rest || [ -n "$name" ]; do
    case $name in '' | '#'*) continue ;; esac
    if [[ $rest =~ ^#[[:space:]]*only:(.*)$ ]] && [[ " ${BASH_REMATCH[1]} " != *" $release "* ]]; then
      continue
    fi
    wanted+=("$name")
  done <"$here/packages-$list.txt"
done
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

# Another apt-get at work (an unattended upgrade) is waited for, not failed on.
apt=(apt-get -o DPkg::Lock::Timeout=900)
install=("${apt[@]}" install -y --no-install-recommends "${missing[@]}")
count="${#missing[@]} package"
[ ${#missing[@]} -eq 1 ] || count+=s
if [ "$(id -u)" -eq 0 ]; then
  as_root=()
elif command -v sudo >/dev/null; then
  as_root=(sudo)
else
  {
    echo "Jezdomat needs $count that are not installed: ${missing[*]}"
    echo "Install them as root (for example after su -), then run this command again:"
    echo "  apt-get update && apt-get install --no-install-recommends ${missing[*]}"
  } >&2
  exit 1
fi
echo "Installing $count and what they need: ${missing[*]}…"
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" "${apt[@]}" update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
