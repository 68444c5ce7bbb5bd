#include "platform/windowframe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QWidget>

#include <cmath>

namespace {
const char* const placedProperty = "mimiPlaced";
const char* const framesProperty = "mimiFramesAbove";

// The frame of a scroll area drawn once more above its contents. At a fractional
// scale factor (1.25, 1.5, 1.75) the frame's 1-pixel line falls between device
// pixels, and the viewport or a scroll bar, whose area is rounded out to whole
// device pixels, paints over it: a side of the frame disappears (at 1.5 the right
// and bottom of the word book editor). Drawn by a child that lies above the others,
// lets every mouse event through and paints nothing but the frame, on the outermost
// device pixels wholly inside the area, the frame is always seen; at whole scale
// factors it draws over the frame's own pixels in the same colour.
class FrameAbove : public QWidget
{
public:
    explicit FrameAbove(QAbstractScrollArea* area) : QWidget(area), m_area(area)
    {
        setObjectName(QStringLiteral("frameAbove"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(area->rect());
        area->installEventFilter(this);
        show();
        raise();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_area && event->type() == QEvent::Resize)
            setGeometry(m_area->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        // As QFrame::drawFrame draws it, for the scroll area's own state (focus,
        // enabled) and style.
        QStyleOptionFrame option;
        option.initFrom(m_area);
        option.frameShape = QFrame::Shape(m_area->frameShape());
        switch (m_area->frameShape()) {
        case QFrame::Box:
        case QFrame::HLine:
        case QFrame::VLine:
        case QFrame::StyledPanel:
        case QFrame::Panel:
            option.lineWidth = m_area->lineWidth();
            option.midLineWidth = m_area->midLineWidth();
            break;
        default:
            option.lineWidth = m_area->frameWidth();
            break;
        }
        if (m_area->frameShadow() == QFrame::Sunken)
            option.state |= QStyle::State_Sunken;
        else if (m_area->frameShadow() == QFrame::Raised)
            option.state |= QStyle::State_Raised;
        // In whole device pixels: the frame on the device pixels that lie wholly
        // inside the area, drawn with a transform that maps onto device pixels.
        QPainter painter(this);
        const QTransform toDevice = painter.deviceTransform();
        const QRectF device = toDevice.mapRect(QRectF(rect()));
        const QPoint topLeft(int(std::ceil(device.left() - 0.001)), int(std::ceil(device.top() - 0.001)));
        const QPoint end(int(std::floor(device.right() + 0.001)), int(std::floor(device.bottom() + 0.001)));
        option.rect = QRect(topLeft, QSize(end.x() - topLeft.x(), end.y() - topLeft.y()));
        painter.setWorldTransform(toDevice.inverted());
        m_area->style()->drawControl(QStyle::CE_ShapedFrame, &option, &painter, m_area);
    }

private:
    QAbstractScrollArea* m_area;
};

// Gives every framed scroll area of window its frame above the contents, once.
void drawScrollAreaFramesAbove(QWidget* window)
{
    if (window->property(framesProperty).toBool())
        return;
    window->setProperty(framesProperty, true);
    for (QAbstractScrollArea* area : window->findChildren<QAbstractScrollArea*>()) {
        if (area->frameShape() != QFrame::NoFrame && area->frameWidth() > 0)
            new FrameAbove(area);
    }
}

QRect placementArea(FirstPlacement placement)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    return placement == FirstPlacement::CentreOnDesktop ? screen->virtualGeometry() : screen->geometry();
}

// The frame's size before the window manager has framed the window: the client
// size plus the frame of an already framed window, or the client size alone.
QSize expectedFrameSize(QWidget* window)
{
    const QRect frame = window->frameGeometry();
    const QRect client = window->geometry();
    if (window->testAttribute(Qt::WA_WState_Created) && frame != client)
        return frame.size();
    return client.size();
}
}

void setFixedFrame(QWidget* window, QSize clientSize)
{
    window->setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                           | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
}

QPoint centredInArea(const QRect& area, QSize frameSize)
{
    const int left = (area.width() - frameSize.width()) / 2;
    const int top = (area.height() - frameSize.height()) / 2;
    return area.topLeft() + QPoint(qMax(0, left), qMax(0, top));
}

QPoint reachablePosition(QPoint stored, QSize frameSize, const QList<QRect>& screens, QPoint fallback)
{
    const int titleBar = 24;
    const int grip = qMin(40, frameSize.width());
    for (const QRect& screen : screens) {
        const int across = qMin(stored.x() + frameSize.width(), screen.x() + screen.width()) - qMax(stored.x(), screen.x());
        if (stored.y() >= screen.top() && stored.y() <= screen.bottom() + 1 - titleBar && across >= grip)
            return stored;
    }
    return fallback;
}

QPoint reachablePosition(QPoint stored, QSize frameSize, QPoint fallback)
{
    QList<QRect> screens;
    for (const QScreen* screen : QGuiApplication::screens())
        screens << screen->geometry();
    return reachablePosition(stored, frameSize, screens, fallback);
}

void showWindow(QWidget* window, FirstPlacement placement)
{
    drawScrollAreaFramesAbove(window);
    if (placement != FirstPlacement::Keep && !window->property(placedProperty).toBool()) {
        window->move(centredInArea(placementArea(placement), expectedFrameSize(window)));
        window->setProperty(placedProperty, true);
    }
    // A window that is being shown comes up in front; only a visible one is raised.
    if (window->isVisible())
        window->raise();
    else
        window->show();
    window->activateWindow();
    // A window hidden while it had the focus may still be the platform's focus
    // window (the offscreen platform never takes it back); the platform then reports
    // no change, and the widgets would never learn that the window is active again.
    if (QGuiApplication::focusWindow() == window->windowHandle() && QApplication::activeWindow() != window) {
        QT_WARNING_PUSH
        QT_WARNING_DISABLE_DEPRECATED
        QApplication::setActiveWindow(window);
        QT_WARNING_POP
    }
}
