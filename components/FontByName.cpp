#include "components/FontByName.h"

#include <QFontDatabase>
#include <array>

namespace {

struct Substitute {
    const char* family;
    std::array<const char*, 2> standIns;
};

constexpr std::array<Substitute, 2> kSubstitutes{{
    {"Comic Sans MS", {"Comic Neue", nullptr}},
    {"MS Sans Serif", {"DejaVu Sans", "Liberation Sans"}},
}};

// The family as the system spells it, or an empty text when absent.
QString lookUp(const QStringList& available, const QString& family)
{
    for (const QString& name : available) {
        // Returns the system's own spelling, so asking for "comic neue" yields "Comic Neue" when
        // the system lists it that way.
        if (name.compare(family, Qt::CaseInsensitive) == 0)
            return name;
    }
    return {};
}

} // namespace

QString fontFamilyFor(const QString& family, const QStringList& available)
{
    if (const QString found = lookUp(available, family); !found.isEmpty())
        return found;
    for (const Substitute& s : kSubstitutes) {
        if (family.compare(QLatin1String(s.family), Qt::CaseInsensitive) != 0)
            continue;
        for (const char* standIn : s.standIns) {
            if (!standIn)
                continue;
            if (const QString found = lookUp(available, QLatin1String(standIn)); !found.isEmpty())
                return found;
        }
    }
    return family;
}

QFont fontByName(const QString& family, int pixelSize, bool bold)
{
    QFont font(fontFamilyFor(family, QFontDatabase::families()));
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    return font;
}
