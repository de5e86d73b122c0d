#!/bin/bash
# check_resource_rules.sh SOURCE-DIR: configures the sources with CMake's
# default generator on Linux (Unix Makefiles, as a packager builds) and checks
# that each of Qt's resource compilations belongs to one target only. Make
# runs the rule of a custom command once in every target that lists its
# output, so two targets running rcc for the same resource write its file
# side by side, and one may compile it before the other has written it: the
# program then comes out without its artwork ("... is empty" from AutoGen).
# Then builds the artwork's target with make -j and checks that nothing is
# reported empty.
set -euo pipefail
source_dir=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake -S "$source_dir" -B "$out" -G "Unix Makefiles" -DCMAKE_BUILD_TYPE=Release >"$out/configure.log" 2>&1 ||
  { tail -30 "$out/configure.log" >&2; fail "the sources do not configure with Unix Makefiles"; }

resources=$(grep -rhoE 'Running rcc for resource [A-Za-z0-9_]+' "$out" --include=build.make |
  sed 's/.* //' | sort -u)
[ -n "$resources" ] || fail "no rcc step found in the generated Makefiles"
for resource in $resources; do
  targets=$(grep -rlE "Running rcc for resource $resource([^A-Za-z0-9_]|\$)" "$out" --include=build.make |
    sed "s|^$out/||; s|/build.make\$||" | sort)
  count=$(wc -l <<<"$targets")
  echo "$resource: run by $(paste -sd ' ' - <<<"$targets")"
  [ "$count" -eq 1 ] || fail "the resource $resource is compiled by $count targets, which make may run side by side:
$targets"
done

make -C "$out" -j "$(nproc)" trelvik_artwork >"$out/build.log" 2>&1 ||
  { tail -30 "$out/build.log" >&2; fail "the artwork does not build with make"; }
if grep -E 'AutoGen.*is empty|is empty' "$out/build.log"; then
  fail "make reports an empty generated file"
fi
echo "every resource is compiled by one target; the artwork builds with make -j$(nproc)"
