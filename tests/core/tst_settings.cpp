// The settings file and its INI rules.
#include "Sandbox.h"
#include "TestPaths.h"
#include "core/DestinationSuggestions.h"
#include "core/IniFile.h"

#include <QtTest>
#include <filesystem>

class TestSettings : public QObject {
    Q_OBJECT
private slots:
    void suggestions_data()
    {
        QTest::addColumn<QByteArray>("content");
        // The order of the columns differs from the file, where Patch comes before Maps.
        QTest::addColumn<QStringList>("expected"); // Q1Maps, Q2Maps, Q1Patch, Q2Patch

        const QByteArray full = "[Quake 1]\r\nPatch=C:\\q1\\patch\r\nMaps=C:\\q1\\maps\r\nSkins=x\r\n"
                                "[Quake 2]\r\nPatch=/q2/patch\r\nMaps=/q2/maps\r\n";
        // The unknown key Skins is ignored, and both "\r\n" and plain "\n" line ends are read.
        QTest::newRow("all four") << full << QStringList{"C:\\q1\\maps", "/q2/maps", "C:\\q1\\patch", "/q2/patch"};
        QTest::newRow("only quake 2 maps") << QByteArray("[Quake 2]\nMaps=D:\\Games\\Quake2\\baseq2\\maps\n")
                                           << QStringList{"", "D:\\Games\\Quake2\\baseq2\\maps", "", ""};
        // Section and key names match in any letter case; the second section has no Patch, so its
        // entry is empty.
        QTest::newRow("other letter case")
            << QByteArray("[quake 1]\npatch=/a\nMAPS=/b\n[QUAKE 2]\nmAps=/c\n") << QStringList{"/b", "/c", "/a", ""};
        // Spaces around sections, keys and values are trimmed, and the quotes around a value are
        // removed.
        QTest::newRow("spaces and quotes")
            << QByteArray("  [Quake 1]  \n  Maps  =   \"/with space\"  \n") << QStringList{"/with space", "", "", ""};
        // A value is not checked as a path: relative text comes back as written.
        QTest::newRow("value kept verbatim")
            << QByteArray("[Quake 1]\nMaps=relative/no/slash\n") << QStringList{"relative/no/slash", "", "", ""};
        // Lines starting with ';' are comments, and lines that are neither a section nor a key are
        // skipped.
        QTest::newRow("comment and junk lines")
            << QByteArray("; note\ngarbage\n[Quake 1]\n;Maps=/no\nMaps=/yes\n") << QStringList{"/yes", "", "", ""};
        // A repeated key does not replace the first value.
        QTest::newRow("first key wins") << QByteArray("[Quake 1]\nMaps=/one\nMaps=/two\n")
                                        << QStringList{"/one", "", "", ""};
        // A key before any section belongs to no section and is not found; the section after it is
        // empty.
        QTest::newRow("key before any section") << QByteArray("Maps=/none\n[Quake 1]\n") << QStringList{"", "", "", ""};
        // The byte order mark is skipped and the value is decoded as UTF-8.
        QTest::newRow("utf-8 with bom") << QByteArray("\xEF\xBB\xBF[Quake 1]\nMaps=/sp\xC3\xA6l\n")
                                        << QStringList{QString::fromUtf8("/sp\u00e6l"), "", "", ""};
        QTest::newRow("empty file") << QByteArray() << QStringList{"", "", "", ""};
        // The explicit length of 20 keeps the NUL and \x01: 18 bytes of text plus those two. Even
        // with a valid key in the text, nothing is suggested.
        QTest::newRow("binary file") << QByteArray("[Quake 1]\nMaps=/x\n\0\x01\x02", 20) << QStringList{"", "", "", ""};
        const QByteArray longValue(1500, 'a');
        // A 1500-letter value comes back cut to 1023 characters.
        QTest::newRow("long value cut") << QByteArray("[Quake 1]\nMaps=" + longValue + "\n")
                                        << QStringList{QString(1023, u'a'), "", "", ""};
    }
    void suggestions()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        Sandbox box;
        // As the window reads it: a file that cannot be used gives nothing.
        const std::optional<IniFile> ini = IniFile::load(box.writeFile("Omvard.ini", content));
        // When the file cannot be used, the defaults give four empty strings.
        const DestinationSuggestions s = ini ? readDestinationSuggestions(*ini) : DestinationSuggestions{};
        QCOMPARE((QStringList{s.Q1MapsDir, s.Q2MapsDir, s.Q1PatchDir, s.Q2PatchDir}), expected);
    }

    void noFile_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("problem"); // the end of it; empty: none
        QTest::newRow("missing") << "missing" << QString();
        QTest::newRow("folder of that name") << "folder" << "is not used: it is a folder, not a file.";
        // Windows folders hold no named pipes, and its links need a privilege.
        if (!kNamesTakeAnyByte)
            return;
        QTest::newRow("fifo of that name") << "fifo" << "is not used: it is a named pipe, socket or device, not a file.";
        QTest::newRow("dangling link of that name") << "dangling" << "is not used: it is a link that leads nowhere.";
    }
    // Nothing there is no problem; anything else but a file is named, and
    // never read.
    void noFile()
    {
        QFETCH(QString, kind);
        QFETCH(QString, problem);
        Sandbox box;
        const PathString file = box.path("Omvard.ini");
        if (kind == "folder") {
            // Making a subfolder inside it makes "Omvard.ini" a folder.
            box.makeDir("Omvard.ini/[Quake 1]");
        } else if (kind == "fifo") {
            // An empty path back from makeFifo fails the row before load is tried.
            QVERIFY(!box.makeFifo("Omvard.ini").empty()); // reading it would block forever
        } else if (kind == "dangling") {
            // The link points at gone.ini, which is never made.
            std::filesystem::create_symlink(box.path("gone.ini"), file);
        }
        QString said;
        // No value comes back in any row, even for a missing file; only the message tells the
        // cases apart.
        QVERIFY(!IniFile::load(file, &said).has_value());
        if (problem.isEmpty())
            QCOMPARE(said, QString());
        else
            QVERIFY2(said.startsWith(QStringLiteral("The settings file \"%1\" ").arg(toDisplay(file)))
                         && said.endsWith(problem),
                     qPrintable(said));
    }

    void surrogatePairNotSplit()
    {
        // 1022 letters then a character outside the basic plane: the cut at
        // 1023 characters must not leave half of it.
        QString value(1022, u'a');
        // The emoji takes two UTF-16 units, so it fills units 1023 and 1024, and a cut at 1023
        // units would fall between them.
        value += QString::fromUcs4(U"\U0001F600") + QStringLiteral("zz");
        // Reading from bytes needs no file on disk.
        const IniFile ini = IniFile::parse("[s]\nk=" + value.toUtf8());
        const QString got = ini.value("s", "k");
        // The whole pair is dropped, leaving 1022 letters, and the "zz" after it is gone as well.
        QCOMPARE(got, QString(1022, u'a'));
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
