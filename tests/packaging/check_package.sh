#!/bin/bash
# check_package.sh BUILD-DIR: builds the Debian package from the build tree
# (cpack -G DEB) into a fresh folder and checks it the way a distribution
# would: lintian --pedantic -I (the informational tags shown) with nothing to say
# but that a first upload closes no bug, the desktop entry and the AppStream
# metainfo valid as installed, the fields and files the package must carry,
# the hardening of the programs, that packing again gives the same bytes, and
# that the same sources built in folders of other names give the same programs.
set -euo pipefail
build=$(cd "$1" && pwd)
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

fail() { echo "FAIL: $*" >&2; exit 1; }

# pack FOLDER: the package from the build tree, into FOLDER; prints its path.
pack() {
  mkdir -p "$1"
  cpack -G DEB --config "$build/CPackConfig.cmake" -B "$1" >"$1/cpack.log" 2>&1 ||
    { cat "$1/cpack.log" >&2; fail "cpack could not build the package"; }
  local debs=("$1"/trelvik_*.deb)
  [ -f "${debs[0]}" ] || fail "no package was written"
  echo "${debs[0]}"
}
deb=$(pack "$out/first")
echo "package: $(basename "$deb")"

echo "--- lintian"
# Nothing may be reported but the one tag every first upload gets, and the
# override of the stand-in's machine-code "misspellings" going unused: which
# byte sequences a build happens to emit changes with the code.
rc=0
lintian --pedantic -I --tag-display-limit 0 "$deb" >"$out/lintian.log" 2>&1 || rc=$?
cat "$out/lintian.log"
[ "$rc" -le 1 ] || fail "lintian could not check the package (status $rc)"
unexpected=$(grep -v -E '^[EWIPX]: trelvik[^:]*: initial-upload-closes-no-bugs( |$)' "$out/lintian.log" |
  grep -v -E '^I: trelvik[^:]*: unused-override spelling-error-in-binary \* \[usr/lib/trelvik/rar\]' |
  grep -E '^[EWIPX]: ' || true)
[ -z "$unexpected" ] || fail "lintian reports more than initial-upload-closes-no-bugs:
$unexpected"
grep -q '^[EWIPX]: ' "$out/lintian.log" || grep -q 'initial-upload-closes-no-bugs' "$out/lintian.log" ||
  echo "(lintian reports nothing at all)"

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
recommends=$(field Recommends)
suggests=$(field Suggests)
echo "Recommends: $recommends"
echo "Suggests: $suggests"
for heavy in xwayland qt6-wayland; do
  grep -qw "$heavy" <<<"$recommends" && fail "Recommends pulls in $heavy"
  grep -qw "$heavy" <<<"$suggests" || fail "Suggests lacks $heavy"
done

echo "--- hardening"
# What hardening-check looks for, read from the programs themselves.
for bin in "$root/usr/bin/trelvik" "$root/usr/lib/trelvik/rar"; do
  name=${bin#"$root"}
  readelf -h "$bin" | grep -q 'Type: *DYN' || fail "$name is not position-independent"
  dynamic=$(readelf -d -W "$bin")
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$name is not a PIE"
  grep -qE 'BIND_NOW|FLAGS_1.* NOW' <<<"$dynamic" || fail "$name is not linked with BIND_NOW (-z now)"
  readelf -l -W "$bin" | grep -q GNU_RELRO || fail "$name has no read-only relocations (-z relro)"
  symbols=$(readelf --dyn-syms -W "$bin")
  grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name is built without the stack protector"
  grep -qE ' __[a-z_]+_chk(@|$)' <<<"$symbols" || fail "$name calls no fortified function (_FORTIFY_SOURCE)"
  readelf -S -W "$bin" | grep -qF ' .comment ' && fail "$name keeps its .comment section"
  # Where it was built is nowhere inside (the paths are mapped to ".").
  for place in "$source_dir" "$build"; do
    grep -qaF "$place" "$bin" && fail "$name holds the path $place"
  done
  echo "$name: PIE, relro, BIND_NOW, stack protector, fortified, no .comment"
done

echo "--- reproducibility"
# Every file carries the date the build was configured with (the latest
# changelog entry's, unless SOURCE_DATE_EPOCH said another) ...
epoch=${SOURCE_DATE_EPOCH:-$(sed -n 's/.*SOURCE_DATE_EPOCH} "\([0-9]*\)".*/\1/p' "$build/CPackProjectConfig.cmake")}
[ -n "$epoch" ] || fail "no SOURCE_DATE_EPOCH in $build/CPackProjectConfig.cmake"
stamp=$(TZ=UTC date -d "@$epoch" '+%Y-%m-%d %H:%M:%S')
others=$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv --full-time | grep -vF " $stamp " || true)
[ -z "$others" ] || fail "files not dated $stamp (SOURCE_DATE_EPOCH $epoch):
$others"
# ... and packing the same tree again, later, gives the same bytes.
sleep 1
again=$(pack "$out/second")
cmp "$deb" "$again" || fail "a second package of the same tree differs from the first"
echo "two packages of the same tree are the same bytes ($(sha256sum <"$deb" | cut -c1-16)...)"

echo "--- reproducibility wherever the sources lie"
# The committed sources and the changes on top of them (what git would
# commit), copied into a folder of another name, are configured alike and
# their packaged programs built: each must be the same bytes as this tree's.
if git -C "$source_dir" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  elsewhere=$out/sources-elsewhere
  mkdir -p "$elsewhere"
  (cd "$source_dir" && git -c safe.directory='*' ls-files -z --cached --others --exclude-standard |
    xargs -0 cp --parents --no-dereference --preserve=mode -t "$elsewhere" 2>/dev/null) ||
    fail "could not copy the sources"
  generator=$(sed -n 's/^CMAKE_GENERATOR:INTERNAL=//p' "$build/CMakeCache.txt")
  # Built through ccache as this tree was, with the base folder the copy's own.
  launcher=$(sed -n 's/^CMAKE_CXX_COMPILER_LAUNCHER:[A-Z]*=//p' "$build/CMakeCache.txt")
  case $launcher in *ccache*) launcher="env;CCACHE_BASEDIR=$elsewhere;ccache" ;; esac
  libexec=$(sed -n 's/^CMAKE_INSTALL_LIBEXECDIR:[A-Z]*=//p' "$build/CMakeCache.txt")
  (cd "$elsewhere" &&
    cmake -S . -B other-build -G "$generator" -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF \
      ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER="$launcher"} ${libexec:+-DCMAKE_INSTALL_LIBEXECDIR:STRING="$libexec"} \
      >"$out/elsewhere-configure.log" 2>&1 &&
    cmake --build other-build --parallel "$(nproc)" --target trelvik trelvik_standin \
      >"$out/elsewhere-build.log" 2>&1) ||
    { tail -30 "$out"/elsewhere-*.log >&2 || true
      fail "the copy of the sources did not build"; }
  standin=$(cd "$build" && find . -maxdepth 3 -path './*/trelvik/rar' -type f | head -1)
  [ -n "$standin" ] || fail "no stand-in archiver in $build"
  for relative in bin/trelvik "${standin#./}"; do
    cmp "$build/$relative" "$elsewhere/other-build/$relative" ||
      fail "$relative built from $elsewhere differs from the one built from $source_dir"
  done
  echo "the programs built from a folder of another name are the same bytes"
else
  echo "(not a git checkout: the sources cannot be copied to build them elsewhere)"
fi
echo "package checks passed"
