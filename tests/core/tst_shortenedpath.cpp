// The one path shortener of the core's messages (UTF-16) and the stand-in's
// reasons (UTF-8 bytes): the same cut for both, between whole characters.
#include "platform/ShortenedPath.h"

#include <QtTest>

class TestShortenedPath : public QObject {
    Q_OBJECT
private slots:
    void shortened_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("limit");
        QTest::newRow("short stays") << QStringLiteral("/a/b.txt") << 100;
        // A path of exactly the limit is not cut.
        QTest::newRow("exactly the limit stays") << QString(100, u'a') << 100;
        QTest::newRow("one over") << QString(101, u'a') << 100;
        QTest::newRow("long ASCII") << QString(250, u'a') << 100;
        // Each letter is two UTF-8 bytes but one UTF-16 unit, so both forms are over 100: 240
        // bytes and 120 units.
        QTest::newRow("two-byte letters") << QString(120, u'\u00e6') << 100;
        // 80 letters are 240 bytes but only 80 units, so only the UTF-8 form is cut and the UTF-16
        // form stays whole.
        QTest::newRow("three-byte letters") << QString(80, u'\u20ac') << 100;
        // Each emoji is 4 bytes and 2 units: 280 bytes and 140 units, both over, with cuts that
        // must not split a character.
        QTest::newRow("surrogate pairs") << QString::fromUtf8("\xf0\x9f\x98\x80").repeated(70) << 100;
        QTest::newRow("mixed") << (QStringLiteral("/home/\u00e6/") + QString::fromUtf8("\xf0\x9f\x8e\xae").repeated(30)
                                   + QStringLiteral("/maps/") + QString(60, u'\u20ac') + QStringLiteral(".bsp"))
                               << 100;
        // The limit is smaller than the three-letter gap, so the size checks allow up to 3.
        QTest::newRow("limit below the gap") << QString(10, u'a') << 2;
    }
    void shortened()
    {
        QFETCH(QString, path);
        QFETCH(int, limit);
        const QByteArray utf8 = path.toUtf8();
        // The byte form is measured in bytes and the UTF-16 form in units, each with the same
        // limit.
        const QByteArray bytes = QByteArray::fromStdString(paths::shortenedPath(utf8.toStdString(), limit));
        const QString units = QString::fromStdU16String(paths::shortenedPath(path.toStdU16String(), limit));
        // Each form within the limit in its own units, a whole-character cut.
        QVERIFY(bytes.size() <= std::max(limit, 3));
        QVERIFY(units.size() <= std::max(limit, 3));
        // Decoding and encoding again must give the same bytes, which fails if the cut split a
        // multi-byte sequence.
        QCOMPARE(QString::fromUtf8(bytes).toUtf8(), bytes);
        QVERIFY(!QString::fromUtf8(bytes).contains(QChar::ReplacementCharacter));
        QVERIFY(units.isValidUtf16());
        // Each shown form is paired with the input's size in that form's units, which decides
        // whether it had to be cut.
        const std::pair<QString, qsizetype> forms[] = {{QString::fromUtf8(bytes), utf8.size()}, {units, path.size()}};
        for (const auto& [shown, size] : forms) {
            if (size <= limit) {
                QCOMPARE(shown, path);
                continue;
            }
            // The first "..." is the gap, and no row's path holds three dots of its own.
            const qsizetype gap = shown.indexOf(QStringLiteral("..."));
            QVERIFY(gap >= 0);
            // The text before the gap must start the path and the text after it must end the path.
            QVERIFY(path.startsWith(shown.left(gap)));
            QVERIFY(path.endsWith(shown.mid(gap + 3)));
        }
    }

    // For ASCII both forms cut at the same places: 48 units, "...", the last 49.
    void asciiCutIsTheSame()
    {
        const std::string path(250, 'x');
        // With the default limit a 250-letter path shrinks to 100: 48 letters, "...", then the
        // last 49.
        const std::string shown = paths::shortenedPath(path);
        QCOMPARE(shown.size(), std::size_t(100));
        QCOMPARE(shown.substr(48, 3), std::string("..."));
        const std::u16string wide(250, u'x');
        // The UTF-16 overload gives the same sizes and cut for ASCII.
        QCOMPARE(paths::shortenedPath(wide).size(), std::size_t(100));
        QCOMPARE(paths::shortenedPath(wide).substr(48, 3), std::u16string(u"..."));
    }
};

QTEST_GUILESS_MAIN(TestShortenedPath)
#include "tst_shortenedpath.moc"
