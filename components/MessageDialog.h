#pragma once
// The program's message box: modal, no icon, one OK button, centred on the
// window it speaks for (kept on the screen). Tests replace it with an
// interceptor that records the message.
//
// A message is a summary and, optionally, details (one line per item). The
// summary stays on top; the details sit in a scrolling area below it, a
// dozen lines high at most, so the box stays small however many items it
// lists (and never grows past the screen's available height). All of its text can be selected and copied; Ctrl+C with nothing
// selected copies the whole message. Enter or Esc closes it.

#include <QRect>
#include <QString>
#include <functional>

class QDialog;

class QWidget;

class MessageDialog {
public:
    // Receives the title and the whole text: the summary, and the details
    // after one empty line when there are any.
    using Interceptor = std::function<void(const QString& title, const QString& text)>;

    // Shows the box and returns when the user has closed it, or hands the
    // message to the interceptor when one is set.
    static void show(QWidget* parent, const QString& title, const QString& summary, const QString& details = {});

    // The box itself, set up and placed but not shown (for tests that look at
    // its size and place); the caller owns it. It fits in `area`, by default
    // the available area of the parent's screen, centred on the parent's
    // window as far as the area allows (on the area when none is shown).
    static QDialog* build(QWidget* parent, const QString& title, const QString& summary, const QString& details,
                          const QRect& area = {});

    // The whole text as the interceptor and Ctrl+C see it.
    static QString wholeText(const QString& summary, const QString& details);

    static void setInterceptor(Interceptor interceptor);
    static void resetInterceptor();

    // A question with two answers, laid out as the message box is; true for
    // yes. Enter gives the default answer, Esc or closing the box no. The
    // answerer, when set, answers instead (tests); else the interceptor,
    // when set, is told the question and the default answer is taken.
    using Answerer = std::function<bool(const QString& title, const QString& question)>;
    static bool ask(QWidget* parent, const QString& title, const QString& question, const QString& yes,
                    const QString& no, bool defaultYes);
    static void setAnswerer(Answerer answerer);
};

inline void showMessageBox(QWidget* parent, const QString& title, const QString& summary, const QString& details = {})
{
    MessageDialog::show(parent, title, summary, details);
}
