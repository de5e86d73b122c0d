#include "core/WindowState.h"

#include "platform/PathStatus.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {

const QString kModeKey = QStringLiteral("Window/Mode");
const QString kTargetKey = QStringLiteral("Archive/Target");
const QString kCompanionsKey = QStringLiteral("Archive/Companions");
const QString kOutputFolderGroup = QStringLiteral("OutputFolder");

enum class FileKind { Missing, Usable, Unusable };

// Only a regular file of a sensible size is read: a FIFO would block the
// reader, a folder or a device is nothing this program wrote.
FileKind fileKind(const PathString& file)
{
    const PathStatus status = pathStatus(file);
    if (status.kind == PathStatus::Kind::missing)
        return FileKind::Missing;
    if (status.kind != PathStatus::Kind::regularFile || status.size > std::uint64_t(WindowState::kMaxFileSize))
        return FileKind::Unusable;
    return FileKind::Usable;
}

// A text value, or nothing when the key is missing or holds something else
// (QSettings reads "a, b" as a list, "@Variant(...)" as whatever it says).
std::optional<QString> textValue(const QSettings& settings, const QString& key)
{
    const QVariant value = settings.value(key);
    if (value.typeId() != QMetaType::QString)
        return std::nullopt;
    return value.toString();
}

} // namespace

WindowState WindowState::load(const PathString& file)
{
    WindowState state;
    state.file_ = file;
    if (fileKind(file) != FileKind::Usable)
        return state;
    // A NUL byte is no text: what a crash leaves of a file on some file
    // systems, and nothing QSettings calls an error.
    QFile raw(toDisplay(file));
    if (!raw.open(QIODevice::ReadOnly) || raw.read(kMaxFileSize + 1).contains('\0')) {
        state.broken_ = true;
        return state;
    }
    raw.close();
    const QSettings settings(toDisplay(file), QSettings::IniFormat);
    if (settings.status() != QSettings::NoError) {
        state.broken_ = true;
        return state;
    }

    Values& v = state.loaded_;
    v.mode = textValue(settings, kModeKey).value_or(QString());
    const QString target = textValue(settings, kTargetKey).value_or(QString());
    v.target = archiveTargetFromSetting(target);
    const QString companions = textValue(settings, kCompanionsKey).value_or(QString());
    if (companions == QLatin1String("true") || companions == QLatin1String("false"))
        v.companions = companions == QLatin1String("true");
    for (const QString& key : settings.allKeys()) {
        if (!key.startsWith(kOutputFolderGroup + QLatin1Char('/')))
            continue;
        const std::optional<QString> folder = textValue(settings, key);
        if (folder && !folder->isEmpty())
            v.outputFolders[key.mid(kOutputFolderGroup.size() + 1)] = *folder;
    }
    state.current_ = v;
    return state;
}

QString WindowState::outputFolder(const QString& mode) const
{
    const auto it = current_.outputFolders.find(mode);
    return it == current_.outputFolders.end() ? QString() : it->second;
}

void WindowState::setOutputFolder(const QString& mode, const QString& folder)
{
    if (!mode.isEmpty())
        current_.outputFolders[mode] = folder;
}

bool WindowState::save(QString* problem)
{
    if (file_.empty())
        return true;
    std::map<QString, QString> changed;
    if (current_.mode != loaded_.mode)
        changed[kModeKey] = current_.mode;
    if (current_.target && current_.target != loaded_.target)
        changed[kTargetKey] = archiveTargetName(*current_.target);
    if (current_.companions && current_.companions != loaded_.companions)
        changed[kCompanionsKey] = *current_.companions ? QStringLiteral("true") : QStringLiteral("false");
    for (const auto& [mode, folder] : current_.outputFolders) {
        const auto was = loaded_.outputFolders.find(mode);
        if (was == loaded_.outputFolders.end() ? !folder.isEmpty() : was->second != folder)
            changed[kOutputFolderGroup + QLatin1Char('/') + mode] = folder;
    }
    if (changed.empty())
        return true;

    auto fail = [&](const QString& why) {
        if (problem)
            *problem = QStringLiteral("The window's choices could not be remembered in \"%1\": %2.")
                           .arg(toDisplay(file_), why);
        return false;
    };
    // What is there and is not a file of ours stays as it is.
    if (fileKind(file_) == FileKind::Unusable) {
        if (pathStatus(file_).kind != PathStatus::Kind::regularFile)
            return fail(QStringLiteral("something that is not a file has that name"));
        return fail(QStringLiteral("the file is larger than %1 KB").arg(kMaxFileSize / 1024));
    }
    const QString folder = QFileInfo(toDisplay(file_)).absolutePath();
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("its folder cannot be made"));
    // Written anew: nothing of a broken file is carried into the new one.
    if (broken_ && QFile::remove(toDisplay(file_)))
        broken_ = false;
    QSettings settings(toDisplay(file_), QSettings::IniFormat);
    for (const auto& [key, value] : changed)
        settings.setValue(key, value);
    settings.sync();
    if (settings.status() == QSettings::AccessError)
        return fail(QStringLiteral("it cannot be written"));
    loaded_ = current_;
    return true;
}
