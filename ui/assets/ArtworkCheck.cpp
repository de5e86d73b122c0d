/*
 * Lists the artwork the windows draw from and reports which of those resources cannot be read;
 * missingArtwork checks requiredArtwork's list unless given another.
 */
#include "ui/assets/ArtworkCheck.h"

#include "ui/assets/SkinAssets.h"
#include "ui/assets/SkinStyleSheet.h"

#include <QFile>

namespace skinassets {

namespace {

// ":/skin/br.png" -> ":/skin/br@2x.png"
QString doubleSized(const QString& path)
{
    // The last dot, so only the extension follows "@2x".
    const qsizetype dot = path.lastIndexOf(QLatin1Char('.'));
    return path.left(dot) + QStringLiteral("@2x") + path.mid(dot);
}

} // namespace

QStringList requiredArtwork()
{
    QStringList all;
    // Each picture is listed with its @2x twin; icons and style sheets are listed once.
    for (const char* picture : {kSkin, kRight, kLeft, kSearch, kConvert, kAdd, kStop}) {
        all << QLatin1String(picture);
        all << doubleSized(QLatin1String(picture));
    }
    for (const char* icon : {kIcon16, kIcon32, kIcon48, kIcon64, kIcon128, kIcon256})
        all << QLatin1String(icon);
    for (const char* sheet : {kDropDownStyle, kListStyle})
        all << QLatin1String(sheet);
    return all;
}

QStringList missingArtwork(const QStringList& resources)
{
    QStringList missing;
    for (const QString& path : resources) {
        QFile f(path);
        // An empty resource counts as missing, just like one that will not open.
        if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
            missing << path;
    }
    return missing;
}

} // namespace skinassets
