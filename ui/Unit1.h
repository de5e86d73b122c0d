#pragma once
// The main window: a skinned, borderless, shaped window holding the two entry
// lists (found and selected), the mode and output-folder boxes and the image
// buttons. Every user action is one handler here, named after its control and
// event. Long work runs on worker threads in the core: a handler starts a
// search (SearchWorker) or a conversion (ConversionWorker) and returns; what
// they report comes back as queued signals, and the window only shows it (the
// lists, the prompt window, the message box, the buttons' states). No handler
// runs the event loop itself.
//
// Which controls take input, by what the window is doing (applyActivity sets
// them all by this table, whenever what it does or the mode changes):
//
//   control           idle           search                 batch
//   cbmode, cbod      yes            no                     no
//   br, bl            yes            yes, on what is found  no
//   bs                yes            yes: stops it          no
//   bgo               yes            no                     yes: stops it
//   badd              in MOD modes   in MOD modes           no
//   files dropped     yes            yes                    no (the selected list is the queue)
//   window commands   yes            yes                    yes (closing stops either)
//
// Esc stops whichever runs.

#include "core/DestinationSuggestions.h"
#include "core/EntrySearch.h"
#include "packaging/Conversion.h"
#include "core/WindowState.h"
#include "packaging/JobOutcome.h"
#include "packaging/PackEnvironment.h"
#include "platform/AppPaths.h"
#include "platform/NativePath.h"

#include <QElapsedTimer>
#include <QKeySequence>
#include <QStringList>
#include <QWidget>
#include <map>
#include <memory>

