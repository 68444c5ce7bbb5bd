#include "bookwindow/aboutbox.h"

#include "bookwindow/mainwindow.h"
#include "platform/entrybox.h"
#include "platform/fonts.h"
#include "platform/programicon.h"
#include "platform/windowframe.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <qdrawutil.h>

namespace {
// A panel with a lowered outer and a raised inner bevel, one pixel each.
class BevelPanel : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRect outer = rect();
        qDrawShadePanel(&painter, outer, palette(), true, 1);
        qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

// The box's layout at 96 dpi.
const QSize clientSize(273, 195);
const QRect panelPlace(7, 7, 258, 148);
const QRect iconPlace(23, 7, 32, 32);
const QPoint productNamePlace(81, 15);
const QPoint versionPlace(88, 45);
const QPoint copyrightPlace(15, 75);
const QRect commentsPlace(15, 104, 210, 25);
const QRect okButtonPlace(102, 165, 69, 23);

const QColor clBlue(0, 0, 255);
const QColor clMaroon(128, 0, 0);
const QColor clGreen(0, 128, 0);

QLabel* makeLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// A label sized to its text at its place.
void placeSizedToText(QLabel* label, QPoint topLeft)
{
    label->move(topLeft);
    label->adjustSize();
}
}

AboutBox::AboutBox(MainWindow* mainWindow, QWidget* parent) : QWidget(parent), m_mainWindow(mainWindow)
{
    setWindowTitle(QStringLiteral("バージョン情報"));
    // A dialog frame with the close box only and no icon of its own.
    setFixedFrame(this, clientSize, WindowFrame::Dialog);
    QPixmap noIcon(16, 16);
    noIcon.fill(Qt::transparent);
    setWindowIcon(QIcon(noIcon));
    // Closing the box never ends the program, whichever windows are hidden.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(windowFont(pGothic, 12));
    buildControls();
}

void AboutBox::buildControls()
{
    frame = new BevelPanel(this);
    frame->setGeometry(panelPlace);
    frame->setFocusPolicy(Qt::NoFocus);

    iconLabel = new QLabel(frame);
    iconLabel->setGeometry(iconPlace);
    iconLabel->setPixmap(programIcon().pixmap(iconPlace.size()));

    productLabel = makeLabel(frame, QStringLiteral("ミミズク帳"), windowFont(pGothic, 19, true), clBlue);
    placeSizedToText(productLabel, productNamePlace);
    versionLabel = makeLabel(frame, QStringLiteral("バージョン 1.1"), windowFont(pGothic, 15, true), clMaroon);
    placeSizedToText(versionLabel, versionPlace);
    copyrightLabel = makeLabel(frame, QStringLiteral("Copyright (C) 2026 ミミズク帳の作者"), windowFont(pGothic, 13),
                          palette().color(QPalette::WindowText));
    placeSizedToText(copyrightLabel, copyrightPlace);
    commentsLabel = makeLabel(frame,
                         QStringLiteral("単語帳を作りながらテストができるので　楽しく、簡単に、単語が覚えられます。"),
                         windowFont(pGothic, 12), clGreen);
    commentsLabel->setWordWrap(true);
    commentsLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    commentsLabel->setGeometry(commentsPlace);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setGeometry(okButtonPlace);
    // The only control that takes the focus, and the default button.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &AboutBox::closeBox);
    setFocusProxy(okButton);
}

// Enter presses OK wherever the focus is; Esc does nothing.
void AboutBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        okButton->click();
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
    if (m_mainWindow && m_mainWindow->isVisible()) {
        m_mainWindow->activateWindow();
        m_mainWindow->englishBox->setFocus();
    }
    hide();
}
