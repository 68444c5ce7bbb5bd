#include "platform/windowframe.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
const char* const placedProperty = "mimiPlaced";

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

void showWindow(QWidget* window, FirstPlacement placement)
{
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
