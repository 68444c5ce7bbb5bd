#pragma once

// Answers the modal boxes a handler opens while it runs: a timer looks for
// QApplication::activeModalWidget() and hands each box it finds to the test.
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <functional>

class ModalAnswer
{
public:
    // answer gets each modal widget once and must close it.
    explicit ModalAnswer(std::function<void(QWidget*)> answer) : m_answer(std::move(answer))
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || modal == m_current)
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

// Records every message box (text as the box shows it, caption, icon) and presses its OK.
class MessageAnswer
{
public:
    struct Message
    {
        QString text;
        QString caption;
        QMessageBox::Icon icon;
    };

    MessageAnswer()
        : m_answer([this](QWidget* modal) {
              auto* box = qobject_cast<QMessageBox*>(modal);
              if (!box)
                  return;
              messages.push_back({shownText(box), box->windowTitle(), box->icon()});
              box->accept();
          })
    {
    }

    QStringList texts() const
    {
        QStringList result;
        for (const Message& message : messages)
            result << message.text;
        return result;
    }

    std::vector<Message> messages;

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

    ModalAnswer m_answer;
};
