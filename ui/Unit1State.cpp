// The main window's choices remembered between sessions: what is restored
// at start, and when it is written.
#include "ui/Unit1.h"

#include "core/Modes.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <cstdio>

// Called once the settings file is read. The settings file is the user's
// own word: where it names a target or says Companions=, that holds at every
// start, and the menu's toggle is for the session (as it always was); where
// it says nothing, the toggle as the user left it is restored. The mode and
// the output folders are the user's last choices; the settings file's
// suggestions stay in the box's list beside the remembered folder.
void TForm1::restoreWindowState(const ArchiveSettings& settings)
{
    windowState_ = WindowState::load(windowStateFile_);
    if (!settings.targetGiven && windowState_.target()) {
        settings_.env.target = *windowState_.target();
        showTarget();
    }
    if (!settings.companionsGiven && windowState_.companions()) {
        settings_.env.companions = *windowState_.companions();
        mCompanions->setChecked(settings_.env.companions);
    }
    // Typing or picking a folder is remembered for the mode it is typed in;
    // it is written with the next change of mode or toggle, a conversion or
    // the close. Only the user's own edits and picks count: the window's
    // refills and restores set the text too, and must not overwrite it.
    const auto remember = [this](const QString& text) { windowState_.setOutputFolder(cbmode->currentText(), text); };
    connect(cbod->lineEdit(), &QLineEdit::textEdited, this, remember);
    connect(cbod, &QComboBox::textActivated, this, remember);
    const int mode = cbmode->findText(windowState_.mode());
    if (mode >= 0 && findMode(windowState_.mode())) {
        cbmode->setCurrentIndex(mode);
        cbmodeClick();
    }
}

void TForm1::rememberChoices()
{
    QString problem;
    // Said once: the window works on without it, and the same reason
    // would come with every change.
    if (!windowState_.save(&problem) && !stateProblemSaid_) {
        stateProblemSaid_ = true;
        std::fprintf(stderr, "trelvik: %s\n", qPrintable(problem));
    }
}
