#include "ui/Unit1.h"

#include "components/BrowseDr.h"
#include "components/CentreOnScreen.h"
#include "components/CoolButton.h"
#include "components/CoolForm.h"
#include "components/FontByName.h"
#include "components/LblEffct.h"
#include "components/MessageDialog.h"
#include "core/ArchiveSettings.h"
#include "core/EntryListModel.h"
#include "core/FoundEntry.h"
#include "core/Modes.h"
#include "packaging/BatchReport.h"
#include "packaging/OutputFolder.h"
#include "platform/AppPaths.h"
#include "platform/PathRules.h"
#include "scanner/TreeScan.h"
#include "ui/ConversionSummary.h"
#include "ui/DropDownBox.h"
#include "ui/EntryListBox.h"
#include "ui/EntryText.h"
#include "ui/HotSpot.h"
#include "ui/SkinAccessibility.h"
#include "ui/SkinRegion.h"
#include "ui/ToolTipCache.h"
#include "ui/Unit2.h"
#include "ui/WindowSlot.h"
#include "ui/assets/SkinAssets.h"
#include "ui/assets/SkinLayout.h"
#include "ui/assets/SkinStyleSheet.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QLocale>
#include <QUrl>
#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <cstdio>
#include <filesystem>

namespace {

// Style sheets (ui/assets/styles/) are set on the skinned controls themselves,
// not on the form, so that the dialogs the form opens keep the desktop's own
// look.

QComboBox* makeComboBox(QWidget* parent, const char* name, const QRect& place, bool editable)
{
    auto* box = new TDropDownBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setGeometry(place);
    box->setEditable(editable);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->setStyleSheet(skinassets::skinStyleSheet(skinassets::kDropDownStyle));
    box->setFont(fontByName(QStringLiteral("Comic Sans MS"), 13, true));
    if (editable)
        box->lineEdit()->setFont(box->font());
    return box;
}

TCoolButton* makeButton(QWidget* parent, const char* name, const QRect& place, const char* strip)
{
    auto* b = new TCoolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setGeometry(place);
    b->setGlyphStrip(ScaledArt::load(QLatin1String(strip)));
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

// How long a search's count stays in the prompt window.
constexpr int kSearchCountMs = 4000;

// "4:07", or "1:02:09" past an hour.
QString elapsedText(qint64 ms)
{
    const qint64 seconds = ms / 1000;
    const QString minSec = QStringLiteral("%1:%2").arg((seconds / 60) % 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
    if (seconds < 3600)
        return minSec;
    return QStringLiteral("%1:%2").arg(seconds / 3600).arg(minSec.rightJustified(5, QLatin1Char('0')));
}

// A text of the mode table (marked there, since it is made before any
// translation is installed) in the user's language.
QString modeText(const QString& english) { return QCoreApplication::translate("Modes", english.toUtf8().constData()); }

// A tooltip that names the command's key, as the tooltips of menus do.
QString withKey(const QString& hint, const QKeySequence& key)
{
    return QStringLiteral("%1 (%2)").arg(hint, key.toString(QKeySequence::NativeText));
}

// The heading above what a mode (none: no mode chosen) would not take: only
// its own kind of item, a map by the mode table's masks ("*.bsp").
QString leftOutHeading(const ModeInfo* mode)
{
    if (mode && mode->entryKind == EntryKind::map)
        return TForm1::tr("Only map files (%1) can be added in this mode; these were left out:")
            .arg(mode->scannerMask);
    return TForm1::tr("Only MOD folders can be added in this mode; these were left out:");
}

} // namespace

TForm1::TForm1(QWidget* parent, const PathString& programFolder, const PathString& stateFile)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      programFolder_(programFolder.empty() ? executableFolder() : programFolder),
      found_(new EntryListModel(this)),
      selected_(new EntryListModel(this)),
      search_(new SearchWorker(this)),
      conversion_(new ConversionWorker(this)),
      windowStateFile_(stateFile)
{
    // Before anything is said about this window: a screen reader that is
    // listening already makes its description at the first change.
    installSkinAccessibility();
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(kApplicationTitle);
    setFixedSize(skin::kSkinSize);
    setFont(fontByName(QStringLiteral("MS Sans Serif"), 11));
    setAccessibleName(kApplicationTitle);
    buildControls();
    // Placed now, before it is first shown (see CentreOnScreen.h); a second
    // Trelvik on the same display opens offset from the first.
    centreOnScreen(this);
    windowSlot_ = std::make_unique<WindowSlot>(WindowSlot::currentDisplay());
    if (windowSlot_->index() > 0 && screen()) {
        const QRect area = screen()->availableGeometry();
        move(centredWithin(size(), geometry().translated(windowSlot_->offset()), area).topLeft());
    }

    makeScanner();
    // The workers report from their own threads; the window takes it in here.
    connect(search_, &SearchWorker::found, this, &TForm1::searchFound, Qt::QueuedConnection);
    connect(search_, &SearchWorker::progress, this, &TForm1::searchProgressed, Qt::QueuedConnection);
    connect(search_, &SearchWorker::finished, this, &TForm1::searchFinished, Qt::QueuedConnection);
    connect(conversion_, &ConversionWorker::progress, this, &TForm1::batchProgressed, Qt::QueuedConnection);
    connect(conversion_, &ConversionWorker::itemFinished, this, &TForm1::batchItemFinished, Qt::QueuedConnection);
    connect(conversion_, &ConversionWorker::itemProgress, this, &TForm1::batchItemProgressed, Qt::QueuedConnection);
    connect(conversion_, &ConversionWorker::itemChecking, this, &TForm1::batchItemChecking, Qt::QueuedConnection);
    connect(conversion_, &ConversionWorker::finished, this, &TForm1::batchFinished, Qt::QueuedConnection);

    Form2 = new TForm2(this);
    Form2->placeBeside(this);
    Form2->hide();
    batchTicker_ = new QTimer(this);
    batchTicker_->setInterval(1000);
    connect(batchTicker_, &QTimer::timeout, this, &TForm1::showBatchProgress);
    promptHider_ = new QTimer(this);
    promptHider_->setSingleShot(true);
    promptHider_->setInterval(kSearchCountMs);
    connect(promptHider_, &QTimer::timeout, Form2, &QWidget::hide);

    LoadSettings(); // FormCreate
}

TForm1::~TForm1()
{
    // The workers' threads call into this window: they end first. The event
    // loop may be gone already (the window was closed and the program is
    // ending), so a batch's end is told here when it was not yet.
    search_->requestStop();
    search_->wait();
    if (batchRunning_) {
        conversion_->requestStop();
        conversion_->wait();
        reportAfterClose(conversion_->result());
    }
}

void TForm1::makeScanner()
{
    // The handlers run on the search's worker thread.
    TreeScanner1 = std::make_unique<TTreeScanner>();
    TreeScanner1->setOnFileFound([this](TTreeScanner* s) { TreeScanner1FileFound(s); });
    TreeScanner1->setOnSearchDone([this](TTreeScanner* s) { TreeScanner1SearchDone(s); });
    TreeScanner1->setOnDirectoryUnreadable(
        [this](TTreeScanner* s) { search_->folderUnreadable(s->FileFound(), s->ReadError()); });
    TreeScanner1->setOnDirectoryFound([this](TTreeScanner* s) { search_->folderEntered(s->FileFound()); });
}

void TForm1::buildControls()
{
    CoolForm1 = new TCoolForm(this);
    CoolForm1->setObjectName(QStringLiteral("CoolForm1"));
    CoolForm1->setPicture(ScaledArt::load(QLatin1String(skinassets::kSkin)));
    CoolForm1->setWindowRegion(mainWindowRegion());

    Image1 = makeHotSpot(this, "Image1", skin::kClose);
    Image2 = makeHotSpot(this, "Image2", skin::kMinimise);
    Image3 = makeHotSpot(this, "Image3", skin::kMenu);

    LabelEffect1 = makeLabel(this, "LabelEffect1", tr("found:"), skin::kFoundLabel, 15);
    br = makeButton(this, "br", skin::kRightButton, skinassets::kRight);
    LabelEffect2 = makeLabel(this, "LabelEffect2", tr("selected:"), skin::kSelectedLabel, 15);
    bs = makeButton(this, "bs", skin::kSearchButton, skinassets::kSearch);
    bgo = makeButton(this, "bgo", skin::kConvertButton, skinassets::kConvert);
    bl = makeButton(this, "bl", skin::kLeftButton, skinassets::kLeft);
    LabelEffect3 = makeLabel(this, "LabelEffect3", tr("Version %1").arg(QStringLiteral(TRELVIK_VERSION)),
                             skin::kVersionLabel, 11);
    badd = makeButton(this, "badd", skin::kAddButton, skinassets::kAdd);
    badd->setEnabled(false);

    buildLists();

    // The mode box takes no typing, so free text can never become the mode:
    // any click opens its list, and a letter jumps to the mode it begins.
    cbmode = makeComboBox(this, "cbmode", skin::kModeBox, false);
    cbmode->addItems(modeNames());
    cbmode->setPlaceholderText(modeText(kNoModeText));
    cbmode->setCurrentIndex(-1);
    cbod = makeComboBox(this, "cbod", skin::kOutputBox, true);
    // A hint, never text: typing starts in an empty box.
    cbod->lineEdit()->setPlaceholderText(modeText(kNoOutputFolderText));
    cbod->setEditText(QString());

    describeControls();
    buildMenu();

    dopen = new TBrowseDirectoryDlg(this);
    dopen->setObjectName(QStringLiteral("dopen"));

    connect(Image1, &THotSpot::clicked, this, &TForm1::Image1Click);
    connect(Image2, &THotSpot::clicked, this, &TForm1::Image2Click);
    connect(Image3, &THotSpot::doubleClicked, this, &TForm1::Image3DblClick);
    connect(br, &TCoolButton::clicked, this, &TForm1::brClick);
    connect(bl, &TCoolButton::clicked, this, &TForm1::blClick);
    connect(bs, &TCoolButton::clicked, this, &TForm1::bsClick);
    connect(bgo, &TCoolButton::clicked, this, &TForm1::bgoClick);
    connect(badd, &TCoolButton::clicked, this, &TForm1::baddClick);
    connect(lbs, &TEntryListBox::dropped, this, &TForm1::lbsDragDrop);
    connect(lbf, &TEntryListBox::dropped, this, &TForm1::lbfDragDrop);
    connect(lbs, &TEntryListBox::filesDropped, this, &TForm1::lbsDropFiles);
    connect(lbf, &TEntryListBox::filesDropped, this, &TForm1::lbfDropFiles);
    for (TEntryListBox* box : {lbf, lbs})
        box->setFileCheck([this](const QString& path) { return dropFits(path); });
    connect(cbmode, &QComboBox::activated, this, &TForm1::cbmodeClick);
    bindKeys();
}

void TForm1::buildLists()
{
    lbf = new TEntryListBox(this);
    lbf->setObjectName(QStringLiteral("lbf"));
    lbf->setGeometry(skin::kFoundList);
    lbf->setEntries(found_);
    // The whole name, the folder, and for a map what its header shows and
    // what its archive will hold: the lists show it from the tooltip cache,
    // made off this thread; the models answer with it when asked directly.
    toolTips_ = new ToolTipCache(this);
    const auto cachedToolTip
        = [this](const Entry& e) { return toolTips_->text(e, settings_.env.companions, settings_.env.target); };
    found_->setToolTipProvider(
        [this](const Entry& e) { return entryToolTip(e, settings_.env.companions, settings_.env.target); });
    lbf->setToolTipSource(cachedToolTip);
    connect(toolTips_, &ToolTipCache::textReady, lbf, &TEntryListBox::refreshToolTip);
    lbf->setStyleSheet(skinassets::skinStyleSheet(skinassets::kListStyle));
    lbs = new TEntryListBox(this);
    lbs->setObjectName(QStringLiteral("lbs"));
    lbs->setGeometry(skin::kSelectedList);
    lbs->setEntries(selected_);
    selected_->setToolTipProvider(
        [this](const Entry& e) { return entryToolTip(e, settings_.env.companions, settings_.env.target); });
    lbs->setToolTipSource(cachedToolTip);
    connect(toolTips_, &ToolTipCache::textReady, lbs, &TEntryListBox::refreshToolTip);
    lbs->setStyleSheet(skinassets::skinStyleSheet(skinassets::kListStyle));
}

void TForm1::buildMenu()
{
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // The skin's way of writing shows; screen readers say the plain word.
    QAction* minimise = PopupMenu1->addAction(tr("mInimIzE"));
    minimise->setObjectName(QStringLiteral("mInimIzE2"));
    setAccessibleMenuItemName(minimise, tr("Minimise"));
    QAction* close = PopupMenu1->addAction(tr("cLoSe"));
    close->setObjectName(QStringLiteral("mInImIzE1"));
    setAccessibleMenuItemName(close, tr("Close"));
    // The archive targets, one item each, the one in use checked; a choice
    // holds for this session. The Windows item keeps the name it had as the
    // menu's one target switch.
    auto* targets = new QActionGroup(PopupMenu1);
    targets->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    for (const ArchiveTargetWords& t : kArchiveTargets) {
        QAction* item = PopupMenu1->addAction(QCoreApplication::translate("ArchiveTarget", t.menuText));
        const QString word = QString::fromLatin1(t.settingsWord.data(), qsizetype(t.settingsWord.size()));
        item->setObjectName(QStringLiteral("mTarget") + (t.target == ArchiveTarget::Windows ? QString() : word));
        item->setCheckable(true);
        item->setData(int(t.target));
        targets->addAction(item);
        connect(item, &QAction::triggered, this, [this, target = t.target] { chooseTarget(target); });
    }
    mTarget = targetItem(ArchiveTarget::Windows);
    // Whether map archives take their companions and assets along.
    mCompanions = PopupMenu1->addAction(tr("Companions and assets with maps"));
    mCompanions->setObjectName(QStringLiteral("mCompanions"));
    mCompanions->setCheckable(true);
    Image3->setPopupMenu(PopupMenu1);
    connect(minimise, &QAction::triggered, this, &TForm1::mInimIzE2Click);
    connect(close, &QAction::triggered, this, &TForm1::mInImIzE1Click);
    connect(mCompanions, &QAction::triggered, this, &TForm1::mCompanionsClick);
}

void TForm1::describeControls()
{
    const auto describe = [](QWidget* w, const QString& name, const QString& description = {}) {
        w->setAccessibleName(name);
        if (!description.isEmpty())
            w->setAccessibleDescription(description);
        // An editable box is named by its text on Linux; its text field,
        // which takes the focus, carries the name too.
        if (auto* box = qobject_cast<QComboBox*>(w); box && box->lineEdit()) {
            box->lineEdit()->setAccessibleName(name);
            box->lineEdit()->setAccessibleDescription(description);
        }
    };
    describe(Image1, tr("Close"), tr("Closes Trelvik"));
    Image1->setToolTip(tr("Close"));
    describe(Image2, tr("Minimise"), tr("Minimises the window"));
    Image2->setToolTip(tr("Minimise"));
    describe(Image3, tr("Menu"), tr("Opens the window menu; a double click closes Trelvik"));
    Image3->setToolTip(withKey(tr("Menu: right click; double click closes"), kMenuKey));
    describe(LabelEffect1, LabelEffect1->text());
    describe(LabelEffect2, LabelEffect2->text());
    describe(LabelEffect3, LabelEffect3->text());
    describe(lbf, tr("Found"), tr("What the search found. Enter moves the marked entries to the selected list"));
    describe(lbs, tr("Selected"), tr("What will be converted. Delete moves the marked entries back to the found list"));
    describe(cbmode, tr("Mode"), tr("What to look for: maps, Quake 1 MODs or Quake 2 MODs"));
    describe(cbod, tr("Output folder"), tr("Where the archives go"));
    describe(br, tr("Move to selected"),
             withKey(tr("Moves the marked found entries to the selected list"), kMoveRightKey));
    br->setToolTip(withKey(tr("Move to selected"), kMoveRightKey));
    describe(bl, tr("Move back to found"),
             withKey(tr("Moves the marked selected entries back to the found list"), kMoveLeftKey));
    bl->setToolTip(withKey(tr("Move back to found"), kMoveLeftKey));
    describe(badd, tr("Add MOD folder"), withKey(tr("Adds one MOD folder to the found list by hand"), kAddKey));
    badd->setToolTip(withKey(tr("Add a MOD folder"), kAddKey));
    describe(bs, tr("Search"), withKey(tr("Search 4 Files"), kSearchKey));
    bs->setToolTip(withKey(tr("Search 4 Files"), kSearchKey));
    showConvertAsStop(false);

    // Reading order: the found list, the buttons between the lists, the
    // selected list, then the bottom row from left to right.
    QWidget* const order[] = {lbf, br, bl, badd, lbs, bs, cbmode, cbod, bgo};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::bindKeys()
{
    bs->setShortcut(kSearchKey);
    badd->setShortcut(kAddKey);
    br->setShortcut(kMoveRightKey);
    bl->setShortcut(kMoveLeftKey);
    // Enter in the found list moves its marked entries across; Delete or
    // Backspace in the selected list moves them back.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)}) {
        auto* across = new QShortcut(key, lbf, nullptr, nullptr, Qt::WidgetShortcut);
        connect(across, &QShortcut::activated, this, &TForm1::brClick);
    }
    for (const QKeySequence& key : {QKeySequence(Qt::Key_Delete), QKeySequence(Qt::Key_Backspace)}) {
        auto* back = new QShortcut(key, lbs, nullptr, nullptr, Qt::WidgetShortcut);
        connect(back, &QShortcut::activated, this, &TForm1::blClick);
    }
    // The window menu (minimise, close) from the keyboard.
    for (const QKeySequence& key : {kMenuKey, QKeySequence(Qt::Key_Menu)}) {
        auto* menu = new QShortcut(key, this);
        connect(menu, &QShortcut::activated, Image3, &THotSpot::showMenu);
    }
    stopShortcut_ = new QShortcut(kStopKey, this);
    stopShortcut_->setObjectName(QStringLiteral("stopShortcut"));
    stopShortcut_->setEnabled(stopping_);
    // Esc stops whatever runs: a search through its button, a batch through its own.
    connect(stopShortcut_, &QShortcut::activated, this, [this] {
        if (searching_)
            bs->click();
        else
            bgo->click();
    });
}

void TForm1::showConvertAsStop(bool stopping)
{
    stopping_ = stopping;
    if (stopping) {
        bgo->setGlyphStrip(ScaledArt::load(QLatin1String(skinassets::kStop)));
        bgo->setToolTip(withKey(tr("Stop converting"), kStopKey));
        bgo->setAccessibleName(tr("Stop"));
        bgo->setAccessibleDescription(
            withKey(tr("Stops the conversion; what is not packed stays in the selected list"), kStopKey));
        // A second press of the convert key must not stop what it started.
        bgo->setShortcut(QKeySequence());
    } else {
        bgo->setGlyphStrip(ScaledArt::load(QLatin1String(skinassets::kConvert)));
        bgo->setToolTip(withKey(tr("Convert selected Files"), kConvertKey));
        bgo->setAccessibleName(tr("Convert"));
        bgo->setAccessibleDescription(withKey(tr("Convert selected Files"), kConvertKey));
        bgo->setShortcut(kConvertKey);
    }
    if (stopShortcut_)
        stopShortcut_->setEnabled(stopping || searching_);
}

void TForm1::showSearchAsStop(bool stopping)
{
    searching_ = stopping;
    if (stopping) {
        bs->setGlyphStrip(ScaledArt::load(QLatin1String(skinassets::kStop)));
        bs->setToolTip(withKey(tr("Stop searching"), kStopKey));
        bs->setAccessibleName(tr("Stop searching"));
        bs->setAccessibleDescription(withKey(tr("Stops the search; what was found stays in the found list"), kStopKey));
        bs->setShortcut(QKeySequence());
    } else {
        bs->setGlyphStrip(ScaledArt::load(QLatin1String(skinassets::kSearch)));
        bs->setToolTip(withKey(tr("Search 4 Files"), kSearchKey));
        bs->setAccessibleName(tr("Search"));
        bs->setAccessibleDescription(withKey(tr("Search 4 Files"), kSearchKey));
        bs->setShortcut(kSearchKey);
    }
    if (stopShortcut_)
        stopShortcut_->setEnabled(stopping || stopping_);
}

// ---- settings and state -------------------------------------------------

void TForm1::LoadSettings()
{
    // One read of the file serves both parts; no file leaves the defaults.
    const PathString file = settingsFile(programFolder_);
    const std::optional<IniFile> ini = IniFile::load(file, &settingsProblem_);
    suggestions_ = ini ? readDestinationSuggestions(*ini) : DestinationSuggestions{};
    const ArchiveSettings archive = ini ? readArchiveSettings(*ini) : ArchiveSettings{};
    // A value that cannot be used is told with the file's own problems, in
    // the same first message.
    QStringList told = unusableSettingsMessages(file, archive);
    if (!settingsProblem_.isEmpty())
        told.prepend(settingsProblem_);
    for (const QString& line : told)
        std::fprintf(stderr, "trelvik: %s\n", qPrintable(line));
    settingsProblem_ = told.join(QLatin1Char('\n'));
    settings_ = conversionSettings(archive);
    mCompanions->setChecked(settings_.env.companions);
    showTarget();
    restoreWindowState(archive);
}

QAction* TForm1::targetItem(ArchiveTarget target) const
{
    for (QAction* item : PopupMenu1->actions())
        if (item->actionGroup() && item->data() == QVariant(int(target)))
            return item;
    return nullptr;
}

void TForm1::showTarget()
{
    if (QAction* item = targetItem(settings_.env.target))
        item->setChecked(true);
}

void TForm1::chooseTarget(ArchiveTarget target)
{
    settings_.env.target = target;
    showTarget();
    windowState_.setTarget(settings_.env.target);
    rememberChoices();
}

void TForm1::mCompanionsClick()
{
    settings_.env.companions = mCompanions->isChecked();
    windowState_.setCompanions(settings_.env.companions);
    rememberChoices();
}

void TForm1::SetBusy(bool enabled)
{
    for (QWidget* w : {static_cast<QWidget*>(cbmode), static_cast<QWidget*>(cbod), static_cast<QWidget*>(br),
                       static_cast<QWidget*>(bl), static_cast<QWidget*>(bs), static_cast<QWidget*>(bgo)})
        w->setEnabled(enabled);
}

void TForm1::applyActivity(Activity activity)
{
    // The table at the top of Unit1.h, row by row.
    const bool idle = activity == Activity::idle;
    const bool searching = activity == Activity::searching;
    const bool converting = activity == Activity::converting;
    cbmode->setEnabled(idle);
    cbod->setEnabled(idle);
    br->setEnabled(idle || searching);
    bl->setEnabled(idle || searching);
    bs->setEnabled(idle || searching);
    bgo->setEnabled(idle || converting);
    const ModeInfo* mode = findMode(cbmode->currentText());
    badd->setEnabled(!converting && mode && mode->addEnabled);
}

// ---- window commands ----------------------------------------------------

void TForm1::Image1Click() { close(); }
void TForm1::Image3DblClick() { close(); }
void TForm1::mInImIzE1Click() { close(); }
void TForm1::Image2Click() { showMinimized(); }
void TForm1::mInimIzE2Click() { showMinimized(); }

void TForm1::closeEvent(QCloseEvent* event)
{
    // Closing mid-batch would throw away the work under way: the user says
    // whether to. A stop already asked for (a signal, the stop button) is
    // not asked about again.
    if (batchRunning_ && !closing_ && !conversion_->stopRequested()
        && !MessageDialog::ask(this, kApplicationTitle, tr("A conversion is running. Stop it and quit?"),
                               tr("Stop and quit"), tr("Go on converting"), true)) {
        event->ignore();
        return;
    }
    // A batch or search under way is stopped: its archivers end at once and
    // the program can exit, instead of going on out of sight.
    requestStop();
    search_->requestStop();
    if (!closing_) {
        closing_ = true;
        rememberChoices();
        Form2->hide();
        FormClose();
    }
    event->accept();
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (shownOnce_)
        return;
    shownOnce_ = true;
    // Once the window is on screen, so that the message has it to stand on.
    if (!settingsProblem_.isEmpty())
        QTimer::singleShot(0, this, [this] { showMessageBox(this, kApplicationTitle, settingsProblem_); });
}

void TForm1::FormClose() { removeStagingFolderIfEmpty(conversionStagingFolder(settings_.env)); }

// ---- mode and search ----------------------------------------------------

void TForm1::refillOutputFolders(const QString& mode)
{
    cbod->clear();
    // A suggestion the settings file leaves empty is no folder to offer.
    if (const ModeInfo* m = findMode(mode))
        for (const QString& folder : m->outputFolderItems(suggestions_))
            if (!folder.isEmpty())
                cbod->addItem(folder);
    // Adding items to an empty editable box makes the first one current;
    // the box stays empty, showing its hint, until the user picks or types.
    cbod->setCurrentIndex(-1);
    cbod->setEditText(QString());
}

void TForm1::cbmodeClick()
{
    const QString mode = cbmode->currentText();
    const QString remembered = windowState_.outputFolder(mode); // before the refill empties the box
    refillOutputFolders(mode);
    cbod->setEditText(remembered);
    // The add button follows the mode.
    applyActivity(batchRunning_ ? Activity::converting : searching_ ? Activity::searching : Activity::idle);
    windowState_.setMode(mode);
    rememberChoices();
}

void TForm1::showPrompt()
{
    promptHider_->stop(); // whatever shows now stays
    Form2->placeBeside(this);
    Form2->show();
}

void TForm1::moveEvent(QMoveEvent* event)
{
    QWidget::moveEvent(event);
    // The prompt goes where the window goes.
    if (Form2 && Form2->isVisible())
        Form2->placeBeside(this);
}

QString TForm1::promptForFolder(const QString& prompt, QString& lastChosen)
{
    dopen->setOpenAt(lastChosen);
    Form2->setPrompt(prompt);
    showPrompt();
    Form2->raise();
    choosingFolder_ = true;
    const bool chosen = dopen->Execute(this);
    choosingFolder_ = false;
    // The add button can be used during a search; its progress shows again.
    if (searching_)
        showSearchProgress(foldersSeen_, matchesSeen_, folderBeingRead_);
    else
        Form2->hide();
    // A search that ended meanwhile is shown to have ended now, after the
    // chooser, as it would have been had it waited for the chooser.
    if (searchEndWaiting_)
        std::exchange(searchEndWaiting_, {})();
    if (chosen)
        lastChosen = dopen->Directory();
    return chosen ? dopen->Directory() : QString();
}

bool TForm1::acceptChosenFolder(const QString& folder)
{
    if (paths::isAcceptedChosenFolder(fromDisplay(folder)))
        return true;
    showMessageBox(this, kApplicationTitle, tr("Please choose a drive or directory!"));
    return false;
}

void TForm1::bsClick()
{
    // While a search runs the button is its stop button: the search ends
    // before the next folder and what it found stays.
    if (searching_) {
        search_->requestStop();
        return;
    }
    const ModeInfo* mode = findMode(cbmode->currentText());
    if (!mode)
        return;
    found_->clear();
    selected_->clear();
    const QString folder = promptForFolder(modeText(mode->searchPrompt), lastSearchFolder_);
    if (!acceptChosenFolder(folder))
        return;
    TreeScanner1->setInitialDirectory(fromDisplay(folder));
    switch (mode->kind) {
    case ModeKind::Maps:
        StartMapSearch();
        break;
    case ModeKind::Q1Mods:
        StartQ1ModSearch();
        break;
    case ModeKind::Q2Mods:
        StartQ2ModSearch();
        break;
    }
}

void TForm1::StartMapSearch() { runSearch(modeInfo(ModeKind::Maps)); }
void TForm1::StartQ1ModSearch() { runSearch(modeInfo(ModeKind::Q1Mods)); }
void TForm1::StartQ2ModSearch() { runSearch(modeInfo(ModeKind::Q2Mods)); }

void TForm1::runSearch(const ModeInfo& mode)
{
    refillOutputFolders(mode.name);
    // The box shows its hint again; the folder last used in this mode is
    // the first it offers.
    if (const QString remembered = windowState_.outputFolder(mode.name); !remembered.isEmpty()) {
        if (const int listed = cbod->findText(remembered, Qt::MatchFixedString | Qt::MatchCaseSensitive); listed >= 0)
            cbod->removeItem(listed);
        cbod->insertItem(0, remembered);
        cbod->setCurrentIndex(-1);
        cbod->setEditText(QString());
    }
    TreeScanner1->setFileMaskCommaText(mode.scannerMask);
    // The search can be stopped, and what it has found can be moved already.
    applyActivity(Activity::searching);
    showSearchAsStop(true);
    showSearchProgress(0, 0, TreeScanner1->InitialDirectory());
    selected_->clear();
    search_->start(*TreeScanner1, mode);
}

void TForm1::searchFound(std::vector<Entry> entries)
{
    found_->addAll(std::move(entries));
    found_->flush();
}

void TForm1::searchProgressed(int folders, int matches, const PathString& folder)
{
    if (!searching_ || closing_ || choosingFolder_) {
        foldersSeen_ = folders;
        matchesSeen_ = matches;
        folderBeingRead_ = folder;
        return;
    }
    showSearchProgress(folders, matches, folder);
}

void TForm1::showSearchProgress(int folders, int matches, const PathString& folder)
{
    foldersSeen_ = folders;
    matchesSeen_ = matches;
    folderBeingRead_ = folder;
    Form2->setSearchProgress(folders, matches, toDisplay(folder));
    if (!Form2->isVisible())
        showPrompt();
}

void TForm1::searchFinished(const SearchOutcome& outcome)
{
    if (choosingFolder_) {
        searchEndWaiting_ = [=, this] { searchFinished(outcome); };
        return;
    }
    const int unreadable = outcome.unreadable;
    search_->wait();
    const auto endSearch = [this] {
        showSearchAsStop(false);
        if (!closing_)
            Form2->hide();
    };
    if (closing_) {
        // The window was closed: the program is ending.
        endSearch();
        return;
    }
    switch (outcome.end) {
    case SearchEnd::done:
        applyActivity(Activity::idle);
        endSearch();
        if (const ModeInfo* mode = findMode(cbmode->currentText()))
            showSearchCount(*mode);
        if (unreadable > 0) {
            const QString summary = tr("%n folder(s) could not be read. What it/they hold(s) is not in the found list.",
                                       nullptr, unreadable);
            QStringList details;
            for (const UnreadableFolder& f : outcome.firstUnreadable)
                details << QStringLiteral("%1: %2").arg(
                    toDisplay(paths::withoutTrailingSeparator(f.folder, kPathSeparator)),
                    QString::fromLocal8Bit(f.why.message()));
            if (unreadable > details.size())
                details << tr("(and %n more)", nullptr, int(unreadable - details.size()));
            showMessageBox(this, kApplicationTitle, summary, details.join(QLatin1Char('\n')));
        }
        break;
    case SearchEnd::stopped:
        // Stopped by the user: what was found so far stays listed.
        endSearch();
        applyActivity(Activity::idle);
        break;
    case SearchEnd::failed:
        endSearch();
        // Out of memory or the like. What was found so far stays listed,
        // and the user is told the list is incomplete.
        applyActivity(Activity::idle);
        showMessageBox(this, kApplicationTitle,
                       tr("The search stopped early (%1). The list shows what was found until then.")
                           .arg(outcome.failure.isEmpty() ? tr("unknown error") : outcome.failure));
        break;
    }
}

void TForm1::showSearchCount(const ModeInfo& mode)
{
    const int found = found_->count();
    Form2->setPrompt(mode.entryKind == EntryKind::map ? tr("%n map(s) found", nullptr, found)
                                                      : tr("%n MOD(s) found", nullptr, found));
    showPrompt();
    promptHider_->start();
}

void TForm1::TreeScanner1FileFound(TTreeScanner* sender)
{
    search_->fileFound(sender->FileFound(), sender->InitialDirectory());
}

void TForm1::TreeScanner1SearchDone(TTreeScanner*) { search_->searchDone(); }

bool TForm1::isListed(const Entry& entry)
{
    // By the folders' real paths: a MOD reached through a link to it, or
    // through a linked parent, is the same MOD.
    std::error_code ec;
    const auto real = [&ec](const Entry& e) {
        const std::filesystem::path place(entryLocation(e));
        std::filesystem::path canonical = std::filesystem::weakly_canonical(place, ec);
        return ec ? place.lexically_normal() : canonical;
    };
    const std::filesystem::path wanted = real(entry);
    for (EntryListModel* list : {found_, selected_})
        for (int row = 0; row < list->count(); ++row)
            if (list->at(row).kind == entry.kind && real(list->at(row)) == wanted)
                return true;
    return false;
}

bool TForm1::holdsMarkFile(const PathString& folder, const ModeInfo& mode)
{
    // The names the search looks for, without regard to case as it does.
    const QDir dir(toDisplay(folder));
    return !dir.entryList(mode.scannerMask.split(QLatin1Char(',')), QDir::Files | QDir::Hidden).isEmpty();
}

void TForm1::baddClick()
{
    const ModeInfo* mode = findMode(cbmode->currentText());
    const QString folder = promptForFolder(mode ? modeText(mode->addPrompt) : QString(), lastAddFolder_);
    if (!acceptChosenFolder(folder))
        return;
    if (!mode || mode->entryKind != EntryKind::modFolder)
        return;
    PathString path = fromDisplay(folder);
    while (path.size() > 1 && paths::endsWithSeparator(path, kPathSeparator))
        path.pop_back();
    // A MOD folder that is the root itself has no name and no parent: no entry.
    std::optional<Entry> entry = modEntry(path, mode->kind);
    if (!entry)
        return;
    // Listed twice, it would be packed twice, and the second would fail.
    if (isListed(*entry)) {
        showMessageBox(this, kApplicationTitle, tr("%1 is already listed.").arg(toDisplay(entryLocation(*entry))));
        return;
    }
    if (!holdsMarkFile(entryLocation(*entry), *mode)
        && !MessageDialog::ask(this, kApplicationTitle,
                               tr("%1 holds no %2. Add it anyway?").arg(toDisplay(entryLocation(*entry)), mode->markFile),
                               tr("Add"), tr("Do not add"), false))
        return;
    found_->add(std::move(*entry));
    if (!searching_)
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
    // the other list; the source drops them in one step.
    const QModelIndex current = from->currentIndex();
    const int place = current.isValid() ? current.row() : rows.front();
    from->selectionModel()->clearSelection();
    const std::vector<int> landed = source.moveRowsTo(rows, target);
    // The keyboard keeps its place: the list that lost the entries has a
    // current, marked row where the cursor was (or its last row), so Enter
    // or Delete can be pressed again at once; the list that gained them has
    // just the arrivals marked.
    from->markRow(std::min(place, source.count() - 1));
    TEntryListBox* to = from == lbf ? lbs : lbf;
    to->markRows(landed);
}

void TForm1::lbsDragDrop(QObject* source)
{
    if (source == lbf)
        brClick();
}

void TForm1::lbfDragDrop(QObject* source)
{
    if (source == lbs)
        blClick();
}

bool TForm1::dropFits(const QString& path) const
{
    // The selected list is a running batch's queue: nothing joins it then.
    if (batchRunning_)
        return false;
    const ModeInfo* mode = findMode(cbmode->currentText());
    if (!mode || !paths::isAcceptedChosenFolder(fromDisplay(path)))
        return false;
    const QFileInfo info(path);
    if (mode->entryKind == EntryKind::map)
        return info.isFile() && modeMarks(*mode, fromDisplay(info.fileName()));
    // A MOD folder, as the add button takes one; the root has no name.
    return info.isDir() && !info.isRoot();
}

void TForm1::addDropped(const QStringList& paths, EntryListModel& list, TEntryListBox* box)
{
    std::vector<Entry> added;
    QStringList refused;
    const ModeInfo* mode = findMode(cbmode->currentText());
    const bool maps = mode && mode->entryKind == EntryKind::map;
    for (const QString& path : paths) {
        if (!dropFits(path)) {
            refused << path;
            continue;
        }
        PathString native = fromDisplay(QDir::cleanPath(path));
        if (maps) {
            added.push_back(mapEntry(native));
        } else if (std::optional<Entry> entry = modEntry(native, mode->kind)) {
            added.push_back(std::move(*entry));
        }
    }
    if (!added.empty()) {
        list.addAll(std::move(added));
        list.flush();
        box->setFocus();
    }
    if (!refused.isEmpty())
        showMessageBox(this, kApplicationTitle, leftOutHeading(mode), refused.join(QLatin1Char('\n')));
}

void TForm1::openPaths(const QStringList& paths)
{
    QStringList full;
    const ModeInfo* mode = nullptr;
    for (const QString& path : paths) {
        full << QFileInfo(path).absoluteFilePath();
        if (!mode)
            mode = modeOfPath(fromDisplay(full.back()));
    }
    if (full.isEmpty())
        return;
    if (!mode) {
        showMessageBox(this, kApplicationTitle, tr("These are neither maps nor MOD folders, so they were not added:"),
                       full.join(QLatin1Char('\n')));
        return;
    }
    cbmode->setCurrentIndex(cbmode->findText(mode->name));
    cbmodeClick();
    // A Quake 2 MOD among Quake ones is no entry of this mode.
    QStringList others;
    full.removeIf([&](const QString& path) {
        const bool other = modeOfPath(fromDisplay(path)) != mode;
        if (other)
            others << path;
        return other;
    });
    addDropped(full, *found_, lbf);
    if (!others.isEmpty())
        showMessageBox(this, kApplicationTitle, leftOutHeading(mode), others.join(QLatin1Char('\n')));
}

void TForm1::lbsDropFiles(const QStringList& paths) { addDropped(paths, *selected_, lbs); }
void TForm1::lbfDropFiles(const QStringList& paths) { addDropped(paths, *found_, lbf); }

// ---- conversion ---------------------------------------------------------

void TForm1::bgoClick()
{
    // While a batch runs the button is its stop button.
    if (batchRunning_) {
        requestStop();
        return;
    }
    const ModeInfo* mode = findMode(cbmode->currentText());
    if (!mode)
        return;
    // Nothing starts without an output folder and something to convert;
    // the user is told which is missing.
    QStringList missing;
    if (cbod->currentText().trimmed().isEmpty())
        missing << tr("Enter the output folder the archives go to.");
    if (selected_->count() == 0)
        missing << tr("Nothing to convert: move entries to the selected list first.");
    if (!missing.isEmpty()) {
        showMessageBox(this, kApplicationTitle, missing.join(QLatin1Char('\n')));
        return;
    }
    switch (mode->kind) {
    case ModeKind::Maps:
        ConvertMaps();
        break;
    case ModeKind::Q1Mods:
        ConvertQ1Mods();
        break;
    case ModeKind::Q2Mods:
        ConvertQ2Mods();
        break;
    }
}

// Whatever the mode, each entry is packed by the job of the mode that listed
// it: a MOD moved across in Maps mode is still packed as that MOD.
void TForm1::ConvertMaps() { runConversion(); }
void TForm1::ConvertQ1Mods() { runConversion(); }
void TForm1::ConvertQ2Mods() { runConversion(); }

void TForm1::requestStop() { conversion_->requestStop(); }

void TForm1::runConversion()
{
    // The output folder is checked first: nothing is built for a folder
    // that cannot take it, and the lists stay as they are.
    const int total = selected_->count();
    OutputFolderCheck output;
    if (total > 0) {
        output = checkOutputFolder(cbod->currentText());
        if (!output.error.isEmpty()) {
            showMessageBox(this, kApplicationTitle, output.error);
            return;
        }
    }

    rememberChoices(); // the output folder it is converting into
    std::vector<Entry> entries;
    entries.reserve(std::size_t(total));
    for (int row = 0; row < total; ++row)
        entries.push_back(selected_->at(row));
    // The selected list is the work queue. A delivered entry leaves it, in
    // display order, whatever order the jobs end in; a failed or stopped one
    // stays, so converting again retries it.
    removedByBatch_ = 0;
    batchNames_.clear();
    for (const Entry& e : entries)
        batchNames_ << e.display;
    itemShown_.clear();
    batchText_.clear();
    batchFolder_ = output.folder;
    batchClock_.start();
    batchTicker_->start();
    batchRunning_ = true;
    applyActivity(Activity::converting);
    showConvertAsStop(true);
    conversion_->start(std::move(entries), output.folder, settings_);
}

void TForm1::batchProgressed(const QString& text)
{
    batchText_ = text;
    showBatchProgress();
}

void TForm1::batchItemProgressed(int index, quint64 done, quint64 total)
{
    if (!batchRunning_)
        return;
    const int percent = total == 0 ? 0 : int(std::min<quint64>(100, done * 100 / total));
    itemShown_[index] = tr("%1 %").arg(QLocale().toString(percent));
    showBatchProgress();
}

void TForm1::batchItemChecking(int index)
{
    if (!batchRunning_)
        return;
    itemShown_[index] = tr("checking");
    showBatchProgress();
}

void TForm1::showBatchProgress()
{
    if (closing_ || !batchRunning_ || batchText_.isEmpty())
        return;
    QStringList lines{batchText_};
    QStringList items;
    for (const auto& [index, shown] : itemShown_)
        items << (itemShown_.size() == 1 ? shown : tr("%1: %2").arg(batchNames_.value(index), shown));
    if (!items.isEmpty())
        lines << items.join(QStringLiteral(", "));
    lines << tr("Elapsed: %1").arg(elapsedText(batchClock_.elapsed()));
    Form2->setPrompt(lines.join(QLatin1Char('\n')));
    if (!Form2->isVisible())
        showPrompt();
}

void TForm1::batchItemFinished(int index, const JobOutcome& outcome)
{
    itemShown_.erase(index);
    if (outcome.delivered) {
        selected_->removeAt(index - removedByBatch_);
        ++removedByBatch_;
    }
}

void TForm1::batchFinished()
{
    conversion_->wait();
    const BatchResult& result = conversion_->result();
    batchRunning_ = false;
    batchTicker_->stop();
    showConvertAsStop(false);
    Form2->hide();
    applyActivity(Activity::idle);
    if (closing_) {
        reportAfterClose(result);
        return;
    }
    const QStringList lines = batchReportLines(result);
    if (lines.isEmpty()) {
        reportPacked(result);
        return;
    }
    if (result.stopRequested) {
        showMessageBox(this, kApplicationTitle, stopSummary(result), stopDetails(result));
        return;
    }
    // One line per item, below the summary in a scrolling area.
    showMessageBox(this, kApplicationTitle, notPackedSummary(batchUndelivered(result)), lines.join(QLatin1Char('\n')));
}

void TForm1::reportPacked(const BatchResult& result)
{
    if (result.delivered == 0)
        return;
    PathString place = batchFolder_;
    while (place.size() > 1 && paths::endsWithSeparator(place, kPathSeparator))
        place.pop_back();
    const QString folder = toDisplay(place);
    const bool open = MessageDialog::ask(
        this, kApplicationTitle, tr("%n archive(s) packed into %1.", nullptr, result.delivered).arg(folder),
        tr("&Open folder"), tr("OK"), false);
    if (open && !QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        showMessageBox(this, kApplicationTitle, tr("The folder %1 could not be opened.").arg(folder));
}

void TForm1::reportAfterClose(const BatchResult& result)
{
    batchRunning_ = false;
    for (const QString& line : batchReportLines(result))
        std::fprintf(stderr, "trelvik: %s\n", qPrintable(line));
    FormClose(); // the staging folder may have emptied since the close
}
