#include "platform/ui/qt_services.h"

#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>

#include "platform/ui/qt_text.h"

namespace kursy {
namespace {

// A box whose only button is not a cancel button: Escape and the close button do nothing, so
// the box ends only through its button.
class NoCancelBox : public QMessageBox {
  public:
    using QMessageBox::QMessageBox;

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        if (event->key() == Qt::Key_Escape) return;
        QMessageBox::keyPressEvent(event);
    }
    void closeEvent(QCloseEvent* event) override {
        if (clickedButton() == nullptr) {
            event->ignore();
            return;
        }
        QMessageBox::closeEvent(event);
    }
};

// Standard button texts would follow Qt's translation, not the program: they are set here.
void RunBox(QMessageBox& box, const QString& caption, QMessageBox::Icon icon, const QString& text,
            const QString& button, QMessageBox::ButtonRole role, bool cancels) {
    box.setWindowTitle(caption);
    box.setIcon(icon);
    box.setText(text);
    box.setTextFormat(Qt::PlainText);
    QPushButton* only = box.addButton(button, role);
    box.setDefaultButton(only);
    if (cancels) box.setEscapeButton(only);
    box.exec();
}

}  // namespace

void QtServices::SetTitle(const AnsiString& title) {
    title_ = ToQString(title);
}

void QtServices::ShowMessage(const AnsiString& text) {
    QMessageBox box;
    RunBox(box, title_, QMessageBox::NoIcon, ToQString(text), QStringLiteral("OK"),
           QMessageBox::AcceptRole, true);
}

void QtServices::ShowErrorDialog(const AnsiString& text) {
    NoCancelBox box;
    box.setWindowFlag(Qt::WindowCloseButtonHint, false);
    RunBox(box, QStringLiteral("Error"), QMessageBox::Critical, ToQString(text),
           QStringLiteral("&Yes"), QMessageBox::YesRole, false);
}

void QtServices::ShowException(const AnsiString& message) {
    QMessageBox box;
    RunBox(box, title_, QMessageBox::Critical, ToQString(message), QStringLiteral("OK"),
           QMessageBox::AcceptRole, true);
}

}  // namespace kursy
