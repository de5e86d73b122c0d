/*
 * Checks a name in stages, and each stage returns a refusal at the first rule broken: length and
 * control bytes first, then the name as a path with "\" turned into "/". The path is split into
 * parts: "." and empty parts are dropped, ".." is refused, and the rest is joined again. For
 * example, textures\.//wall.tga becomes textures/wall.tga.
 */
#include "mapfile/AssetName.h"

#include <QCoreApplication>
#include <QList>

AssetName checkAssetName(const QByteArray& name)
{
    AssetName result;
    if (name.isEmpty()) {
        result.refusal = QT_TRANSLATE_NOOP("AssetName", "is empty");
        return result;
    }
    if (name.size() > kMaxAssetNameBytes) {
        result.refusal = QT_TRANSLATE_NOOP("AssetName", "is longer than 255 bytes");
        return result;
    }
    for (const char c : name)
        if (quint8(c) < 0x20 || c == 0x7F) {
            result.refusal = QT_TRANSLATE_NOOP("AssetName", "holds a control character");
            return result;
        }
    QByteArray path = name;
    path.replace('\\', '/');
    // Checked after the replace, so a name that starts with "\" is refused too.
    if (path.startsWith('/')) {
        result.refusal = QT_TRANSLATE_NOOP("AssetName", "is an absolute path");
        return result;
    }
    QList<QByteArray> kept;
    for (const QByteArray& part : path.split('/')) {
        // Refused wherever it stands, even in "a/../b", which would stay inside.
        if (part == "..") {
            result.refusal = QT_TRANSLATE_NOOP("AssetName", "leads out of the game folder");
            return result;
        }
        if (!part.isEmpty() && part != ".")
            kept << part;
    }
    if (kept.isEmpty()) {
        result.refusal = QT_TRANSLATE_NOOP("AssetName", "names no file");
        return result;
    }
    // Looked at once "." and doubled slashes are gone: "./c:/x" is "c:/x".
    if (kept.front().size() >= 2 && kept.front()[1] == ':') {
        result.refusal = QT_TRANSLATE_NOOP("AssetName", "names a drive");
        return result;
    }
    result.path = kept.join('/');
    return result;
}
