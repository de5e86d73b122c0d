#include "components/MessageDialog.h"
#include "components/CentreOnScreen.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <QShowEvent>
#include <utility>

namespace {

MessageDialog::Interceptor& interceptorHook()
{
    static MessageDialog::Interceptor interceptor;
    return interceptor;
}

// QMessageBox settles its size when shown; centre it on the screen then.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        centreOnScreen(this);
    }
};

} // namespace

void MessageDialog::show(QWidget* parent, const QString& title, const QString& text)
{
    if (const Interceptor& hook = interceptorHook()) {
        hook(title, text);
        return;
    }
    CentredMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void MessageDialog::setInterceptor(Interceptor interceptor) { interceptorHook() = std::move(interceptor); }

void MessageDialog::resetInterceptor() { interceptorHook() = nullptr; }
