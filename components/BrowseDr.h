#pragma once
// The folder chooser: a modal dialog that shows folders only, rooted at the
// root of the file system (its side bar leads there and home), opening at
// the folder it is given (else the home folder), centred on the window that
// opens it.
//
// Tests and benchmarks never see the dialog: queued answers (setNextAnswer)
// are used first, one per Execute, then the chooser set with setChooser; only
// when neither is set does the real dialog open. resetTestHooks() clears both.

#include <QObject>
#include <QString>
#include <functional>

class QWidget;

class TBrowseDirectoryDlg : public QObject {
    Q_OBJECT
public:
    // Returns the chosen folder, or an empty text for "cancelled".
    using Chooser = std::function<QString(QWidget* parent)>;

    explicit TBrowseDirectoryDlg(QObject* owner = nullptr);

    // The dialog's window title.
    void setTitle(const QString& title) { title_ = title; }
    QString title() const { return title_; }
    // Where the next Execute opens; empty, or a folder that is gone: home.
    void setOpenAt(const QString& folder) { openAt_ = folder; }
    QString openAt() const { return openAt_; }

    // Runs the dialog modally. True with Directory() = the chosen folder as a
    // full absolute path (no trailing separator except for the root itself);
    // false with an empty Directory() when cancelled. Answers from the test
    // hooks are passed on as given, so callers still check what they receive.
    bool Execute(QWidget* parent = nullptr);
    QString Directory() const { return directory_; }

    // Test hooks (see above). An empty answer means "cancelled".
    static void setNextAnswer(const QString& path);
    static void setChooser(Chooser chooser);
    static void resetTestHooks();
    // Answers queued by setNextAnswer and not used yet.
    static int pendingAnswers();

private:
    QString runDialog(QWidget* parent) const;

    QString title_;
    QString openAt_;
    QString directory_;
};
