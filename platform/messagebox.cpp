#include "platform/messagebox.h"

#include "platform/windowframe.h"

void showMessageBox(QWidget* parent, const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    QMessageBox box(icon, caption, text, QMessageBox::Ok, parent);
    // Messages quote the learner's text and file names, which are never markup.
    box.setTextFormat(Qt::PlainText);
    // Centred on the screen by its frame, title bar included.
    centreFrameOnScreenWhenShown(&box);
    box.exec();
}

QMessageBox* showNotice(QWidget* window, const QString& caption, const QString& text, QMessageBox::Icon icon)
{
    auto* box = new QMessageBox(icon, caption, text, QMessageBox::Ok, window);
    box->setTextFormat(Qt::PlainText);
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setAttribute(Qt::WA_ShowWithoutActivating);
    centreFrameOnScreenWhenShown(box);
    box->show();
    return box;
}
