#!/bin/sh
# check_translations.sh LUPDATE SOURCE_ROOT FOLDER...
# Reads the texts of FOLDER... afresh into copies of translations/*.ts and
# fails, naming them, while any text has no finished translation there, or
# the menu entry or the metainfo lacks its German.
set -eu
lupdate=$1 root=$2
shift 2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$root"
status=0
for ts in translations/trelvik_*.ts; do
  copy=$work/$(basename "$ts")
  cp "$ts" "$copy"
  only=
  # English holds the plural forms alone; its singulars are the sources.
  case $ts in *_en.ts) only=-pluralonly ;; esac
  "$lupdate" -silent -I . -locations none $only -extensions cpp,h "$@" -ts "$copy"
  # lupdate marks each text it finds without a translation "unfinished"
  # (a text whose wording changed loses its translation the same way), and
  # each translated text the sources no longer hold "vanished".
  for kind in unfinished vanished obsolete; do
    count=$(grep -c "type=\"$kind\"" "$copy" || true)
    [ "$count" -eq 0 ] && continue
    echo "$ts: $count text(s) $kind:"
    grep -B3 "type=\"$kind\"" "$copy" | sed -n -e 's/.*<source>\(.*\)<\/source>.*/    \1/p' -e 't' -e 's/.*<source>\(.*\)/    \1/p'
    status=1
  done
done

# The menu entry: each key a person reads has its German twin.
desktop=app/trelvik.desktop
for key in Name GenericName Comment Keywords; do
  grep -q "^$key=" "$desktop" || continue
  if ! grep -q "^$key\[de\]=" "$desktop"; then
    echo "$desktop: $key has no $key[de]"
    status=1
  fi
done
# The metainfo: as many German elements as English ones of each kind that a
# software centre shows.
metainfo=dist/trelvik.metainfo.xml.in
for tag in name summary p caption; do
  english=$(grep -c "<$tag>" "$metainfo" || true)
  german=$(grep -c "<$tag xml:lang=\"de\">" "$metainfo" || true)
  if [ "$english" -ne "$german" ]; then
    echo "$metainfo: $english <$tag> element(s), $german in German"
    status=1
  fi
done
[ $status -eq 0 ] && echo "Every text has its translations."
exit $status
