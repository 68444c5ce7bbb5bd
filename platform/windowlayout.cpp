/*
 * Turns a table of layout rows into live Qt widgets. buildWindow sets up the window itself, then
 * takes each row through makeControl, which picks the widget class, and applyControlLayout, which
 * gives it name, place, font and colours. Finished widgets go into a name table, where later rows
 * look up their parents, so a parent's row has to come before its children's. A missing parent or
 * control ends the program through missingControl.
 */
#include "platform/windowlayout.h"

#include "platform/enterbutton.h"
#include "platform/entrybox.h"

#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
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
        // One pixel further in on each side, so the raised bevel does not paint over the lowered
        // one: a 10 by 10 panel gets it as 8 by 8 at (1, 1).
        qDrawShadePanel(&painter, outer.adjusted(1, 1, -1, -1), palette(), false, 1);
    }
};

QLabel* makeLabel(QStringView text, QWidget* parent)
{
    auto* label = new QLabel(parent);
    // Word book entries such as "take <a> look" are shown as typed, never as markup.
    label->setTextFormat(Qt::PlainText);
    label->setText(text.toString());
    return label;
}

QWidget* makeControl(const ControlLayout& control, QWidget* parent, const MakeOwnControl& makeOwn)
{
    switch (control.kind) {
    case ControlKind::Label:
    case ControlKind::SizedLabel:
        return makeLabel(control.text, parent);
    case ControlKind::Button:
        return new QPushButton(control.text.toString(), parent);
    case ControlKind::EnterButton:
        return new EnterButton(control.text.toString(), parent);
    case ControlKind::RadioButton:
        return new QRadioButton(control.text.toString(), parent);
    case ControlKind::EntryBox: {
        auto* box = new EntryBox(parent);
        box->setText(control.text.toString());
        return box;
    }
    case ControlKind::LineEdit: {
        auto* box = new QLineEdit(parent);
        box->setText(control.text.toString());
        return box;
    }
    case ControlKind::ListBox:
        return new QListWidget(parent);
    case ControlKind::Panel: {
        auto* panel = new QFrame(parent);
        panel->setFrameStyle(QFrame::Box | QFrame::Plain);
        panel->setLineWidth(1);
        if (!control.text.isEmpty()) {
            // The panel's caption, left-aligned inside the border.
            QLabel* caption = makeLabel(control.text, panel);
            caption->setObjectName(control.name.toString() + QStringLiteral("Caption"));
            // Relative to the panel and clear of its one-pixel border: a 100 by 20 panel gives a
            // caption of 98 by 18. The panel's font, set later, reaches the caption by
            // inheritance.
            caption->setGeometry(1, 1, control.geometry.width() - 2, control.geometry.height() - 2);
            caption->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        }
        return panel;
    }
    case ControlKind::BevelPanel:
        return new BevelPanel(parent);
    case ControlKind::GroupBox:
        return new QGroupBox(control.text.toString(), parent);
    case ControlKind::Own:
        // Without a maker, or when the maker returns null, the row yields null and buildWindow
        // stops the program.
        return makeOwn ? makeOwn(control, parent) : nullptr;
    }
    return nullptr;
}

void setColours(QWidget* widget, std::optional<QRgb> text, std::optional<QRgb> background)
{
    // An empty optional leaves the inherited colour. QColor(QRgb) ignores the alpha byte, so
    // constants such as 0xFF0000 come out opaque.
    if (text)
        setTextColour(widget, QColor(*text));
    if (background)
        setBackgroundColour(widget, QColor(*background));
}

void applyControlLayout(QWidget* widget, const ControlLayout& control)
{
    widget->setObjectName(control.name.toString());
    widget->setGeometry(control.geometry);
    if (!control.fontFace.isEmpty())
        widget->setFont(windowFont(control.fontFace.toString(), control.fontPixels, control.bold));
    if (control.kind == ControlKind::Panel) {
        // The border is a plain black line; the text colour is the caption's.
        setColours(widget, Colour::black, control.background);
        // Runs before later rows can put labels into the panel, so the label found is the caption;
        // a panel without text has none.
        if (auto* caption = widget->findChild<QLabel*>())
            setColours(caption, control.textColour, {});
    } else {
        setColours(widget, control.textColour, control.background);
    }
    // Has to follow the font, which decides the size; the row's top-left stays.
    if (control.kind == ControlKind::SizedLabel)
        widget->adjustSize();
}
}

WindowControls buildWindow(QWidget* window, const WindowLayout& layout, const MakeOwnControl& makeOwn)
{
    window->setWindowTitle(layout.caption.toString());
    window->setFixedSize(layout.clientSize);
    window->setFont(windowFont(layout.fontFace.toString(), layout.fontPixels));
    if (layout.background)
        setBackgroundColour(window, QColor(*layout.background));

    WindowControls made;
    QList<QWidget*> tabStops;
    for (const ControlLayout& control : layout.controls) {
        QWidget* parent = control.parent.isEmpty() ? window : made.widget(control.parent);
        if (!parent)
            WindowControls::missingControl(control.parent);
        QWidget* widget = makeControl(control, parent, makeOwn);
        if (!widget)
            WindowControls::missingControl(control.name);
        applyControlLayout(widget, control);
        // The key is a view, not a copy, so the layout's names must outlive the returned
        // WindowControls. A repeated name replaces the earlier entry.
        made.m_made.insert(control.name, widget);
        if (widget->focusPolicy() & Qt::TabFocus)
            tabStops.append(widget);
    }
    // Links neighbours: three stops give the calls (0, 1) and (1, 2), fewer than two give none.
    for (qsizetype i = 1; i < tabStops.size(); ++i)
        QWidget::setTabOrder(tabStops[i - 1], tabStops[i]);
    return made;
}

void WindowControls::missingControl(QStringView name)
{
    qFatal("window layout: no control %s of the expected kind", qPrintable(name.toString()));
}

void setTextColour(QWidget* widget, const QColor& colour)
{
    // Changes a copy of the current palette, so a background set earlier survives. Widget classes
    // draw their text with different roles, hence three.
    QPalette palette = widget->palette();
    for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, colour);
    widget->setPalette(palette);
}

void setBackgroundColour(QWidget* widget, const QColor& colour)
{
    QPalette palette = widget->palette();
    // Window is the backdrop of plain widgets such as labels, Base that of edit boxes and lists.
    palette.setColor(QPalette::Window, colour);
    palette.setColor(QPalette::Base, colour);
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}
