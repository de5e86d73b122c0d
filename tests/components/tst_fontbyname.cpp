// Fonts by family name, with stand-ins when the family is missing.

#include "components/FontByName.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTest>

class TestFontByName : public QObject {
    Q_OBJECT

private slots:
    // Each row gives a family, the families treated as installed, and the family fontFamilyFor
    // must return.
    void familyFor_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("expected");
        const QString comic = QStringLiteral("Comic Sans MS"), neue = QStringLiteral("Comic Neue");
        const QString ms = QStringLiteral("MS Sans Serif"), dejavu = QStringLiteral("DejaVu Sans"),
                      liberation = QStringLiteral("Liberation Sans");
        QTest::newRow("comic present") << comic << QStringList{neue, comic} << comic;
        QTest::newRow("comic absent") << comic << QStringList{dejavu, neue} << neue;
        // Matching ignores case, and the result is spelled as in the installed list, not as it was
        // asked for.
        QTest::newRow("comic, names in other case")
            << QStringLiteral("comic sans ms") << QStringList{QStringLiteral("COMIC NEUE")}
            << QStringLiteral("COMIC NEUE");
        QTest::newRow("comic, no stand-in") << comic << QStringList{dejavu} << comic;
        QTest::newRow("ms sans present") << ms << QStringList{dejavu, ms} << ms;
        QTest::newRow("ms sans absent, both stand-ins") << ms << QStringList{liberation, dejavu} << dejavu;
        QTest::newRow("ms sans absent, second stand-in") << ms << QStringList{liberation, neue} << liberation;
        QTest::newRow("ms sans, no stand-in") << ms << QStringList{neue} << ms;
        QTest::newRow("other family absent")
            << QStringLiteral("Tahoma") << QStringList{dejavu} << QStringLiteral("Tahoma");
    }

    void familyFor()
    {
        QFETCH(QString, family);
        QFETCH(QStringList, available);
        QFETCH(QString, expected);
        QCOMPARE(fontFamilyFor(family, available), expected);
    }

    // On this system: the stand-in is what the font matcher really uses.
    void realFont_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("standIn");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<bool>("bold");
        QTest::newRow("Comic Sans MS, 13 bold")
            << QStringLiteral("Comic Sans MS") << QStringLiteral("Comic Neue") << 13 << true;
        QTest::newRow("Comic Sans MS, 15 bold")
            << QStringLiteral("Comic Sans MS") << QStringLiteral("Comic Neue") << 15 << true;
        QTest::newRow("MS Sans Serif, 11")
            << QStringLiteral("MS Sans Serif") << QStringLiteral("DejaVu Sans") << 11 << false;
    }

    void realFont()
    {
        QFETCH(QString, family);
        QFETCH(QString, standIn);
        QFETCH(int, pixelSize);
        QFETCH(bool, bold);
        const QStringList families = QFontDatabase::families();
        if (families.contains(family, Qt::CaseInsensitive))
            QSKIP("the family itself is installed");
        if (!families.contains(standIn, Qt::CaseInsensitive))
            QSKIP("the stand-in is not installed");
        const QFont font = fontByName(family, pixelSize, bold);
        QCOMPARE(font.family(), standIn);
        QCOMPARE(font.pixelSize(), pixelSize);
        QCOMPARE(font.bold(), bold);
        // QFontInfo reports the font the matcher actually resolved, so this checks more than the
        // family name stored in the QFont.
        const QFontInfo info(font);
        QCOMPARE(info.family(), standIn);
        QCOMPARE(info.pixelSize(), pixelSize);
    }
};

QTEST_MAIN(TestFontByName)
#include "tst_fontbyname.moc"
