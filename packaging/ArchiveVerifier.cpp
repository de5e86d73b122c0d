#include "packaging/ArchiveVerifier.h"

#include <QFile>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>

namespace {

quint32 littleEndian32(const char* p)
{
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8 | quint32(quint8(p[2])) << 16
        | quint32(quint8(p[3])) << 24;
}

QString sevenZipProgram()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("7zz"));
    return found.isEmpty() ? QStringLiteral("/usr/bin/7zz") : found;
}

struct SevenZipRun {
    bool started = false;
    int exitCode = -1;
    QByteArray output;
};

bool isText(const PathString& path)
{
    const QByteArray raw = QByteArray::fromStdString(path);
    return QFile::encodeName(QFile::decodeName(raw)) == raw;
}

// Runs 7-Zip on the archive with the given words. A path that is not text
// would not survive the way to 7-Zip, so 7-Zip is then given a link to the
// archive under a plain name in a temporary folder.
SevenZipRun runSevenZip(const QStringList& words, const PathString& archive)
{
    std::optional<QTemporaryDir> plain;
    PathString path = archive;
    if (!isText(archive)) {
        plain.emplace();
        std::error_code ec;
        const PathString link = fromDisplay(plain->path()) + TPATH("/archive.exe");
        std::filesystem::create_symlink(std::filesystem::absolute(archive, ec), link, ec);
        if (!plain->isValid() || ec)
            return {};
        path = link;
    }
    const auto at = path.rfind(kPathSeparator);
    const PathString folder = at == PathString::npos ? PathString(TPATH(".")) : path.substr(0, at + 1);
    const PathString file = path.substr(at == PathString::npos ? 0 : at + 1);
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8")); // names listed as UTF-8
    p.setProcessEnvironment(env);
    p.setProgram(sevenZipProgram());
    p.setArguments(QStringList(words) << QStringLiteral("--") << QFile::decodeName(QByteArray::fromStdString(file)));
    p.setWorkingDirectory(QFile::decodeName(QByteArray::fromStdString(folder)));
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    SevenZipRun run;
    p.start();
    if (!p.waitForStarted())
        return run;
    run.started = true;
    p.waitForFinished(-1);
    run.output = p.readAll();
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return run;
}

bool cannotOpen(const QByteArray& output)
{
    // The summary line; "Cannot open the file as [PE]" alone is only a warning
    // when another format did open it.
    return output.contains("Can't open as archive");
}

bool cannotDecode(const QByteArray& output)
{
    return output.contains("Unsupported Method") || output.contains("Unsupported feature");
}

// The last line of 7-Zip's output that says what is wrong.
QString complaint(const QByteArray& output)
{
    const QList<QByteArray> lines = output.split('\n');
    // "ERROR: CRC Failed : <file>" names the cause and the file.
    for (const QByteArray& line : lines)
        if (line.startsWith("ERROR: ") && line.contains(" : "))
            return QString::fromUtf8(line.mid(7).trimmed());
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QByteArray l = it->trimmed();
        if (l.startsWith("ERROR") || l.contains("Error") || l.contains("error"))
            return QString::fromUtf8(l);
    }
    return QStringLiteral("no cause given");
}

} // namespace

QString executableHeaderProblem(const PathString& file, ArchiveTarget target)
{
    std::ifstream in(file, std::ios::binary);
    char head[1024] = {};
    in.read(head, sizeof head);
    const std::streamsize got = in.gcount();
    if (target == ArchiveTarget::Linux) {
        if (got >= 20
            && std::memcmp(head,
                           "\x7f"
                           "ELF",
                           4)
                == 0)
            return {};
        return QStringLiteral("it is not a Linux program (no ELF header)");
    }
    if (got < 64 || head[0] != 'M' || head[1] != 'Z')
        return QStringLiteral("it is not a Windows program (no MZ header)");
    const quint32 pe = littleEndian32(head + 0x3C);
    if (pe > quint32(got) - 26 || std::memcmp(head + pe, "PE\0\0", 4) != 0)
        return QStringLiteral("it is not a Windows program (no PE header)");
    const unsigned machine = quint8(head[pe + 4]) | unsigned(quint8(head[pe + 5])) << 8;
    const unsigned magic = quint8(head[pe + 24]) | unsigned(quint8(head[pe + 25])) << 8;
    if (machine != 0x8664 || magic != 0x20B)
        return QStringLiteral("it is not a 64-bit Windows program");
    return {};
}

QString verifyArchive(const ExpectedArchive& expected)
{
    if (const QString problem = executableHeaderProblem(expected.archive, expected.target); !problem.isEmpty())
        return QStringLiteral("The archive failed its check: %1.").arg(problem);

    // One run tests the archive and, with -bb1, names every item it tested
    // ("T <path>", folders ending in "/").
    const SevenZipRun test
        = runSevenZip({QStringLiteral("t"), QStringLiteral("-bd"), QStringLiteral("-bb1")}, expected.archive);
    if (!test.started)
        return QStringLiteral("The archive could not be checked: 7-Zip (7zz) could not be started.");
    // Every archive either target's archiver writes is one 7-Zip opens, so
    // one it cannot open is no archive (or a cut-off one).
    if (test.exitCode != 0 && cannotOpen(test.output))
        return QStringLiteral("The archive failed its check: 7-Zip cannot open it as an archive.");
    if (test.exitCode != 0 && cannotDecode(test.output))
        return {}; // packed by a method 7-Zip does not have: its header is all that can be checked
    if (test.exitCode != 0)
        return QStringLiteral("The archive failed its check: 7-Zip finds it damaged (%1).").arg(complaint(test.output));

    // Every path the archive holds, and every folder above one.
    QSet<QString> held;
    for (const QByteArray& line : test.output.split('\n')) {
        if (!line.startsWith("T "))
            continue;
        QString path = QString::fromUtf8(line.mid(2));
        if (path.endsWith(u'\r'))
            path.chop(1);
#ifdef _WIN32
        path.replace(u'\\', u'/'); // elsewhere a backslash is a letter of a name
#endif
        while (path.endsWith(u'/'))
            path.chop(1);
        while (!path.isEmpty()) {
            held.insert(path);
            path.truncate(std::max<qsizetype>(path.lastIndexOf(u'/'), 0));
        }
    }
    for (const PathString& file : expected.files) {
        const QByteArray raw = QByteArray::fromStdString(file);
        const QString name = QString::fromUtf8(raw);
        // A name that is not text cannot be compared through 7-Zip's listing.
        if (name.toUtf8() != raw)
            continue;
        if (!held.contains(name))
            return QStringLiteral("The archive failed its check: it does not hold \"%1\".").arg(name);
    }
    return {};
}
