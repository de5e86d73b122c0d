#include "components/BrowseDr.h"
#include "components/CentreOnScreen.h"
#include "platform/FolderDialogStart.h"

#include <QDir>
#include <QFileInfo>
#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QUrl>
#include <deque>
#include <utility>

namespace {

std::deque<QString>& queuedAnswers()
{
    static std::deque<QString> answers;
    return answers;
}

TBrowseDirectoryDlg::Chooser& chooserHook()
{
    static TBrowseDirectoryDlg::Chooser chooser;
    return chooser;
}

} // namespace

TBrowseDirectoryDlg::TBrowseDirectoryDlg(QObject* owner)
    : QObject(owner),
      title_(tr("Browse for Folder"))
{
    setObjectName(QStringLiteral("BrowseDirectoryDlg"));
}

bool TBrowseDirectoryDlg::Execute(QWidget* parent)
{
    QString answer;
    if (!queuedAnswers().empty()) {
        answer = queuedAnswers().front();
        queuedAnswers().pop_front();
    } else if (chooserHook()) {
        answer = chooserHook()(parent);
    } else {
        answer = runDialog(parent);
    }
    directory_ = answer;
    return !directory_.isEmpty();
}

QString TBrowseDirectoryDlg::runDialog(QWidget* parent) const
{
    const bool chosenBefore = !openAt_.isEmpty() && QDir(openAt_).exists();
    QFileDialog dialog(parent, title_, chosenBefore ? openAt_ : QDir::homePath());
    if (!chosenBefore)
        dialog.setDirectory(folderDialogStart());
    dialog.setObjectName(QStringLiteral("FolderDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // The computer's drives (the root alone on Linux), then home.
    QList<QUrl> places;
    for (const QFileInfo& drive : QDir::drives())
        places << QUrl::fromLocalFile(drive.absolutePath());
    places << QUrl::fromLocalFile(QDir::homePath());
    dialog.setSidebarUrls(places);
    dialog.setWindowModality(Qt::ApplicationModal);
    // Placed before it is shown (see CentreOnScreen.h); its size is its own
    // default once polished.
    // Large enough that the side bar's places and the folder list show
    // whole, as far as the screen allows.
    dialog.ensurePolished();
    if (!dialog.testAttribute(Qt::WA_Resized)) {
        QSize size = dialog.sizeHint().expandedTo(QSize(720, 460));
        if (const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen())
            size = size.boundedTo(screen->availableGeometry().size() - QSize(48, 48));
        dialog.resize(size);
    }
    centreOnParent(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty())
        return {};
    // Clean, absolute and in native separators; the root keeps its
    // separator, other folders have none at the end.
    return QDir::toNativeSeparators(QDir::cleanPath(QDir(chosen.front()).absolutePath()));
}

void TBrowseDirectoryDlg::setNextAnswer(const QString& path) { queuedAnswers().push_back(path); }

void TBrowseDirectoryDlg::setChooser(Chooser chooser) { chooserHook() = std::move(chooser); }

void TBrowseDirectoryDlg::resetTestHooks()
{
    queuedAnswers().clear();
    chooserHook() = nullptr;
}

int TBrowseDirectoryDlg::pendingAnswers() { return static_cast<int>(queuedAnswers().size()); }
