#include "bookwindow/tdform2.h"

#include "platform/entrybox.h"
#include "store/wordbook.h"

#include <QCloseEvent>
#include <QPlainTextEdit>

TDForm2::TDForm2(const QString& executablePath, QWidget* parent) : QWidget(parent)
{
    Q_UNUSED(executablePath);
    setWindowTitle(QStringLiteral("ミミズク帳"));
    buildControls();
    buildTools();
}

TDForm2::~TDForm2() = default;

void TDForm2::buildControls()
{
    M1 = new QPlainTextEdit(this);
    Eng = new EntryBox(this);
    Jap = new EntryBox(this);
}

WordBook TDForm2::wordBook() const { return WordBook(M1->document()); }
void TDForm2::applyEditorColour(const QColor&) {}
void TDForm2::FormCreate() {}
void TDForm2::FormDestroy() {}
void TDForm2::FormShow() {}
bool TDForm2::EngKeyPress() { return false; }
bool TDForm2::JapKeyPress() { return false; }
void TDForm2::EngChange() {}
void TDForm2::JapChange() {}
void TDForm2::M1Change() {}
void TDForm2::UndoButtonClick() {}
void TDForm2::OKButtonClick() { close(); }
void TDForm2::TestButtonClick() { emit testRequested(); }

void TDForm2::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
}

void TDForm2::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closed();
}
