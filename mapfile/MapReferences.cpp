#include "mapfile/MapReferences.h"

#include "mapfile/AssetName.h"
#include "mapfile/EntityText.h"
#include "mapfile/TexInfo.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>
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
        if (full() || !seen_.insert(QByteArray(prefix) + name.toLower()).second)
            return;
        if (seen_.size() > kMaxNamedFiles) {
            tooMany_ = true;
            return;
        }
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

    // More distinct names were given than are taken.
    bool full() const { return tooMany_; }

private:
    MapReferences& refs_;
    std::set<QByteArray> seen_;
    bool tooMany_ = false;
};

// The references cleared, with why.
void fail(MapReferences& refs, const QString& problem)
{
    refs.files.clear();
    refs.refused.clear();
    refs.problem = problem;
}

} // namespace

namespace {

// Takes the names of a Quake 2 map's textures; false when a stop came
// while they were read. problem says why they could not be.
bool collectQ2Textures(BspReader& reader, Collector& collect, const std::atomic<bool>* stop, QString& problem)
{
    const QByteArray texInfo = reader.lump(bsplump::kQ2TexInfo, kMaxLumpBytes, problem, stop);
    if (stop && stop->load())
        return false;
    const TexInfoNames names = problem.isEmpty() ? q2TextureNames(texInfo) : TexInfoNames{};
    if (problem.isEmpty() && !names.problem.isEmpty())
        problem = QCoreApplication::translate("TexInfo", names.problem.constData());
    if (problem.isEmpty())
        for (const QByteArray& t : names.names)
            collect.add(t, "textures/", {".wal", ".tga", ".png", ".jpg"});
    return true;
}

// Why the entity lump's scan, ended as it did, makes the map's references
// unknown; nothing when it was read whole.
std::optional<QString> entityScanProblem(const EntityScan& scan, const EntityLimits& limits)
{
    switch (scan.end) {
    case EntityScanEnd::Stopped:
        return QString();
    case EntityScanEnd::NotEntities:
        return QCoreApplication::translate("MapReferences", "its entity lump cannot be read: %1")
            .arg(QCoreApplication::translate("EntityText", scan.problem.constData()));
    case EntityScanEnd::TooMany:
        return QCoreApplication::translate("MapReferences",
                                           "its entity lump holds more than %L1 entities, more than any game reads")
            .arg(limits.maxEntities);
    case EntityScanEnd::TooManyKeys:
        return QCoreApplication::translate(
                   "MapReferences", "an entity of its entity lump holds more than %L1 keys, more than any game reads")
            .arg(limits.maxKeys);
    case EntityScanEnd::Whole:
        break;
    }
    return std::nullopt;
}

} // namespace

MapReferences readMapReferences(BspReader& reader, const std::atomic<bool>* stop)
{
    MapReferences refs;
    const MapGame game = reader.header().game;
    QString problem;
    const QByteArray entityLump = reader.lump(bsplump::kEntities, kMaxLumpBytes, problem, stop);
    if (stop && stop->load()) {
        refs.stopped = true;
        return refs;
    }
    if (!problem.isEmpty()) {
        refs.problem = problem;
        return refs;
    }
    // The textures come first in the list, so they are taken before the
    // entity text is read; a fault in the entity text still counts first.
    QString texInfoProblem;
    Collector collect(refs);
    if (game == MapGame::Quake2 && !collectQ2Textures(reader, collect, stop, texInfoProblem)) {
        refs.stopped = true;
        return refs;
    }

    EntityLimits limits;
    limits.stop = stop;
    const EntityScan scan = scanEntities(entityLump, limits, [&](std::size_t i, const EntityKeys& entity) {
        // The worldspawn is the first entity.
        if (i == 0)
            collect.sky(entityValue(entity, "sky"), game == MapGame::Quake2 ? "env/" : "gfx/env/");
        collect.sound(entityValue(entity, "noise"));
        if (game == MapGame::Quake2) {
            const QByteArray model = entityValue(entity, "model");
            if (!model.isEmpty() && !model.startsWith('*'))
                collect.add(model, "", {QByteArray()});
        }
        return !collect.full();
    });
    if (const std::optional<QString> scanProblem = entityScanProblem(scan, limits)) {
        fail(refs, *scanProblem);
        refs.stopped = scan.end == EntityScanEnd::Stopped;
        return refs;
    }
    if (collect.full()) {
        fail(refs,
             QCoreApplication::translate("MapReferences", "it names more than %L1 files, more than any game loads")
                 .arg(kMaxNamedFiles));
        return refs;
    }
    if (!texInfoProblem.isEmpty())
        fail(refs, texInfoProblem);
    return refs;
}
