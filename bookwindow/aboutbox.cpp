#include "bookwindow/aboutbox.h"

#include "platform/programicon.h"
#include "platform/windowframe.h"
#include "platform/windowlayout.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {
using Kind = ControlKind;

// The box's layout. Every label but the comments takes the size of its text.
const ControlLayout controls[] = {
    {u"frame", Kind::BevelPanel, {}, {7, 7, 258, 148}, {}, {}, 0, false, {}, {}},
    {u"iconLabel", Kind::Label, u"frame", {23, 7, 32, 32}, {}, {}, 0, false, {}, {}},
    {u"productLabel", Kind::SizedLabel, u"frame", {81, 15, 0, 0}, u"ミミズク帳", pGothic, 19, true, Colour::blue, {}},
    {u"versionLabel", Kind::SizedLabel, u"frame", {88, 45, 0, 0}, u"バージョン 1.1", pGothic, 15, true, Colour::maroon, {}},
    {u"copyrightLabel", Kind::SizedLabel, u"frame", {15, 75, 0, 0}, u"Copyright (C) 2026 ミミズク帳の作者", pGothic, 13,
     false, {}, {}},
    {u"commentsLabel", Kind::Label, u"frame", {15, 104, 210, 25},
     u"単語帳を作りながらテストができるので　楽しく、簡単に、単語が覚えられます。", pGothic, 12, false, Colour::green, {}},
    {u"okButton", Kind::Button, {}, {102, 165, 69, 23}, u"OK", {}, 0, false, {}, {}},
};

// The client size is also the base from which setDictionarySources works out the taller box.
const WindowLayout aboutBoxLayout{u"バージョン情報", {273, 195}, pGothic, 12, {}, controls};
}

AboutBox::AboutBox(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("aboutBox"));
    // A dialog frame with the close box only and no icon of its own.
    setFixedFrame(this, aboutBoxLayout.clientSize, WindowFrame::Dialog);
    // A transparent picture is used because a widget with no icon set takes the application's
    // icon.
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
    // Closing the box never ends the program, whichever windows are hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    buildControls();
}

void AboutBox::buildControls()
{
    const WindowControls made = buildWindow(this, aboutBoxLayout);
    QWidget* frame = nullptr;
    QLabel* iconLabel = nullptr;
    QLabel* commentsLabel = nullptr;
    // The names must match the table above, since the pointers are used without a check below.
    made.take(frame, u"frame");
    made.take(iconLabel, u"iconLabel");
    made.take(commentsLabel, u"commentsLabel");
    made.take(m_okButton, u"okButton");

    frame->setFocusPolicy(Qt::NoFocus);
    iconLabel->setPixmap(programIcon().pixmap(iconLabel->size()));
    commentsLabel->setWordWrap(true);
    commentsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    // The only control that takes the focus, and the default button.
    m_okButton->setDefault(true);
    connect(m_okButton, &QPushButton::clicked, this, &AboutBox::closeBox);
    // Giving the focus to the box itself passes it on to OK.
    setFocusProxy(m_okButton);
}

// The label is made at the first list that is not empty and reused afterwards. An empty list hides
// it and restores the designed size.
void AboutBox::setDictionarySources(const QStringList& sources)
{
    const QSize designed = aboutBoxLayout.clientSize;
    if (sources.isEmpty()) {
        if (m_sourcesLabel)
            m_sourcesLabel->hide();
        setFixedFrame(this, designed, WindowFrame::Dialog);
        return;
    }
    if (!m_sourcesLabel) {
        m_sourcesLabel = new QLabel(this);
        m_sourcesLabel->setObjectName(QStringLiteral("dictionarySourcesLabel"));
        m_sourcesLabel->setWordWrap(true);
        m_sourcesLabel->setTextFormat(Qt::PlainText);
        m_sourcesLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    }
    m_sourcesLabel->setText(QStringLiteral("単語の意味の候補に使う辞書：\n") + sources.join(u'\n'));
    const int width = designed.width() - 16;
    // Asked for after setText, as the height depends on how the text wraps at 257 pixels, the
    // box's 273 less 8 on each side.
    const int height = m_sourcesLabel->heightForWidth(width);
    m_sourcesLabel->setGeometry(8, designed.height(), width, height);
    // Needed each time: an earlier empty list may have hidden the label, and a child made under a
    // visible parent stays hidden until shown.
    m_sourcesLabel->show();
    // Adds the label and a margin of 8 below it: a label 40 high makes the box 195 + 40 + 8 = 243
    // high.
    setFixedFrame(this, QSize(designed.width(), designed.height() + height + 8), WindowFrame::Dialog);
}

// Enter presses OK wherever the focus is; Esc does nothing.
void AboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        m_okButton->click();
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void AboutBox::closeBox()
{
    // Sent before hiding, so a directly connected slot runs while the box is still visible.
    emit closedByOk();
    hide();
}
