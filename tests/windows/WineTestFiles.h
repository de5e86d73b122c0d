#pragma once
// What the Windows tests that run the unzipped folder's programs under Wine
// share: where that folder is, files made with a date of their own, programs
// run to their end, and what an archive unpacks when run with "/S".

#include <QtTest>

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>

// The folder a player unzips, as scripts/windows lays it beside the tests'
// own (tests/): trelvik.exe, the stand-in, makensis.exe in nsis/Bin/.
inline QString distFolder() { return QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../dist/trelvik"); }

inline bool haveMakensis() { return QFileInfo::exists(distFolder() + "/nsis/Bin/makensis.exe"); }

inline void writeFile(const QString& path, const QByteArray& bytes, const QDateTime& when = {})
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly), qPrintable(path));
    f.write(bytes);
    f.flush(); // a write still buffered would date the file anew
    if (when.isValid())
        f.setFileTime(when, QFileDevice::FileModificationTime);
}

inline QByteArray noise(int bytes, quint32 seed)
{
    QByteArray data(bytes, '\0');
    QRandomGenerator gen{seed};
    for (auto& c : data)
        c = char(gen.bounded(256));
    return data;
}

inline QByteArray noise(int bytes) { return noise(bytes, quint32(bytes)); }

struct Run {
    int code = -1; // -1: it crashed or did not end in time
    QByteArray said;
};

inline Run run(const QString& program, const QStringList& words, const QString& folder, int timeoutMs = 240000)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(words);
    p.setWorkingDirectory(folder);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    Run r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.said = p.readAll();
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return r;
}

// Every file below a folder, by "/"-separated relative path: its bytes and
// its date in seconds.
using Files = QMap<QString, QPair<QByteArray, qint64>>;

inline Files filesBelow(const QString& root)
{
    Files files;
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(root).relativeFilePath(path),
                     {f.readAll(), QFileInfo(path).lastModified().toSecsSinceEpoch()});
    }
    return files;
}

// Runs archive unattended in a fresh folder of its own and returns what it
// unpacked there (the archive itself left out).
inline Files unpacked(const QString& archive, const QString& into)
{
    QDir().mkpath(into);
    const QString copy = into + "/" + QFileInfo(archive).fileName();
    if (!QFile::copy(archive, copy))
        return {};
    const Run r = run(copy, {QStringLiteral("/S")}, into);
    if (r.code != 0)
        qWarning("the archive exited with %d: %s", r.code, r.said.constData());
    QFile::remove(copy);
    return filesBelow(into);
}
