/*
 * Builds, mounts and tears down an exFAT image for tests by running the system's tools as child
 * processes. run finds each tool in the sbin and bin folders, waits up to 30 s and reports any
 * failure through whyNot. mount runs mkfs.exfat, then losetup, then the FUSE mount, and detaches
 * the loop device if mounting fails. The destructor unmounts and then detaches.
 */
#include "ExfatImage.h"

#include <QProcess>
#include <QStandardPaths>
#include <cstdio>
#include <filesystem>
#include <optional>

namespace {

// Runs program with words; its standard output, or nothing on failure.
std::optional<QString> run(const QString& program, const QStringList& words, QString& whyNot)
{
    const QString found = QStandardPaths::findExecutable(program, {QStringLiteral("/usr/sbin"), QStringLiteral("/sbin"),
                                                                   QStringLiteral("/usr/bin"), QStringLiteral("/bin")});
    if (found.isEmpty()) {
        whyNot = program + QStringLiteral(" is not installed (Debian exfat-fuse, exfatprogs)");
        return std::nullopt;
    }
    QProcess p;
    p.start(found, words);
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        whyNot = program + QStringLiteral(": ") + QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
        return std::nullopt;
    }
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

std::unique_ptr<ExfatImage> ExfatImage::mount(const PathString& image, const PathString& folder, QString& whyNot)
{
    std::error_code ec;
    if (FILE* f = std::fopen(image.c_str(), "w"))
        std::fclose(f);
    // 256ull << 20 is 268435456 bytes; the file just created empty is grown to that size.
    std::filesystem::resize_file(image, 256ull << 20, ec);
    if (ec) {
        whyNot = QStringLiteral("no image file: ") + QString::fromStdString(ec.message());
        return nullptr;
    }
    const QString img = toDisplay(image);
    if (!run(QStringLiteral("mkfs.exfat"), {img}, whyNot))
        return nullptr;
    const QString loop
        = run(QStringLiteral("losetup"), {QStringLiteral("-f"), QStringLiteral("--show"), img}, whyNot).value_or(QString());
    // losetup can succeed yet print nothing, which leaves whyNot empty, so a message is supplied
    // here.
    if (loop.isEmpty()) {
        if (whyNot.isEmpty())
            whyNot = QStringLiteral("no loop device");
        return nullptr;
    }
    if (!run(QStringLiteral("mount.exfat-fuse"), {loop, toDisplay(folder)}, whyNot)) {
        QString ignored;
        run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop}, ignored);
        return nullptr;
    }
    return std::unique_ptr<ExfatImage>(new ExfatImage(loop, toDisplay(folder)));
}

ExfatImage::~ExfatImage()
{
    QString ignored;
    // Unmounting comes first because the mount still holds the loop device; failures are ignored.
    run(QStringLiteral("umount"), {folder_}, ignored);
    run(QStringLiteral("losetup"), {QStringLiteral("-d"), loop_}, ignored);
}
