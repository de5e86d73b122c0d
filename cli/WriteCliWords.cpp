// Build tool: writes the manual page and the bash completion from the
// options table, so that both say what the program's --help says.
//
//   trelvik_cliwords man TEMPLATE OUTPUT
//   trelvik_cliwords completion OUTPUT
#include "cli/OptionDocs.h"

#include <QCoreApplication>
#include <QFile>
#include <cstdio>

namespace {

bool writeFile(const QString& path, const QString& text)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "trelvik_cliwords: cannot write %s: %s\n", qPrintable(path),
                     qPrintable(file.errorString()));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 3 && args[0] == QLatin1String("man")) {
        QFile in(args[1]);
        if (!in.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "trelvik_cliwords: cannot read %s\n", qPrintable(args[1]));
            return 1;
        }
        const QString page = manPage(QString::fromUtf8(in.readAll()));
        if (page.isEmpty()) {
            std::fprintf(stderr, "trelvik_cliwords: %s has no %%OPTIONS%% line\n", qPrintable(args[1]));
            return 1;
        }
        return writeFile(args[2], page) ? 0 : 1;
    }
    if (args.size() == 2 && args[0] == QLatin1String("completion"))
        return writeFile(args[1], bashCompletion()) ? 0 : 1;
    std::fprintf(stderr, "usage: trelvik_cliwords man TEMPLATE OUTPUT | completion OUTPUT\n");
    return 2;
}
