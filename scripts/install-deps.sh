#!/usr/bin/env bash
# Installs the Debian packages of the named lists (scripts/packages-LIST.txt)
# that are missing: with apt-get as root, through sudo where there is one;
# otherwise it names the command to run as root and fails.
#   scripts/install-deps.sh run [nodisplay] [test]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
wanted=()
for list in "$@"; do
  mapfile -t -O "${#wanted[@]}" wanted < <(grep -v -E '^\s*(#|$)' "$here/packages-$list.txt")
done
missing=()
for p in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

install=(apt-get install -y --no-install-recommends "${missing[@]}")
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
"${as_root[@]}" apt-get update
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive "${install[@]}"
