/*
 * Paints several lines in a QLineEdit, which by itself draws only one; with fewer than two lines
 * the base class paints as usual.
 */
#include "wordtest/verdictbox.h"

#include <QPainter>

namespace {
// Where an edit box without a frame starts its text, as Qt's own does.
constexpr int textMargin = 2;
}

void VerdictBox::setWrappedLines(const QStringList& lines)
{
    m_lines = lines.size() > 1 ? lines : QStringList();
    update();
}

int VerdictBox::wrappedHeight() const
{
    // Three lines at a spacing of 16 need 3 * 16 + 2 * 2 = 52 pixels.
    return m_lines.isEmpty() ? 0 : int(m_lines.size()) * fontMetrics().lineSpacing() + 2 * textMargin;
}

void VerdictBox::paintEvent(QPaintEvent* event)
{
    if (m_lines.isEmpty()) {
        QLineEdit::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), palette().brush(QPalette::Base));
    painter.setPen(palette().color(QPalette::Text));
    const QFontMetrics metrics = fontMetrics();
    // drawText() takes a baseline, so the first lies one ascent below the margin.
    int baseline = textMargin + metrics.ascent();
    for (const QString& line : m_lines) {
        painter.drawText(textMargin, baseline, line);
        baseline += metrics.lineSpacing();
    }
}
