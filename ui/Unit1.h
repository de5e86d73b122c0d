#pragma once
// The main window: a skinned, borderless, shaped window holding the two entry
// lists (found and selected), the mode and output-folder boxes and the image
// buttons. Every user action is one handler here, named after its control and
// event. Long work (search, conversion) runs inside the handlers and keeps the
// window alive by processing pending events itself; the busy set keeps a
// second one from starting.

#include "core/DestinationSuggestions.h"
#include "core/WindowState.h"
#include "packaging/JobOutcome.h"
#include "packaging/PackEnvironment.h"
#include "platform/AppPaths.h"
#include "platform/NativePath.h"
#include "platform/PathRules.h"

#include <QElapsedTimer>
#include <QKeySequence>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <memory>

class EntryListModel;
class QAction;
class QComboBox;
class QMenu;
class QShortcut;
class TBrowseDirectoryDlg;
class TCoolButton;
class TCoolForm;
class TEntryListBox;
class TForm2;
class THotSpot;
class TLabelEffect;
class TTreeScanner;
class WindowSlot;
struct BatchItem;
struct BatchResult;
struct Entry;

inline const QString kApplicationTitle = QStringLiteral("Trelvik");

// The keys of the window's commands; the tooltips name them.
inline const QKeySequence kSearchKey{Qt::CTRL | Qt::Key_F};
inline const QKeySequence kAddKey{Qt::CTRL | Qt::Key_D};
inline const QKeySequence kMoveRightKey{Qt::ALT | Qt::Key_Right};
inline const QKeySequence kMoveLeftKey{Qt::ALT | Qt::Key_Left};
inline const QKeySequence kConvertKey{Qt::CTRL | Qt::Key_Return};
inline const QKeySequence kStopKey{Qt::Key_Escape};
inline const QKeySequence kMenuKey{Qt::SHIFT | Qt::Key_F10};

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // programFolder: where the settings file is looked for; empty for the
    // folder of the running program. stateFile: where the window remembers
    // its choices between sessions (see WindowState.h); empty for nowhere.
    explicit TForm1(QWidget* parent = nullptr, const PathString& programFolder = {},
                    const PathString& stateFile = windowStateFile());
    ~TForm1() override;

    // Controls, bottom of the stacking order first.
    TCoolForm* CoolForm1;       // the skin: picture, shape, dragging
    THotSpot* Image1;           // close
    THotSpot* Image2;           // minimise
    THotSpot* Image3;           // menu (right click), close (double click)
    TLabelEffect* LabelEffect1; // "found:"
    TCoolButton* br;            // move found -> selected
    TLabelEffect* LabelEffect2; // "selected:"
    TCoolButton* bs;            // search
    TCoolButton* bgo;           // convert
    TCoolButton* bl;            // move selected -> found
    TLabelEffect* LabelEffect3; // version
    TCoolButton* badd;          // add a MOD folder by hand
    TEntryListBox* lbf;         // found list
    TEntryListBox* lbs;         // selected list
    QComboBox* cbmode;          // mode box
    QComboBox* cbod;            // output-folder box
    QMenu* PopupMenu1;          // "mInimIzE", "cLoSe", the archive target, companions
    QAction* mTarget;           // checked: Windows archives; unchecked: Linux
    QAction* mCompanions;       // checked: map archives hold companions and assets
    TBrowseDirectoryDlg* dopen; // folder chooser
    TForm2* Form2;              // prompt window
    std::unique_ptr<TTreeScanner> TreeScanner1;

    EntryListModel& foundList() { return *found_; }
    EntryListModel& selectedList() { return *selected_; }
    const DestinationSuggestions& suggestions() const { return suggestions_; }
    // What the archive jobs run with; tests point it at fake archivers.
    PackEnvironment& packEnvironment() { return packEnv_; }

    void SetBusy(bool enabled);
    // While a batch runs the convert button is a stop button: its glyph,
    // tooltip and accessible name say so, and Esc clicks it. Off again, it
    // is the convert button with its own key. What a click does is the
    // caller's.
    void showConvertAsStop(bool stopping);
    bool isConvertShownAsStop() const { return stopping_; }
    // While a search runs the search button is its stop button, the same way.
    void showSearchAsStop(bool stopping);
    bool searchRunning() const { return searching_; }
    void LoadSettings();
    void showTarget();

    // How many archive jobs a batch runs at once (0: one per core).
    void setBatchJobs(int jobs) { batchJobs_ = jobs; }
    bool batchRunning() const { return batchRunning_; }
    // Stops a running batch: its archivers at once, no further item starts.
    void requestStop() { stop_ = true; }

    // Handlers.
    void cbmodeClick();
    void cbmodeChange();
    void bsClick();
    void baddClick();
    void brClick();
    void blClick();
    void bgoClick();
    // Entries dragged from `source` were dropped: the marked entries of the
    // other list come across; a drop on the list it came from does nothing.
    void lbsDragDrop(QObject* source);
    void lbfDragDrop(QObject* source);
    // Files or folders from another program were dropped on a list: those
    // that fit the mode (a map file, a MOD folder) join that list.
    void lbsDropFiles(const QStringList& paths);
    void lbfDropFiles(const QStringList& paths);
    // Whether a dropped path fits the current mode.
    bool dropFits(const QString& path) const;
    void Image1Click();
    void Image2Click();
    void Image3DblClick();
    void mInimIzE2Click();
    void mInImIzE1Click();
    void mTargetClick(); // switches the archive target for this session
    void mCompanionsClick(); // turns companions and assets on or off for this session

    void StartMapSearch();
    void StartQ1ModSearch();
    void StartQ2ModSearch();
    void TreeScanner1FileFound(TTreeScanner* sender);
    void TreeScanner1SearchDone(TTreeScanner* sender);
    // A MOD folder (no trailing separator) split into its name and its parent
    // folder with trailing separator.
    static paths::ModSplit<PathString> SplitModPath(const PathString& folderPath);

    void ConvertMaps();
    void ConvertQ1Mods();
    void ConvertQ2Mods();

    // Lets pending UI events run (and shows the entries found so far); the
    // scanner calls it before each folder.
    void processPendingEvents();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The first time: says why the settings file is not used, if it is not.
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;

