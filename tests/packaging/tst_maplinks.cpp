// Which found maps that are links may be packed: only those whose target
// lies inside the folder that was searched; a map given by its path always.
#include "Sandbox.h"
#include "packaging/MapLinkRule.h"

#include <QtTest>
#include <filesystem>

namespace fs = std::filesystem;

class TestMapLinks : public QObject {
    Q_OBJECT
private slots:
    // <box>/
    //   secret.txt                    outside the searched folder
    //   pack/                         the searched folder (or "pack link" -> pack)
    //     real.bsp
    //     maps/<link>                 the row's link
    //   pack-two/near.bsp             beside it, its name sharing the prefix
    void rule_data()
    {
        QTest::addColumn<QByteArray>("target");   // what the link says; "<box>" for the sandbox
        QTest::addColumn<QByteArray>("searched"); // relative to the sandbox; empty: given by its path
        QTest::addColumn<QString>("why");         // empty: it packs
        QTest::newRow("not a link") << QByteArray() << QByteArray("pack") << QString();
        QTest::newRow("relative link inside") << QByteArray("../real.bsp") << QByteArray("pack") << QString();
        QTest::newRow("absolute link inside") << QByteArray("<box>/pack/real.bsp") << QByteArray("pack") << QString();
        QTest::newRow("inside, the searched folder reached through a link")
            << QByteArray("../real.bsp") << QByteArray("pack link") << QString();
        QTest::newRow("out and back in") << QByteArray("../../pack/real.bsp") << QByteArray("pack") << QString();
        QTest::newRow("outside") << QByteArray("<box>/secret.txt") << QByteArray("pack")
                                 << "is a link to \"<box>/secret.txt\", outside the searched folder \"<box>/pack\"";
        QTest::newRow("outside, relative") << QByteArray("../../secret.txt") << QByteArray("pack")
                                           << "is a link to \"<box>/secret.txt\", outside";
        QTest::newRow("beside, sharing the folder's name as a prefix")
            << QByteArray("../../pack-two/near.bsp") << QByteArray("pack") << "outside the searched folder";
        QTest::newRow("dangling") << QByteArray("nowhere.bsp") << QByteArray("pack")
                                  << "is a link to \"nowhere.bsp\", which leads nowhere";
        QTest::newRow("loop") << QByteArray("cool.bsp") << QByteArray("pack") << "which is a link loop";
        QTest::newRow("outside, but given by its path") << QByteArray("<box>/secret.txt") << QByteArray() << QString();
    }
    void rule()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, searched);
        QFETCH(QString, why);
        Sandbox box;
        box.writeFile("secret.txt", "secret");
        box.writeFile("pack/real.bsp", "map");
        box.writeFile("pack-two/near.bsp", "map");
        fs::create_directory_symlink("pack", box.path("pack link"));
        const QByteArray root = QByteArray::fromStdString(box.rootString());
        PathString map = box.path("pack/maps/cool.bsp");
        if (target.isEmpty())
            map = box.writeFile("pack/maps/cool.bsp", "map");
        else {
            box.makeDir("pack/maps");
            fs::create_symlink(target.replace("<box>", root).toStdString(), map);
        }
        if (searched == "pack link")
            map = box.path("pack link/maps/cool.bsp");

        const QString refused = refusedMapLink(map, searched.isEmpty() ? PathString() : box.path(searched.toStdString()) + "/");
        if (why.isEmpty()) {
            QCOMPARE(refused, QString());
            return;
        }
        QVERIFY2(refused.startsWith(QStringLiteral("The map \"%1\" ").arg(toDisplay(map))), qPrintable(refused));
        QVERIFY2(refused.contains(why.replace(QStringLiteral("<box>"), toDisplay(box.rootString()))), qPrintable(refused));
    }
};

QTEST_GUILESS_MAIN(TestMapLinks)
#include "tst_maplinks.moc"
