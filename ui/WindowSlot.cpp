#include "ui/WindowSlot.h"

#include <QDir>
#include <QGuiApplication>
#include <QLockFile>
#include <QStandardPaths>

namespace {

constexpr int kSlots = 16;
constexpr int kStep = 40;

} // namespace

WindowSlot::WindowSlot(const QString& display)
{
    if (display.isEmpty())
        return;
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    QString name = display;
    name.replace(QLatin1Char('/'), QLatin1Char('_'));
    for (int i = 0; i < kSlots; ++i) {
        auto lock = std::make_unique<QLockFile>(QDir(folder).filePath(QStringLiteral("trelvik-window-%1-%2.lock").arg(name).arg(i)));
        lock->setStaleLockTime(0); // held for a lifetime: only a dead owner makes it stale
        if (lock->tryLock(0)) {
            lock_ = std::move(lock);
            index_ = i;
            return;
        }
    }
    // Sixteen windows open: the next ones share the last place.
    index_ = kSlots - 1;
}

WindowSlot::~WindowSlot() = default;

QPoint WindowSlot::offset() const { return QPoint(kStep, kStep) * index_; }

QString WindowSlot::currentDisplay()
{
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return QStringLiteral("x11-") + qEnvironmentVariable("DISPLAY");
    if (platform.startsWith(QLatin1String("wayland")))
        return QStringLiteral("wayland-") + qEnvironmentVariable("WAYLAND_DISPLAY", QStringLiteral("wayland-0"));
    if (platform == QLatin1String("windows") || platform == QLatin1String("cocoa"))
        return platform;
    return {}; // offscreen, minimal and the like: nobody else on the screen
}
