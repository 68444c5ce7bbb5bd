#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTimer>

// Answers every modal message box with OK as soon as it is open, and records what
// it showed and which windows were visible at that moment.
class MessageBoxAnswerer : public QObject
{
public:
    struct Box
    {
        QString caption;
        QString text;
        QMessageBox::Icon icon;
        QStringList visibleWindows;  // object names
    };

    MessageBoxAnswerer()
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxAnswerer::answer);
        m_timer.start(5);
    }

    QList<Box> boxes;

private:
    void answer()
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        QStringList visible;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != box && window->isVisible())
                visible.append(window->objectName());
        }
        boxes.append({box->windowTitle(), box->text(), box->icon(), visible});
        box->button(QMessageBox::Ok)->click();
    }

    QTimer m_timer;
};
