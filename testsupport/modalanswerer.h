#pragma once

// Answers the modal boxes a handler opens while it runs: a timer looks for
// QApplication::activeModalWidget() and hands each box it finds to the test.
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <functional>

class ModalAnswerer
{
public:
    // answer gets each shown modal widget once and must close it.
    explicit ModalAnswerer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || modal == m_current)
                return;
            m_current = modal;
            m_answer(modal);
            m_current = nullptr;
        });
        m_timer.start();
    }

private:
    std::function<void(QWidget*)> m_answer;
    QWidget* m_current = nullptr;
    QTimer m_timer;
};

// Records every message box (caption, text as the box shows it, icon, the windows
// visible beside it) and presses its OK.
class MessageBoxAnswerer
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
        : m_answerer([this](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              if (!box)
                  return;
              boxes.append({box->windowTitle(), shownText(box), box->icon(), visibleWindowsBeside(box)});
              if (QAbstractButton* ok = box->button(QMessageBox::Ok))
                  ok->click();
              else
                  box->accept();
          })
    {
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Box& box : boxes)
            result << box.text;
        return result;
    }

    QList<Box> boxes;

private:
    // A box that takes its text for markup shows something else than the text.
    static QString shownText(const QMessageBox* box)
    {
        const QString text = box->text();
        const bool markup = box->textFormat() == Qt::RichText
            || (box->textFormat() == Qt::AutoText && Qt::mightBeRichText(text));
        if (!markup)
            return text;
        QTextDocument document;
        document.setHtml(text);
        return document.toPlainText();
    }

    static QStringList visibleWindowsBeside(const QWidget* box)
    {
        QStringList visible;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window != box && window->isVisible())
                visible.append(window->objectName());
        }
        return visible;
    }

    ModalAnswerer m_answerer;
};
