#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree:
# the program, the desktop entry (validated) and the icon theme sizes.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
fail=0
check() { if [ -e "$prefix/$1" ]; then echo "ok: $1"; else echo "missing: $1"; fail=1; fi; }
check bin/jezdomat
check share/applications/jezdomat.desktop
for size in 16 32 48 128 256; do check "share/icons/hicolor/${size}x${size}/apps/jezdomat.png"; done
[ -x "$prefix/bin/jezdomat" ] || { echo "bin/jezdomat is not executable"; fail=1; }
desktop-file-validate "$prefix/share/applications/jezdomat.desktop" || fail=1
grep -q '^Categories=.*Utility;.*Calculator;' "$prefix/share/applications/jezdomat.desktop" || fail=1
for size in 16 32 48 128 256; do
  got=$(python3 -c 'import struct,sys; d=open(sys.argv[1],"rb").read(24); print(*struct.unpack(">II", d[16:24]))' \
        "$prefix/share/icons/hicolor/${size}x${size}/apps/jezdomat.png")
  [ "$got" = "$size $size" ] || { echo "icon ${size}: is $got"; fail=1; }
done
[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