private:
    void buildControls();
    // Shows the prompt window beside this one.
    void showPrompt();
    // Accessible names, descriptions, tooltips and the Tab order.
    void describeControls();
    void bindKeys();
    void makeScanner();
    void FormClose();
    void refillOutputFolders(const QString& mode);
    void runSearch(const QString& mask);
    // Shows the prompt, runs the folder chooser; the chosen folder or empty.
    QString promptForFolder(const QString& prompt);
    // The path test; shows the message and returns false when it fails.
    bool acceptChosenFolder(const QString& folder);
    void addModEntry(const PathString& modFolder);
    void addDropped(const QStringList& paths, EntryListModel& list, TEntryListBox* box);
    void moveSelected(TEntryListBox* from, EntryListModel& source, EntryListModel& target);
    void flushFoundList(bool force);
    using MakeItem = BatchItem (*)(const Entry& entry, const PathString& outputFolder);
    void runBatch(MakeItem makeItem);
    // The message after a batch stopped on purpose: the counts, then the
    // names (failures with their reasons) for the scrolling list.
    static QString stopSummary(const BatchResult& result);
    static QString stopDetails(const BatchResult& result);

    std::unique_ptr<WindowSlot> windowSlot_;
    PathString programFolder_;
    DestinationSuggestions suggestions_;
    EntryListModel* found_;
    EntryListModel* selected_;
    PackEnvironment packEnv_;
    QElapsedTimer sinceFlush_;
    QElapsedTimer sincePass_;
    QShortcut* stopShortcut_ = nullptr;
    bool stopping_ = false;
    bool searching_ = false;
    bool searchStop_ = false; // the user asked the running search to stop
    // How the running search is going, for the prompt window.
    int foldersSeen_ = 0;
    int matchesSeen_ = 0;
    PathString folderBeingRead_;
    QElapsedTimer sinceProgress_;
    void showSearchProgress();
    bool closing_ = false;
    bool batchRunning_ = false;
    int batchJobs_ = 0;
    std::atomic<bool> stop_{false};
    PathString lastModFolder_; // the MOD folder the running search added last
    QStringList unreadableFolders_; // the first of them, for the search's closing message
    QString settingsProblem_;       // why the settings file is not used; shown once
    bool shownOnce_ = false;
    // The choices remembered between sessions (Unit1State.cpp).
    void restoreWindowState(const ArchiveSettings& settings);
    void rememberChoices();
    PathString windowStateFile_;
    WindowState windowState_;
    bool stateProblemSaid_ = false;
};
