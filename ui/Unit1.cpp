#include "ui/Unit1.h"

#include "components/BrowseDr.h"
#include "components/CoolButton.h"
#include "components/CoolForm.h"
#include "components/FontByName.h"
#include "components/LblEffct.h"
#include "components/MessageDialog.h"
#include "core/EntryListModel.h"
#include "core/Modes.h"
#include "packaging/ArchiveJobs.h"
#include "platform/AppPaths.h"
#include "platform/PathRules.h"
#include "scanner/TreeScan.h"
#include "ui/DropDownBox.h"
#include "ui/EntryListBox.h"
#include "ui/HotSpot.h"
#include "ui/SkinRegion.h"
#include "ui/Unit2.h"
#include "ui/assets/SkinAssets.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>

namespace {

// Thrown from the event pass of a search when the window has been closed, so
// the search ends at once instead of going on out of sight.
struct SearchAbandoned {};

// How often the found list takes in the entries of a running search.
constexpr int kFlushIntervalMs = 30;
// How often a running search lets the window repaint and take input. Once per
// folder would cost more than the search itself on trees of small folders.
constexpr qint64 kEventPassIntervalNs = 8'000'000;

// Style sheets are set on the skinned controls themselves, not on the form,
// so that the dialogs the form opens keep the desktop's own look.
const char* const kDropDownStyle = R"(
QComboBox { background: black; color: #FFFFAC; border: 1px solid #6B6B48; padding-left: 3px; }
QComboBox:disabled { color: #8A8A5E; }
QComboBox::drop-down { border: none; width: 16px; }
QComboBox::down-arrow { image: none; }
QComboBox QAbstractItemView { background: black; color: #FFFFAC; selection-background-color: #FFFFAC;
                              selection-color: black; border: 1px solid #6B6B48; outline: 0; }
QComboBox QAbstractItemView::item { min-height: 19px; }
)";

const char* const kListStyle = R"(
QScrollBar:vertical { background: #141410; width: 10px; margin: 0; }
QScrollBar::handle:vertical { background: #6B6B48; min-height: 16px; border-radius: 3px; }
QScrollBar::handle:vertical:hover { background: #A8A870; }
QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }
QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }
)";

QComboBox* makeComboBox(QWidget* parent, const char* name, const QRect& place)
{
    auto* box = new TDropDownBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setStyleSheet(QLatin1String(kDropDownStyle));
    box->setFont(fontByName(QStringLiteral("Comic Sans MS"), 13, true));
    box->lineEdit()->setFont(box->font());
    return box;
}

TCoolButton* makeButton(QWidget* parent, const char* name, const QRect& place, const char* strip)
{
    auto* b = new TCoolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setGlyphStrip(QPixmap(QLatin1String(strip)));
    return b;
}

TLabelEffect* makeLabel(QWidget* parent, const char* name, const QString& text, const QRect& place, int pixels)
{
    auto* l = new TLabelEffect(text, parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setFont(fontByName(QStringLiteral("Comic Sans MS"), pixels, true));
    return l;
}

THotSpot* makeHotSpot(QWidget* parent, const char* name, const QRect& place)
{
    auto* h = new THotSpot(parent);
    h->setObjectName(QLatin1String(name));
    h->setGeometry(place);
    return h;
}

} // namespace

TForm1::TForm1(QWidget* parent, const PathString& programFolder)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      programFolder_(programFolder.empty() ? executableFolder() : programFolder),
      found_(new EntryListModel(this)),
      selected_(new EntryListModel(this))
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle);
    setFixedSize(424, 324);
    setFont(fontByName(QStringLiteral("MS Sans Serif"), 11));
    buildControls();

    makeScanner();
    packEnv_.processEvents = [] { QCoreApplication::processEvents(QEventLoop::AllEvents); };

    Form2 = new TForm2(this);
    Form2->hide();

    LoadSettings(); // FormCreate
}

TForm1::~TForm1() = default;

void TForm1::makeScanner()
{
    TreeScanner1 = std::make_unique<TTreeScanner>();
    TreeScanner1->setOnFileFound([this](TTreeScanner* s) { TreeScanner1FileFound(s); });
    TreeScanner1->setOnSearchDone([this](TTreeScanner* s) { TreeScanner1SearchDone(s); });
    TreeScanner1->setProcessPendingEvents([this] { processPendingEvents(); });
}

void TForm1::buildControls()
{
    CoolForm1 = new TCoolForm(this);
    CoolForm1->setObjectName(QStringLiteral("CoolForm1"));
    CoolForm1->setPicture(QPixmap(QLatin1String(skinassets::kSkin)));
    CoolForm1->setWindowRegion(mainWindowRegion());

    Image1 = makeHotSpot(this, "Image1", {384, 8, 25, 25});
    Image1->setToolTip(QStringLiteral("Close"));
    Image2 = makeHotSpot(this, "Image2", {352, 8, 25, 25});
    Image2->setToolTip(QStringLiteral("Minimise"));
    Image3 = makeHotSpot(this, "Image3", {16, 8, 25, 25});

    LabelEffect1 = makeLabel(this, "LabelEffect1", QStringLiteral("found:"), {16, 32, 161, 25}, 15);
    br = makeButton(this, "br", {192, 96, 41, 43}, skinassets::kRight);
    LabelEffect2 = makeLabel(this, "LabelEffect2", QStringLiteral("selected:"), {248, 32, 161, 25}, 15);
    bs = makeButton(this, "bs", {16, 272, 41, 41}, skinassets::kSearch);
    bs->setToolTip(QStringLiteral("Search 4 Files"));
    bgo = makeButton(this, "bgo", {368, 272, 41, 41}, skinassets::kConvert);
    bgo->setToolTip(QStringLiteral("Convert selected Files"));
    bl = makeButton(this, "bl", {192, 132, 41, 43}, skinassets::kLeft);
    LabelEffect3 = makeLabel(this, "LabelEffect3", QStringLiteral("Version 1.0"), {56, 301, 313, 17}, 11);
    badd = makeButton(this, "badd", {184, 216, 57, 41}, skinassets::kAdd);
    badd->setEnabled(false);

    lbf = new TEntryListBox(this);
    lbf->setObjectName(QStringLiteral("lbf"));
    lbf->setGeometry(16, 56, 161, 209);
    lbf->setEntries(found_);
    lbf->setStyleSheet(QLatin1String(kListStyle));
    lbs = new TEntryListBox(this);
    lbs->setObjectName(QStringLiteral("lbs"));
    lbs->setGeometry(248, 56, 161, 209);
    lbs->setEntries(selected_);
    lbs->setStyleSheet(QLatin1String(kListStyle));

    cbmode = makeComboBox(this, "cbmode", {56, 272, 113, 27});
    cbmode->addItems(modeNames());
    cbmode->setCurrentIndex(-1);
    cbmode->setEditText(kNoModeText);
    cbod = makeComboBox(this, "cbod", {176, 272, 193, 27});
    cbod->setEditText(kNoOutputFolderText);

    setTabOrder(lbf, lbs);
    setTabOrder(lbs, cbmode);
    setTabOrder(cbmode, cbod);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    QAction* minimise = PopupMenu1->addAction(QStringLiteral("mInimIzE"));
    minimise->setObjectName(QStringLiteral("mInimIzE2"));
    QAction* close = PopupMenu1->addAction(QStringLiteral("cLoSe"));
    close->setObjectName(QStringLiteral("mInImIzE1"));
    Image3->setPopupMenu(PopupMenu1);

    dopen = new TBrowseDirectoryDlg(this);
    dopen->setObjectName(QStringLiteral("dopen"));

    connect(Image1, &THotSpot::clicked, this, &TForm1::Image1Click);
    connect(Image2, &THotSpot::clicked, this, &TForm1::Image2Click);
    connect(Image3, &THotSpot::doubleClicked, this, &TForm1::Image3DblClick);
    connect(minimise, &QAction::triggered, this, &TForm1::mInimIzE2Click);
    connect(close, &QAction::triggered, this, &TForm1::mInImIzE1Click);
    connect(br, &TCoolButton::clicked, this, &TForm1::brClick);
    connect(bl, &TCoolButton::clicked, this, &TForm1::blClick);
    connect(bs, &TCoolButton::clicked, this, &TForm1::bsClick);
    connect(bgo, &TCoolButton::clicked, this, &TForm1::bgoClick);
    connect(badd, &TCoolButton::clicked, this, &TForm1::baddClick);
    connect(lbs, &TEntryListBox::dropped, this, &TForm1::lbsDragDrop);
    connect(lbf, &TEntryListBox::dropped, this, &TForm1::lbfDragDrop);
    connect(cbmode, &QComboBox::activated, this, &TForm1::cbmodeClick);
    connect(cbmode->lineEdit(), &QLineEdit::textEdited, this, &TForm1::cbmodeChange);
}

void TForm1::showEvent(QShowEvent* event)
{
    if (!centred_) {
        centred_ = true;
        if (QScreen* s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

// ---- settings and state -------------------------------------------------

void TForm1::LoadSettings() { suggestions_ = readDestinationSuggestions(settingsFile(programFolder_)); }

void TForm1::SetBusy(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(cbmode), static_cast<QWidget*>(cbod), static_cast<QWidget*>(br),
                       static_cast<QWidget*>(bl), static_cast<QWidget*>(bs), static_cast<QWidget*>(bgo)})
        w->setEnabled(enabled);
}

// ---- window commands ----------------------------------------------------

void TForm1::Image1Click() { close(); }
void TForm1::Image3DblClick() { close(); }
void TForm1::mInImIzE1Click() { close(); }
void TForm1::Image2Click() { showMinimized(); }
void TForm1::mInimIzE2Click() { showMinimized(); }

void TForm1::closeEvent(QCloseEvent* event)
{
    if (!closing_) {
        closing_ = true;
        Form2->hide();
        FormClose();
    }
    event->accept();
}

void TForm1::FormClose()
{
    removeStagingFolderIfEmpty(packEnv_.stagingFolder.empty() ? stagingFolder() : packEnv_.stagingFolder);
}

// ---- mode and search ----------------------------------------------------

void TForm1::refillOutputFolders(const QString& mode)
{
    cbod->clear();
    cbod->setEditText(kNoOutputFolderText);
    if (const ModeInfo* m = findMode(mode))
        cbod->addItems(m->outputFolderItems(suggestions_));
    // Adding items to an empty editable box makes the first one current;
    // the placeholder stays until the user picks or types.
    cbod->setCurrentIndex(-1);
    cbod->setEditText(kNoOutputFolderText);
}

void TForm1::cbmodeClick()
{
    const QString mode = cbmode->currentText();
    refillOutputFolders(mode);
    const ModeInfo* m = findMode(mode);
    badd->setEnabled(m && m->addEnabled);
}

void TForm1::cbmodeChange()
{
    // Free text never becomes the mode: only picking an item does.
    cbmode->setCurrentIndex(-1);
    cbmode->setEditText(kNoModeText);
}

QString TForm1::promptForFolder(const QString& prompt)
{
    Form2->setPrompt(prompt);
    Form2->show();
    Form2->raise();
    const bool chosen = dopen->Execute(this);
    Form2->hide();
    return chosen ? dopen->Directory() : QString();
}

bool TForm1::acceptChosenFolder(const QString& folder)
{
    if (paths::isAcceptedChosenFolder(fromDisplay(folder)))
        return true;
    showMessageBox(this, kApplicationTitle, QStringLiteral("Please choose a drive or directory!"));
    return false;
}

void TForm1::bsClick()
{
    const QString mode = cbmode->currentText();
    if (mode == kNoModeText)
        return;
    found_->clear();
    selected_->clear();
    const ModeInfo* m = findMode(mode);
    const QString folder = promptForFolder(m ? m->searchPrompt : QString());
    if (!acceptChosenFolder(folder))
        return;
    TreeScanner1->setInitialDirectory(fromDisplay(folder));
    if (mode == kModeMaps)
        StartMapSearch();
    else if (mode == kModeQ1Mods)
        StartQ1ModSearch();
    else if (mode == kModeQ2Mods)
        StartQ2ModSearch();
}

void TForm1::StartMapSearch() { runSearch(findMode(kModeMaps)->scannerMask); }
void TForm1::StartQ1ModSearch() { runSearch(findMode(kModeQ1Mods)->scannerMask); }
void TForm1::StartQ2ModSearch() { runSearch(findMode(kModeQ2Mods)->scannerMask); }

void TForm1::runSearch(const QString& mask)
{
    refillOutputFolders(cbmode->currentText());
    TreeScanner1->setFileMask(mask);
    SetBusy(false);
    selected_->clear();
    sinceFlush_.start();
    sincePass_.invalidate(); // the first folder lets events through at once
    try {
        TreeScanner1->StartSearch();
    } catch (const SearchAbandoned&) {
        // The window was closed: the program is ending.
    } catch (const std::exception& e) {
        // Out of memory or the like. A scanner left mid-search ignores mask
        // changes, so the next search gets a fresh one; what was found so far
        // stays listed, and the user is told the list is incomplete.
        const PathString start = TreeScanner1->InitialDirectory();
        makeScanner();
        TreeScanner1->setInitialDirectory(start);
        flushFoundList(true);
        SetBusy(true);
        showMessageBox(this, kApplicationTitle,
                       QStringLiteral("The search stopped early (%1). The list shows what was found until then.")
                           .arg(QString::fromLocal8Bit(e.what())));
    }
}

void TForm1::processPendingEvents()
{
    if (sincePass_.isValid() && sincePass_.nsecsElapsed() < kEventPassIntervalNs)
        return;
    sincePass_.start();
    flushFoundList(false);
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (closing_)
        throw SearchAbandoned{};
}

void TForm1::flushFoundList(bool force)
{
    if (found_->hasPending() && (force || sinceFlush_.elapsed() >= kFlushIntervalMs)) {
        found_->flush();
        sinceFlush_.restart();
    }
}

void TForm1::TreeScanner1FileFound(TTreeScanner* sender)
{
    const PathString& file = sender->FileFound();
    if (cbmode->currentText() == kModeMaps) {
        found_->add({toDisplay(paths::fileNamePart(file, kPathSeparator)), file});
        return;
    }
    addModEntry(paths::withoutLastComponent(file, kPathSeparator));
}

void TForm1::TreeScanner1SearchDone(TTreeScanner*)
{
    flushFoundList(true);
    SetBusy(true);
}

paths::ModSplit<PathString> TForm1::SplitModPath(const PathString& folderPath)
{
    return paths::splitModPath(folderPath, kPathSeparator);
}

void TForm1::addModEntry(const PathString& modFolder)
{
    // A MOD folder that is the root itself has no name and no parent: no entry.
    const auto split = SplitModPath(modFolder);
    if (split.name.empty())
        return;
    found_->add({toDisplay(split.name), split.parent, split.name});
}

void TForm1::baddClick()
{
    const QString mode = cbmode->currentText();
    const ModeInfo* m = findMode(mode);
    const QString folder = promptForFolder(m ? m->addPrompt : QString());
    if (!acceptChosenFolder(folder))
        return;
    if (mode != kModeQ1Mods && mode != kModeQ2Mods)
        return;
    PathString path = fromDisplay(folder);
    while (path.size() > 1 && paths::endsWithSeparator(path, kPathSeparator))
        path.pop_back();
    addModEntry(path);
    if (!TreeScanner1->SearchInProgress())
        found_->flush();
}

// ---- transfers ----------------------------------------------------------

void TForm1::brClick()
{
    if (!br->isEnabled())
        return;
    moveSelected(lbf, *found_, *selected_);
}

void TForm1::blClick()
{
    if (!bl->isEnabled())
        return;
    moveSelected(lbs, *selected_, *found_);
}

void TForm1::moveSelected(TEntryListBox* from, EntryListModel& source, EntryListModel& target)
{
    if (source.count() == 0)
        return;
    const std::vector<int> rows = from->selectedRowsAscending();
    if (rows.empty())
        return;
    // The moved rows leave in list order and land at their sorted places in
    // the other list, unselected; the source drops them in one step.
    from->selectionModel()->clearSelection();
    source.moveRowsTo(rows, target);
}

void TForm1::lbsDragDrop() { brClick(); }
void TForm1::lbfDragDrop() { blClick(); }

// ---- conversion ---------------------------------------------------------

void TForm1::bgoClick()
{
    const QString output = cbod->currentText();
    if (output.isEmpty() || output == kNoOutputFolderText)
        return;
    const QString mode = cbmode->currentText();
    if (mode == kModeMaps)
        ConvertMaps();
    else if (mode == kModeQ1Mods)
        ConvertQ1Mods();
    else if (mode == kModeQ2Mods)
        ConvertQ2Mods();
}

void TForm1::ConvertMaps()
{
    runBatch(
        [](const Entry& e, const PathString& out, const PackEnvironment& env) { return PackMap(e.path, out, env); });
}

void TForm1::ConvertQ1Mods()
{
    runBatch([](const Entry& e, const PathString& out, const PackEnvironment& env) {
        return PackQ1Mod(e.nativeName(), e.path, out, env);
    });
}

void TForm1::ConvertQ2Mods()
{
    runBatch([](const Entry& e, const PathString& out, const PackEnvironment& env) {
        return PackQ2Mod(e.nativeName(), e.path, out, env);
    });
}

void TForm1::runBatch(Job job)
{
    SetBusy(false);
    const PathString output = fromDisplay(cbod->currentText());
    const int total = selected_->count();
    struct Failure {
        QString item;
        JobOutcome outcome;
    };
    std::vector<Failure> failures;
    // The selected list is the work queue, first entry first. A delivered
    // entry leaves it; a failed one stays, so converting again retries it.
    int row = 0;
    for (int n = 1; row < selected_->count(); ++n) {
        const Entry entry = selected_->at(row);
        Form2->setPrompt(QStringLiteral("Packing %1 of %2: %3").arg(n).arg(total).arg(entry.display));
        Form2->show();
        JobOutcome outcome = job(entry, output, packEnv_);
        if (outcome.delivered)
            selected_->removeAt(row);
        else {
            failures.push_back({entry.display, std::move(outcome)});
            ++row;
        }
        // A closed window ends the batch after the job under way: nothing is
        // cut off half-way, and what is left stays where it is.
        if (closing_)
            break;
    }
    Form2->hide();
    SetBusy(true);
    if (closing_)
        FormClose(); // the staging folder may have emptied since the close
    if (failures.empty())
        return;

    QString text = failures.size() == 1
        ? QStringLiteral("1 item was not packed. It stays in the selected list.\n")
        : QStringLiteral("%1 items were not packed. They stay in the selected list.\n").arg(failures.size());
    for (const Failure& f : failures) {
        text += QStringLiteral("\n%1: %2").arg(f.item, f.outcome.reason);
        // Say where things lie unless the reason already does.
        const QString archive = toDisplay(f.outcome.archive);
        if (!archive.isEmpty() && !f.outcome.reason.contains(archive))
            text += QStringLiteral("\n    The archive is at \"%1\".").arg(archive);
        const QString leftover = toDisplay(f.outcome.leftover);
        if (!leftover.isEmpty() && !f.outcome.reason.contains(leftover))
            text += QStringLiteral("\n    The staged copy is at \"%1\".").arg(leftover);
    }
    showMessageBox(closing_ ? nullptr : this, kApplicationTitle, text);
}
