#pragma once
// Running programs, and Windows programs under wine64, from the tests that
// unpack Windows archives. The test target defines TRELVIK_WINE_PREFIX: a
// prefix in the build folder, made once (slowly), then reused.

#include "platform/NativePath.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// program with words in folder, no input, output and errors together (into
// output when given); its exit code, or -1 when it crashed or ran over ten
// minutes.
inline int run(const QString& program, const QStringList& words, const PathString& folder,
               const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(), QByteArray* output = nullptr)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments(words);
    p.setWorkingDirectory(toDisplay(folder));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    if (!p.waitForFinished(600000))
        return -1;
    if (output)
        *output = p.readAll();
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

inline QString wine() { return QStringLiteral("/usr/lib/wine/wine64"); }

// Wine on the tests' prefix, quiet, with no display (the archives run
// silently) and without the .NET and browser installers it would offer.
inline QProcessEnvironment wineEnvironment()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("WINEPREFIX"), QStringLiteral(TRELVIK_WINE_PREFIX));
    env.insert(QStringLiteral("WINEDEBUG"), QStringLiteral("-all"));
    env.insert(QStringLiteral("WINEDLLOVERRIDES"), QStringLiteral("mscoree,mshtml="));
    env.remove(QStringLiteral("DISPLAY"));
    return env;
}
