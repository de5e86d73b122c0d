/*
 * Reads a style sheet from the resources and replaces each @name@ in it with the matching skin
 * colour from kColours, once per name.
 */
#include "ui/assets/SkinStyleSheet.h"

#include "ui/assets/SkinLayout.h"

#include <QFile>
#include <QtDebug>

namespace skinassets {

namespace {

// A reference, so each entry uses the colour object in skin:: itself.
struct NamedColour {
    const char* name;
    const QColor& colour;
};

const NamedColour kColours[] = {
    {"paleYellow", skin::kPaleYellow}, {"dimYellow", skin::kDimYellow}, {"edge", skin::kEdge},
    {"focusEdge", skin::kFocusEdge},   {"groove", skin::kGroove},
};

} // namespace

QString skinStyleSheet(const char* resourcePath)
{
    QFile file{QString::fromLatin1(resourcePath)};
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning("style sheet %s is missing: %s", resourcePath, qPrintable(file.errorString()));
        return {};
    }
    QString sheet = QString::fromUtf8(file.readAll());
    for (const NamedColour& c : kColours)
        sheet.replace(QLatin1Char('@') + QLatin1String(c.name) + QLatin1Char('@'), c.colour.name());
    return sheet;
}

} // namespace skinassets
