#pragma once
// The program's message box: modal, no icon, one OK button, centred on the
// screen. Tests replace it with an interceptor that records the message.

#include <QString>
#include <functional>

class QWidget;

class MessageDialog {
public:
    using Interceptor = std::function<void(const QString& title, const QString& text)>;

    // Shows the box and returns when the user has closed it, or hands the
    // message to the interceptor when one is set.
    static void show(QWidget* parent, const QString& title, const QString& text);

    static void setInterceptor(Interceptor interceptor);
    static void resetInterceptor();
};

inline void showMessageBox(QWidget* parent, const QString& title, const QString& text)
{
    MessageDialog::show(parent, title, text);
}
