#!/usr/bin/env bash
# Installs the build into a temporary prefix and checks the installed tree:
# the program, the desktop entry (validated), the icon theme sizes, the
# documents a Debian system expects and the AppStream metadata (validated).
# Then makes the Debian package with cpack and lets lintian judge it: no error
# and no warning.
set -euo pipefail
build=$1
prefix=$(mktemp -d)
packages=$(mktemp -d)
trap 'rm -rf "$prefix" "$packages"' EXIT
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

metainfo=share/metainfo/com.example.jezdomat.metainfo.xml
for file in share/doc/jezdomat/copyright share/doc/jezdomat/changelog.gz \
            share/doc/jezdomat/LICENSE.map-data \
            share/man/man1/jezdomat.1.gz "$metainfo"; do
  check "$file"
done
appstreamcli validate --no-net "$prefix/$metainfo" || fail=1
# The manual page formats without a warning.
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$prefix/share/man/man1/jezdomat.1.gz" 2>&1 >/dev/null)
[ -z "$warnings" ] || { echo "manual page: $warnings"; fail=1; }

# The package.
if ! made=$(cpack -G DEB --config "$build/CPackConfig.cmake" -B "$packages" 2>&1); then
  echo "$made"
  exit 1
fi
deb=$(echo "$packages"/jezdomat_*.deb)
[ -f "$deb" ] || { echo "cpack made no package"; exit 1; }
depends=$(dpkg-deb -f "$deb" Depends)
for package in fonts-liberation2 fonts-dejavu-core qt6-translations-l10n libqt6widgets6 libacl1; do
  [[ ", $depends," == *", $package"[\ ,]* ]] || { echo "the package does not depend on $package"; fail=1; }
done
# As root lintian wants to be told that this is meant.
lintian --no-cfg --allow-root --fail-on error,warning "$deb" || { echo "lintian: $deb"; fail=1; }

[ $fail -eq 0 ] && echo "1 passed, 0 failed" || echo "0 passed, 1 failed"
exit $fail
