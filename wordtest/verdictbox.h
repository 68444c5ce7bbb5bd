#pragma once

#include <QLineEdit>
#include <QStringList>

// The judgement box: a read-only edit box that shows a verdict too long for one
// line on several lines, growing to hold them, like a label, while it keeps the
// edit box's focus and keys.
class VerdictBox : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

    // Lines drawn in place of the text; none (or one): the box draws its text itself.
    void setWrappedLines(const QStringList& lines);
    QStringList wrappedLines() const { return m_lines; }
    // The height the wrapped lines take, with the box's margins; 0 without them.
    int wrappedHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QStringList m_lines;
};
