// The list under the Japanese box: the dictionaries' meanings of the English half,
// and the word book's line that has it already.
#include "bookwindow/mainwindow.h"

#include "bookwindow/candidatelist.h"
#include "bookwindow/entrychoices.h"
#include "bookwindow/wordbookeditor.h"
#include "platform/entrybox.h"
#include "platform/messagebox.h"
#include "platform/programidentity.h"
#include "wordbook/duplicates.h"
#include "wordbook/wordbookdocument.h"

#include <QEvent>
#include <QTextBlock>

void MainWindow::setDictionaries(std::shared_ptr<const Dictionaries> dictionaries)
{
    m_dictionaries = dictionaries && !dictionaries->isEmpty() ? std::move(dictionaries) : nullptr;
    m_lookedUpEnglish.clear();
    m_candidates.clear();
    if (!m_dictionaries)
        m_candidateList->dismiss();
}

std::vector<EntryChoice> MainWindow::entryChoicesNow()
{
    if (!m_dictionaries)
        return {};
    const QString english = m_englishBox->text();
    if (english != m_lookedUpEnglish || m_candidates.empty()) {
        m_lookedUpEnglish = english;
        m_candidates = m_dictionaries->candidates(english);
    }
    // The whole word book is searched, also one still coming in piece by piece.
    finishLoading();
    const int line = english.trimmed().isEmpty() ? -1 : findLineOfEnglish(wordBook().snapshot(), english);
    return entryChoices(line, line >= 0 ? wordBook().line(line) : QString(), m_japaneseBox->text(), m_candidates);
}

bool MainWindow::handleJapaneseKey(int key)
{
    if (!m_dictionaries)
        return false;
    if (key == Qt::Key_Down && !m_candidateList->isVisible())
        m_candidateList->showChoices(entryChoicesNow());
    return m_candidateList->handleKey(key);
}

void MainWindow::takeChoice(const EntryChoice& choice)
{
    m_candidateList->dismiss();
    switch (choice.kind) {
    case EntryChoice::Kind::Meaning:
        // In the box, for the next Enter to append as ever.
        m_japaneseBox->setText(choice.text);
        return;
    case EntryChoice::Kind::Existing: {
        const QString english = m_englishBox->text().trimmed();
        startNextEntry();
        showNotice(this, programTitle,
                   QStringLiteral("「%1」はもう単語帳にあります（%2）。追加しませんでした。").arg(english, choice.text));
        break;
    }
    case EntryChoice::Kind::AddMeaning:
        finishLoading();
        wordBook().appendToLine(choice.line, meaningSeparator + choice.text);
        startNextEntry();
        break;
    }
    // The line is shown, with the caret at its start.
    const QTextBlock block = m_editor->document()->findBlockByNumber(choice.line);
    if (block.isValid()) {
        m_editor->setTextCursor(QTextCursor(block));
        m_editor->ensureCursorVisible();
    }
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_japaneseBox && event->type() == QEvent::FocusOut)
        m_candidateList->dismiss();
    return QWidget::eventFilter(watched, event);
}

void MainWindow::hideEvent(QHideEvent* event)
{
    m_candidateList->dismiss();
    QWidget::hideEvent(event);
}

void MainWindow::moveEvent(QMoveEvent* event)
{
    m_candidateList->dismiss();
    QWidget::moveEvent(event);
}