class EntryListModel;
class ToolTipCache;
class QAction;
class QComboBox;
class QMenu;
class QShortcut;
class QTimer;
class TBrowseDirectoryDlg;
class TCoolButton;
class TCoolForm;
class TEntryListBox;
class TForm2;
class THotSpot;
class TLabelEffect;
class TTreeScanner;
class WindowSlot;
struct ModeInfo;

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
    QMenu* PopupMenu1;          // "mInimIzE", "cLoSe", the archive targets, companions
    QAction* mTarget;           // the Windows target's item; each target has one (targetItem)
    QAction* mCompanions;       // checked: map archives hold companions and assets
    TBrowseDirectoryDlg* dopen; // folder chooser
    TForm2* Form2;              // prompt window
    std::unique_ptr<TTreeScanner> TreeScanner1;

    EntryListModel& foundList() { return *found_; }
    EntryListModel& selectedList() { return *selected_; }
    const DestinationSuggestions& suggestions() const { return suggestions_; }
    // What the archive jobs run with; tests point it at fake archivers.
    PackEnvironment& packEnvironment() { return settings_.env; }

    // Enables (true) or disables (false) the busy set, cbmode, cbod, br, bl,
    // bs and bgo, together. The window itself goes through applyActivity.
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
    // The emblem's menu item of target: checked while it is in use.
    QAction* targetItem(ArchiveTarget target) const;

    // How many archive jobs a batch runs at once (0: one per core).
    void setBatchJobs(int jobs) { settings_.jobs = jobs; }
    // From the convert button's press until the window has shown how the
    // batch ended.
    bool batchRunning() const { return batchRunning_; }
    // Stops a running batch: its archivers at once, no further item starts.
    void requestStop();

    // Handlers.
    void cbmodeClick();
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
    // Maps or MOD folders named on the command line (trelvik --window
    // PATH...), relative ones taken from the current folder: the mode
    // becomes that of the first of them that is one, and those of that mode
    // join the found list as dropped ones do; the rest are named in a message.
    void openPaths(const QStringList& paths);
    void Image1Click();
    void Image2Click();
    void Image3DblClick();
    void mInimIzE2Click();
    void mInImIzE1Click();
    void chooseTarget(ArchiveTarget target); // the archive target for this session
    void mCompanionsClick(); // turns companions and assets on or off for this session

    // Start a search of the mode below TreeScanner1's initial folder and
    // return; searchRunning() until the window has shown its end.
    void StartMapSearch();
    void StartQ1ModSearch();
    void StartQ2ModSearch();
    // The scanner's events. They run on the search's worker thread and only
    // hand over to it; they never touch a widget.
    void TreeScanner1FileFound(TTreeScanner* sender);
    void TreeScanner1SearchDone(TTreeScanner* sender);

    // Start a batch of the selected list, each entry by its own kind's job,
    // and return;
    // batchRunning() until the window has shown its end.
    void ConvertMaps();
    void ConvertQ1Mods();
    void ConvertQ2Mods();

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
    // Parts of buildControls: the two entry lists with their tooltips, the
    // window's menu with its commands.
    void buildLists();
    void buildMenu();
    void describeControls();
    void bindKeys();
    void makeScanner();
    void FormClose();
    void refillOutputFolders(const QString& mode);
    // What the window is doing; sets every control's state by the table at
    // the top of this file.
    enum class Activity { idle, searching, converting };
    void applyActivity(Activity activity);
    void runSearch(const ModeInfo& mode);
    // From the search's worker, queued.
    void searchFound(std::vector<Entry> entries);
    void searchProgressed(int folders, int matches, const PathString& folder);
    void searchFinished(const SearchOutcome& outcome);
    // Shows the prompt, runs the folder chooser opening at lastChosen (else
    // home); the chosen folder or empty. A chosen folder becomes lastChosen.
    QString promptForFolder(const QString& prompt, QString& lastChosen);
    // The path test; shows the message and returns false when it fails.
    bool acceptChosenFolder(const QString& folder);
    // Whether a folder of entry's kind at entry's real place is in either list.
    bool isListed(const Entry& entry);
    // Whether folder holds one of the files that mark mode's folders.
    static bool holdsMarkFile(const PathString& folder, const ModeInfo& mode);
    void addDropped(const QStringList& paths, EntryListModel& list, TEntryListBox* box);
    void moveSelected(TEntryListBox* from, EntryListModel& source, EntryListModel& target);
    void runConversion();
    // From the conversion's worker, queued.
    void batchProgressed(const QString& text);
    void batchItemProgressed(int index, quint64 done, quint64 total);
    void batchItemChecking(int index);
    void batchItemFinished(int index, const JobOutcome& outcome);
    void batchFinished();
    // The prompt window during a batch: what is being packed, how far each
    // item under way has come (or that it is being checked), and how long
    // the batch has run.
    void showBatchProgress();
    // After a batch that packed everything: how many, where, and a button
    // that opens the folder.
    void reportPacked(const BatchResult& result);
    // After a search: how many it found, in the prompt window for a while.
    void showSearchCount(const ModeInfo& mode);
    // After the window was closed: nobody could answer a message box, and
    // the program is about to end. What was left is still said.
    void reportAfterClose(const BatchResult& result);

    std::unique_ptr<WindowSlot> windowSlot_;
    PathString programFolder_;
    DestinationSuggestions suggestions_;
    EntryListModel* found_;
    EntryListModel* selected_;
    ToolTipCache* toolTips_ = nullptr; // the lists' tooltips, made off this thread
    ConversionSettings settings_; // read once from the settings file; the menu changes it
    SearchWorker* search_;
    ConversionWorker* conversion_;
    QShortcut* stopShortcut_ = nullptr;
    bool stopping_ = false;
    bool searching_ = false;
    // How the running search is going, for the prompt window.
    void showSearchProgress(int folders, int matches, const PathString& folder);
    int foldersSeen_ = 0;
    int matchesSeen_ = 0;
    PathString folderBeingRead_;
    // While the folder chooser is open its prompt stays in the prompt
    // window, and a search's end waits until the chooser is closed.
    bool choosingFolder_ = false;
    // The folders last chosen to search and to add, for this session.
    QString lastSearchFolder_;
    QString lastAddFolder_;
    std::function<void()> searchEndWaiting_;
    bool closing_ = false;
    bool batchRunning_ = false;
    int removedByBatch_ = 0;  // delivered entries the running batch took off the selected list
    QString batchText_;              // the batch's last progress text
    QStringList batchNames_;         // the running batch's items, by index
    std::map<int, QString> itemShown_; // items under way: "42 %" or "checking"
    PathString batchFolder_;         // where the running batch delivers
    QElapsedTimer batchClock_;
    QTimer* batchTicker_ = nullptr;  // the elapsed time, once a second
    QTimer* promptHider_ = nullptr;  // hides a search's count after a while
    QString settingsProblem_; // why the settings file is not used; shown once
    bool shownOnce_ = false;
    // The choices remembered between sessions (Unit1State.cpp).
    void restoreWindowState(const ArchiveSettings& settings);
    void rememberChoices();
    PathString windowStateFile_;
    WindowState windowState_;
    bool stateProblemSaid_ = false;
};
