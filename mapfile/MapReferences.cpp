#include "mapfile/MapReferences.h"

#include "mapfile/AssetName.h"
#include "mapfile/EntityText.h"
#include "mapfile/TexInfo.h"

#include <QCoreApplication>
#include <algorithm>
#include <set>

namespace {

// No map's entity or texture-info lump comes near this; a lump that says it
// is longer is not read.
constexpr qint64 kMaxLumpBytes = 64 * 1024 * 1024;

const char* const kImageExtensions[] = {".tga", ".pcx", ".png", ".jpg"};
const char* const kSkySides[] = {"rt", "bk", "lf", "ft", "up", "dn"};

// Shows a name that may hold any byte: what is not printable ASCII as "?".
QString shown(const QByteArray& name)
{
    QString s = QString::fromLatin1(name.left(80));
    for (QChar& c : s)
        if (c.unicode() < 0x20 || c.unicode() >= 0x7F)
            c = u'?';
    return name.size() > 80 ? s + QStringLiteral("…") : s;
}

class Collector {
public:
    explicit Collector(MapReferences& refs)
        : refs_(refs)
    {
    }

    // Adds name as prefix + name + each suffix, once per name and kind.
    void add(const QByteArray& name, const char* prefix, const std::vector<QByteArray>& suffixes)
    {
        if (!seen_.insert(QByteArray(prefix) + name.toLower()).second)
            return;
        const AssetName checked = checkAssetName(name);
        if (!checked.refusal.isEmpty()) {
            refs_.refused.push_back(
                QCoreApplication::translate("MapReferences", "\"%1\" %2")
                    .arg(shown(name), QCoreApplication::translate("AssetName", checked.refusal.constData())));
            return;
        }
        NamedFile file{name, {}};
        for (const QByteArray& s : suffixes)
            file.candidates.push_back(prefix + checked.path + s);
        refs_.files.push_back(std::move(file));
    }

    void sky(const QByteArray& name, const char* prefix)
    {
        if (name.isEmpty())
            return;
        std::vector<QByteArray> suffixes;
        for (const char* side : kSkySides)
            for (const char* ext : kImageExtensions)
                suffixes.push_back(QByteArray(side) + ext);
        add(name, prefix, suffixes);
    }

    void sound(const QByteArray& name)
    {
        if (name.isEmpty())
            return;
        const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
        const bool hasExtension = name.lastIndexOf('.') > slash;
        add(name, "sound/", {hasExtension ? QByteArray() : QByteArray(".wav")});
    }

private:
    MapReferences& refs_;
    std::set<QByteArray> seen_;
};

} // namespace

MapReferences readMapReferences(BspReader& reader)
{
    MapReferences refs;
    const MapGame game = reader.header().game;
    QString problem;
    const QByteArray entityLump = reader.lump(bsplump::kEntities, kMaxLumpBytes, problem);
    if (!problem.isEmpty()) {
        refs.problem = problem;
        return refs;
    }
    const EntityText text = parseEntities(entityLump);
    if (!text.problem.isEmpty()) {
        refs.problem = QCoreApplication::translate("MapReferences", "its entity lump cannot be read: %1")
                           .arg(QCoreApplication::translate("EntityText", text.problem.constData()));
        return refs;
    }
    std::vector<QByteArray> textures;
    if (game == MapGame::Quake2) {
        const QByteArray texInfo = reader.lump(bsplump::kQ2TexInfo, kMaxLumpBytes, problem);
        const TexInfoNames names = problem.isEmpty() ? q2TextureNames(texInfo) : TexInfoNames{};
        if (!problem.isEmpty() || !names.problem.isEmpty()) {
            refs.problem
                = problem.isEmpty() ? QCoreApplication::translate("TexInfo", names.problem.constData()) : problem;
            return refs;
        }
        textures = names.names;
    }

    Collector collect(refs);
    for (const QByteArray& t : textures)
        collect.add(t, "textures/", {".wal", ".tga", ".png", ".jpg"});
    for (std::size_t i = 0; i < text.entities.size(); ++i) {
        const EntityKeys& entity = text.entities[i];
        // The worldspawn is the first entity.
        if (i == 0)
            collect.sky(entityValue(entity, "sky"), game == MapGame::Quake2 ? "env/" : "gfx/env/");
        collect.sound(entityValue(entity, "noise"));
        if (game == MapGame::Quake2) {
            const QByteArray model = entityValue(entity, "model");
            if (!model.isEmpty() && !model.startsWith('*'))
                collect.add(model, "", {QByteArray()});
        }
    }
    return refs;
}
