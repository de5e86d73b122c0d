// What the window remembers from one session to the next: the mode, the
// output folder of each mode and the menu's toggles, in a state file of its
// own; where the settings file names a target or companions, that wins.
#include "MainWindowFixture.h"
#include "components/CoolButton.h"
#include "core/Modes.h"

#include <QAction>
#include <QLineEdit>

namespace {

QAction* action(TForm1& form, const char* name) { return form.findChild<QAction*>(QLatin1String(name)); }

// Ends the window's session as the user does and starts the next one,
// with the same settings file and state file.
void restart(MainWindowFixture& f)
{
    f.form->close();
    f.form = std::make_unique<TForm1>(nullptr, f.box.rootString() + "/");
}

void typeFolder(TForm1& form, const QString& folder)
{
    form.cbod->lineEdit()->selectAll();
    QTest::keyClicks(form.cbod->lineEdit(), folder);
}

} // namespace

class TestRememberedChoices : public QObject {
    Q_OBJECT
private slots:
    void modeFoldersAndToggles()
    {
        MainWindowFixture f("[Quake 1]\nMaps=/suggested/q1\n[Quake 2]\nPatch=/suggested/q2mods\n");
        f.pickMode(kModeQ2Mods);
        typeFolder(*f.form, QStringLiteral("/typed/q2"));
        f.pickMode(kModeMaps);
        QCOMPARE(f.form->cbod->currentText(), QString()); // nothing used in Maps yet
        typeFolder(*f.form, QString::fromUtf8("/typed/\u00e6 maps"));
        action(*f.form, "mTargetLinux")->trigger(); // Windows -> Linux
        action(*f.form, "mCompanions")->trigger(); // on -> off
        restart(f);

        TForm1& form = *f.form;
        QCOMPARE(form.cbmode->currentText(), kModeMaps);
        QCOMPARE(form.cbod->currentText(), QString::fromUtf8("/typed/\u00e6 maps"));
        QCOMPARE(f.outputItems(), (QStringList{"/suggested/q1"})); // the suggestions stay offered
        QVERIFY(!form.badd->isEnabled());
        QCOMPARE(form.packEnvironment().target, ArchiveTarget::Linux);
        QVERIFY(!action(form, "mTarget")->isChecked());
        QVERIFY(!form.packEnvironment().companions);
        QVERIFY(!action(form, "mCompanions")->isChecked());
        f.pickMode(kModeQ2Mods);
        QCOMPARE(form.cbod->currentText(), QStringLiteral("/typed/q2"));
        QVERIFY(form.badd->isEnabled());
        QVERIFY(f.messages.empty());
    }

    // The settings file's own word holds at every start; the toggles are
    // remembered for when it says nothing.
    void settingsFileWins_data()
    {
        QTest::addColumn<QByteArray>("settings");
        QTest::addColumn<bool>("linux");
        QTest::addColumn<bool>("companions");
        QTest::newRow("file says nothing: as left") << QByteArray("[Archive]\nJobs=1\n") << true << false;
        QTest::newRow("file names both: as it says")
            << QByteArray("[Archive]\nTarget=Windows\nCompanions=Yes\n") << false << true;
        QTest::newRow("file names the target only") << QByteArray("[Archive]\nTarget=windows\n") << false << false;
    }
    void settingsFileWins()
    {
        QFETCH(QByteArray, settings);
        QFETCH(bool, linux);
        QFETCH(bool, companions);
        MainWindowFixture f(settings);
        // The user turns both toggles (whatever the file said) to Linux and off.
        if (f.form->packEnvironment().target == ArchiveTarget::Windows)
            action(*f.form, "mTargetLinux")->trigger();
        if (f.form->packEnvironment().companions)
            action(*f.form, "mCompanions")->trigger();
        restart(f);
        QCOMPARE(f.form->packEnvironment().target == ArchiveTarget::Linux, linux);
        QCOMPARE(action(*f.form, "mTarget")->isChecked(), !linux);
        QCOMPARE(f.form->packEnvironment().companions, companions);
        QCOMPARE(action(*f.form, "mCompanions")->isChecked(), companions);
    }

    // The state file is the window's; the settings file is never written.
    void settingsFileUntouched()
    {
        const QByteArray settings = "[Quake 1]\nMaps=/suggested\n";
        MainWindowFixture f(settings);
        f.pickMode(kModeMaps);
        typeFolder(*f.form, QStringLiteral("/typed"));
        action(*f.form, "mTargetLinux")->trigger();
        restart(f);
        QCOMPARE(readWholeFile(f.box.path("Omvard.ini")), settings);
        QVERIFY(QFileInfo::exists(toDisplay(f.box.path("state/trelvik/state.ini"))));
    }

    // A search refills the output box and empties it: the folder the user
    // typed stays remembered, and is the first the box offers.
    //   maps/dm1.bsp
    void searchKeepsTheTypedFolder()
    {
        MainWindowFixture f("[Quake 1]\nMaps=/suggested/q1\n");
        f.box.writeFile("maps/dm1.bsp");
        f.pickMode(kModeMaps);
        typeFolder(*f.form, QStringLiteral("/typed/maps"));
        f.form->cbod->setEditText(QStringLiteral("/set/by/code")); // not the user's: not remembered
        TBrowseDirectoryDlg::setNextAnswer(f.at());
        f.form->bsClick();
        f.waitForSearch();
        QCOMPARE(f.form->foundList().count(), 1);
        QCOMPARE(f.form->cbod->currentText(), QString());
        QCOMPARE(f.outputItems(), (QStringList{"/typed/maps", "/suggested/q1"}));
        // Picking it from the list is the user's choice too.
        f.form->cbod->setCurrentIndex(1);
        emit f.form->cbod->textActivated(f.form->cbod->itemText(1));
        restart(f);
        QCOMPARE(f.form->cbod->currentText(), QStringLiteral("/suggested/q1"));
        QVERIFY(f.messages.empty());
    }

    // A state file that cannot be used leaves the window as it starts
    // without one.
    void brokenStateFile()
    {
        MainWindowFixture f;
        f.box.writeFile("state/trelvik/state.ini", QByteArray("[Window]\nMode=Maps\n\0\xff", 21));
        restart(f);
        QCOMPARE(f.form->cbmode->currentIndex(), -1);
        QCOMPARE(f.form->cbod->currentText(), QString());
        QCOMPARE(f.form->packEnvironment().target, ArchiveTarget::Windows);
        QVERIFY(f.messages.empty());
    }
};

QTEST_MAIN(TestRememberedChoices)
#include "tst_rememberedchoices.moc"
