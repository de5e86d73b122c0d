/*
 * Shows a summary with optional scrolling details, or a two-button question, as a modal box sized
 * to a screen's available area and placed over its owner's window before it opens. build does all
 * construction, sizing and placement; show and ask run the result and delete it. When set, the
 * process-wide answerer and interceptor stand in for the box: ask tries the answerer first, show
 * only the interceptor, and resetInterceptor clears both.
 */
#include "components/MessageDialog.h"

#include "components/CentreOnScreen.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QVBoxLayout>
#include <cmath>
#include <memory>
#include <utility>

namespace {

MessageDialog::Interceptor& interceptorHook()
{
    // Function-local statics, so a hook once set stays in force for every later call until it is
    // replaced or reset.
    static MessageDialog::Interceptor interceptor;
    return interceptor;
}

MessageDialog::Answerer& answererHook()
{
    static MessageDialog::Answerer answerer;
    return answerer;
}

// Room kept free above and below the box for the window manager's frame.
constexpr int kFrameAllowance = 48;
// The widest the box grows for long lines before they wrap.
constexpr int kMaxWidth = 640;
// The most lines of details shown at once; more scroll.
constexpr int kMaxDetailLines = 12;

// Sizes the details' text area: as wide as the longest line wants (within
// bounds), as tall as all of the text wants once wrapped at that width; the
// layout then cuts the text area to what fits and it scrolls.
void fitDetails(QDialog* box, QPlainTextEdit* list, const QString& details, int maxWidth, int maxHeight)
{
    const QFontMetrics fm(list->font());
    int widest = 0;
    for (const QString& line : details.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    const int frame = 2 * list->frameWidth() + 4;
    const int scrollBar = list->verticalScrollBar()->sizeHint().width();
    const int margin = 2 * int(list->document()->documentMargin());
    // The width covers the longest unwrapped line plus margins, frame and scroll bar, but stays 40
    // below maxWidth; longer lines wrap.
    const int width = std::min(widest + margin + frame + scrollBar, maxWidth - 40);
    list->setMinimumWidth(width);
    QTextDocument wrapped;
    wrapped.setDefaultFont(list->font());
    wrapped.setDocumentMargin(list->document()->documentMargin());
    wrapped.setPlainText(details);
    // A separate document wrapped at the text area's inner width measures the height all the
    // details need, without touching the widget.
    wrapped.setTextWidth(width - frame - scrollBar);
    const int wanted = int(std::ceil(wrapped.size().height())) + frame;
    // The minimum is the smaller of that height and three lines, so short details take no more
    // room than they use.
    list->setMinimumHeight(std::min(wanted, 3 * fm.lineSpacing() + margin + frame));
    box->ensurePolished();
    box->adjustSize();
    // After the box takes its natural size, rest is everything in it except the details area.
    const int rest = box->sizeHint().height() - list->sizeHint().height();
    const int bounded = kMaxDetailLines * fm.lineSpacing() + margin + frame;
    // The details get what they want, capped at 12 lines and at the height left over, but never
    // less than the minimum: with 16-pixel lines, a margin of 8 and a frame of 6, the cap is 206.
    list->setFixedHeight(std::max(list->minimumHeight(), std::min({wanted, bounded, maxHeight - rest})));
}

} // namespace

QString MessageDialog::wholeText(const QString& summary, const QString& details)
{
    // The summary, a blank line, then the details; it is copied when nothing is selected and
    // passed to the interceptor.
    return details.isEmpty() ? summary : summary + QLatin1String("\n\n") + details;
}

QDialog* MessageDialog::build(QWidget* parent, const QString& title, const QString& summary, const QString& details,
                              const QRect& fitIn)
{
    auto* box = new QDialog(parent);
    box->setObjectName(QStringLiteral("MessageBox"));
    box->setWindowTitle(title);
    box->setWindowModality(Qt::ApplicationModal);
    box->setAccessibleName(title);
    box->setAccessibleDescription(summary);

    auto* layout = new QVBoxLayout(box);
    auto* text = new QLabel(summary, box);
    text->setObjectName(QStringLiteral("summary"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(text);

    QPlainTextEdit* list = nullptr;
    if (!details.isEmpty()) {
        list = new QPlainTextEdit(details, box);
        list->setObjectName(QStringLiteral("details"));
        list->setReadOnly(true);
        list->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        list->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        list->setAccessibleName(QCoreApplication::translate("MessageDialog", "Details"));
        layout->addWidget(list, 1);
    }

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, box);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    ok->setFocus();
    QObject::connect(buttons, &QDialogButtonBox::accepted, box, &QDialog::accept);
    layout->addWidget(buttons);

    // Ctrl+C copies what is selected, or the whole message when nothing is.
    const QString whole = wholeText(summary, details);
    auto* copy = new QShortcut(QKeySequence::Copy, box);
    // list is null when there are no details; a selection in the details wins over one in the
    // summary.
    QObject::connect(copy, &QShortcut::activated, box, [whole, text, list] {
        QString chosen = text->selectedText();
        if (list && list->textCursor().hasSelection())
            chosen = list->textCursor().selection().toPlainText();
        QGuiApplication::clipboard()->setText(chosen.isEmpty() ? whole : chosen);
    });

    QRect area = fitIn;
    // With no area given, the parent's screen is used, else the primary screen, else a fixed 800
    // by 600.
    if (area.isEmpty()) {
        QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->availableGeometry() : QRect(0, 0, 800, 600);
    }
    // For a 1366 by 768 area this allows at most 640 wide and 720 high.
    const int maxWidth = std::min(kMaxWidth, area.width() - kFrameAllowance);
    const int maxHeight = area.height() - kFrameAllowance;
    if (list)
        fitDetails(box, list, details, maxWidth, maxHeight);
    // A short summary stays on one line; a long one wraps at a readable width.
    text->setMinimumWidth(std::min(text->fontMetrics().horizontalAdvance(summary) + 4, std::min(420, maxWidth - 40)));
    box->ensurePolished();
    box->adjustSize();
    box->resize(std::min(box->width(), maxWidth), std::min(box->height(), maxHeight));
    // Placed before it is shown (see CentreOnScreen.h): on the window it
    // speaks for, as far as the area allows, else on the area.
    QWidget* owner = parent ? parent->window() : nullptr;
    // A hidden owner is ignored, and the box is centred on the area itself.
    const QRect over = owner && owner->isVisible() ? owner->frameGeometry() : area;
    box->move(centredWithin(box->size(), over, area).topLeft());
    ok->setFocus();
    return box;
}

void MessageDialog::show(QWidget* parent, const QString& title, const QString& summary, const QString& details)
{
    if (const Interceptor& hook = interceptorHook()) {
        hook(title, wholeText(summary, details));
        return;
    }
    // The box is deleted as soon as exec returns.
    std::unique_ptr<QDialog> box(build(parent, title, summary, details));
    box->exec();
}

void MessageDialog::setInterceptor(Interceptor interceptor) { interceptorHook() = std::move(interceptor); }

void MessageDialog::resetInterceptor()
{
    interceptorHook() = nullptr;
    answererHook() = nullptr;
}

void MessageDialog::setAnswerer(Answerer answerer) { answererHook() = std::move(answerer); }

bool MessageDialog::ask(QWidget* parent, const QString& title, const QString& question, const QString& yes,
                        const QString& no, bool defaultYes)
{
    // The answerer's result is returned as is, ignoring defaultYes; with only an interceptor, the
    // question is reported and defaultYes returned.
    if (const Answerer& hook = answererHook())
        return hook(title, question);
    if (const Interceptor& hook = interceptorHook()) {
        hook(title, question);
        return defaultYes;
    }
    std::unique_ptr<QDialog> box(build(parent, title, question, {}));
    // This is the button box build made: clear removes its OK button, and its accepted signal,
    // already tied to accept, fires for the Yes role.
    auto* buttons = box->findChild<QDialogButtonBox*>();
    buttons->clear();
    QPushButton* yesButton = buttons->addButton(yes, QDialogButtonBox::YesRole);
    QPushButton* noButton = buttons->addButton(no, QDialogButtonBox::NoRole);
    // build connects only accepted; the No role emits rejected, so exec then returns something
    // other than Accepted.
    QObject::connect(buttons, &QDialogButtonBox::rejected, box.get(), &QDialog::reject);
    QPushButton* chosen = defaultYes ? yesButton : noButton;
    chosen->setDefault(true);
    chosen->setFocus();
    return box->exec() == QDialog::Accepted;
}
