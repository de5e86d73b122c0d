#!/bin/bash
# check_package.sh BUILD-DIR: builds the Debian package from the build tree
# (cpack -G DEB) into a fresh folder and checks it the way a distribution
# would: lintian with no errors, the desktop entry and the AppStream metainfo
# valid as installed, the fields and files the package must carry.
set -euo pipefail
build=$1
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$out" >"$out/cpack.log" 2>&1 ||
  { cat "$out/cpack.log"; fail "cpack could not build the package"; }
debs=("$out"/trelvik_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || fail "no package was written"
echo "package: $(basename "$deb")"

echo "--- lintian"
lintian --fail-on error --info --tag-display-limit 0 "$deb" | tee "$out/lintian.log" ||
  fail "lintian found errors"
grep -q '^E:' "$out/lintian.log" && fail "lintian found errors"

root=$out/root
dpkg-deb -x "$deb" "$root"
echo "--- desktop-file-validate"
desktop-file-validate "$root/usr/share/applications/trelvik.desktop" || fail "desktop entry not valid"
echo "--- appstreamcli validate"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
appstreamcli validate --no-net "${metainfo[@]}" || fail "metainfo not valid"

echo "--- fields and files"
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Section)" = utils ] || fail "section is $(field Section)"
depends=$(field Depends)
echo "Depends: $depends"
names=$(sed 's/ *([^)]*)//g; s/, */\n/g' <<<"$depends")
for dep in libqt6core6 libqt6widgets6 libc6 libstdc++6 qt6-qpa-plugins 7zip p7zip-full nsis fonts-comic-neue; do
  grep -qxF "$dep" <<<"$names" || fail "Depends lacks $dep"
done
[ "$(field Description | wc -l)" -gt 5 ] || fail "no long description"
doc=$root/usr/share/doc/trelvik
grep -q '^License: Expat' "$doc/copyright" || fail "copyright names no licence"
version=$(field Version)
[ "$(zcat "$doc/changelog.Debian.gz" | head -1 | sed -n 's/^trelvik (\(.*\)).*/\1/p')" = "$version" ] ||
  fail "the changelog's latest entry is not version $version"
[ -f "$root/usr/share/man/man1/trelvik.1.gz" ] || fail "no manual page"
for bin in "$root/usr/bin/trelvik" "$root/usr/lib/trelvik/rar"; do
  file -L "$bin" | grep -q 'not stripped' && fail "$bin is not stripped"
  file -L "$bin" | grep -q 'ELF' || fail "$bin is not a program"
done
[ -L "$root/usr/lib/trelvik/winrar95" ] || fail "winrar95 is missing"
echo "package checks passed"
