/*
 * Builds the prompt window as one read-only text box that fills a fixed 315 x 76 frameless tool
 * window. Every text it shows goes through setPrompt, which clears the box and centres the new
 * text. setSearchProgress builds a two-line prompt from the counts and a shortened folder name.
 * placeBeside moves the window next to the main one by placePrompt's rule.
 */
#include "ui/Unit2.h"

#include "components/FontByName.h"
#include "components/LblEffct.h"
#include "ui/PromptPlacement.h"

#include <QGuiApplication>
#include <QLocale>
#include <QScreen>

#include <QTextEdit>

TForm2::TForm2(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form2"));
    setWindowTitle(tr("Prompt"));
    setFixedSize(315, 76);
    // It never takes the focus: keys keep going to the main window (Esc
    // stops a search or a batch) while it shows how the work goes.
    setAttribute(Qt::WA_ShowWithoutActivating);

    // The memo covers the whole window. With no focus and no scroll bars it only shows text, and
    // text beyond the box stays out of view.
    Memo1 = new QTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setGeometry(0, 0, 315, 76);
    Memo1->setReadOnly(true);
    Memo1->setFrameShape(QFrame::NoFrame);
    Memo1->setFocusPolicy(Qt::NoFocus);
    Memo1->setLineWrapMode(QTextEdit::WidgetWidth);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Memo1->setFont(fontByName(QStringLiteral("Comic Sans MS"), 13, true));
    QPalette pal = Memo1->palette();
    pal.setColor(QPalette::Base, Qt::black);
    pal.setColor(QPalette::Text, TLabelEffect::textColor());
    Memo1->setPalette(pal);
}

void TForm2::setPrompt(const QString& line)
{
    // Cleared first, so an empty line leaves the box blank instead of keeping the last prompt.
    Memo1->clear();
    if (!line.isEmpty()) {
        Memo1->setPlainText(line);
        // Alignment is a block format, so it is merged over the whole document after the text is
        // set; both lines of a search prompt end up centred.
        QTextCursor all(Memo1->document());
        all.select(QTextCursor::Document);
        QTextBlockFormat centred;
        centred.setAlignment(Qt::AlignHCenter);
        all.mergeBlockFormat(centred);
    }
}

QString TForm2::promptText() const { return Memo1->toPlainText(); }

void TForm2::placeBeside(const QWidget* main)
{
    // A window not yet shown may have no screen, so the primary one is used; with no screen at all
    // the window stays where it is.
    const QScreen* screen = main->screen() ? main->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    move(placePrompt(main->frameGeometry(), size(), screen->availableGeometry()).topLeft());
}

void TForm2::setSearchProgress(int folders, int matches, const QString& folder)
{
    const QLocale locale;
    // %Ln writes the folder count in the locale's digits and picks the plural by it; matches goes
    // through the same QLocale.
    const QString counts = tr("Searching: %Ln folder(s), %1 found", nullptr, folders).arg(locale.toString(matches));
    const QFontMetrics metrics(Memo1->font());
    // Room for the folder line: the viewport less the document margin on each side and 4 pixels'
    // slack, never under 40. A 315-wide viewport with the default margin of 4 gives 315 - 8 - 4 =
    // 303.
    const int width = Memo1->viewport()->width() - 2 * int(Memo1->document()->documentMargin()) - 4;
    setPrompt(counts + QLatin1Char('\n') + metrics.elidedText(folder, Qt::ElideMiddle, std::max(width, 40)));
}
