#include "platform/windowframe.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEvent>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QThread>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <optional>

#if defined(MIMI_WITH_XCB) && QT_CONFIG(xcb)
#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>
#define MIMI_ASKS_X11_FRAME_EXTENTS 1
#endif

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

#ifdef MIMI_ASKS_X11_FRAME_EXTENTS
// How long the window manager is given to say what frame it will put around a window
// it has not framed yet. Window managers answer within milliseconds; one that never
// does costs the program this much once per window, at its first showing.
constexpr int frameExtentsWaitMs = 200;

struct FreeReply
{
    void operator()(void* reply) const { std::free(reply); }
};
template <typename Reply>
using ReplyPointer = std::unique_ptr<Reply, FreeReply>;

xcb_atom_t internAtom(xcb_connection_t* connection, const char* name)
{
    const ReplyPointer<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, false, uint16_t(qstrlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// The frame extents the window manager has set on window (_NET_FRAME_EXTENTS: left,
// right, top, bottom), if it has.
std::optional<QMargins> announcedFrameExtents(xcb_connection_t* connection, xcb_window_t window, xcb_atom_t extents)
{
    const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, window, extents, XCB_ATOM_CARDINAL, 0, 4), nullptr));
    if (!reply || reply->format != 32 || xcb_get_property_value_length(reply.get()) != 4 * 4)
        return std::nullopt;
    const auto* value = static_cast<const uint32_t*>(xcb_get_property_value(reply.get()));
    return QMargins(int(value[0]), int(value[2]), int(value[1]), int(value[3]));
}

// Whether the running window manager lists atom among the hints it supports.
bool windowManagerSupports(xcb_connection_t* connection, xcb_window_t root, xcb_atom_t atom)
{
    const xcb_atom_t supported = internAtom(connection, "_NET_SUPPORTED");
    const ReplyPointer<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, false, root, supported, XCB_ATOM_ATOM, 0, 4096), nullptr));
    if (!reply || reply->format != 32)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(reply.get()));
    const int count = xcb_get_property_value_length(reply.get()) / int(sizeof(xcb_atom_t));
    return std::find(atoms, atoms + count, atom) != atoms + count;
}

// The frame an X11 window manager puts (or will put) around nativeWindow. A window
// manager frames a window only when it is mapped, so for a window not shown yet the
// program asks for the frame it will get (_NET_REQUEST_FRAME_EXTENTS, which the window
// manager answers by setting _NET_FRAME_EXTENTS on the unmapped window) and waits a
// bounded time for the answer. Nothing when the program does not run on X11, or when
// the window manager does not tell.
std::optional<QMargins> x11FrameExtents(WId nativeWindowId)
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return std::nullopt;
    xcb_connection_t* connection = x11->connection();
    const auto nativeWindow = xcb_window_t(nativeWindowId);
    const xcb_atom_t extents = internAtom(connection, "_NET_FRAME_EXTENTS");
    if (std::optional<QMargins> announced = announcedFrameExtents(connection, nativeWindow, extents))
        return announced;

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t request = internAtom(connection, "_NET_REQUEST_FRAME_EXTENTS");
    if (!windowManagerSupports(connection, root, request))
        return std::nullopt;
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = nativeWindow;
    message.type = request;
    xcb_send_event(connection, false, root,
                   XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(connection);
    const QDeadlineTimer deadline(frameExtentsWaitMs);
    do {
        if (std::optional<QMargins> announced = announcedFrameExtents(connection, nativeWindow, extents))
            return announced;
        QThread::msleep(1);
    } while (!deadline.hasExpired());
    return std::nullopt;
}
#endif

// The frame the window system will put around a window of window's flags and size,
// asked of a native window of the same kind made for the question, so that window
// itself stays unmade: before its native window exists, a window is placed by the
// top-left of its frame. Where the window system can tell the frame of a window not
// yet shown: X11 window managers by the extents they announce (x11FrameExtents),
// Windows from the window's style, the offscreen platform (which draws a frame of its
// own) always.
QMargins probedFrameMargins(QWidget* window)
{
    QWindow probe;
    probe.setFlags(window->windowFlags());
    // A fixed size counts: a window manager draws no resize handle around it.
    probe.setMinimumSize(window->minimumSize());
    probe.setMaximumSize(window->maximumSize());
    probe.resize(window->size());
    probe.create();
#ifdef MIMI_ASKS_X11_FRAME_EXTENTS
    if (std::optional<QMargins> extents = x11FrameExtents(probe.winId()))
        return *extents;
#endif
    return probe.frameMargins();
}

// Puts window so that its frame, of the given margins, has its top-left at position.
void placeFrame(QWidget* window, QPoint position, const QMargins& frame)
{
    if (!window->testAttribute(Qt::WA_WState_Created)) {
        // The window system puts the frame's top-left where the window is moved.
        window->move(position);
        return;
    }
    // With its native window made, QWidget::move places the client area while Qt does
    // not know the frame yet and the frame once it does: the client area is placed.
    const QPoint client = position + QPoint(frame.left(), frame.top());
    window->move(client - (window->geometry().topLeft() - window->pos()));
}
}

void setFixedFrame(QWidget* window, QSize clientSize, WindowFrame frame)
{
    // The customise hint asks for exactly the decorations given: no minimise or maximise
    // box (on X11 Qt sends them as Motif hints, which window managers such as IceWM,
    // KWin, Mutter and xfwm4 follow; openbox keeps its minimise box on every normal and
    // dialog window whatever the hints say, and with a fixed size allows no maximising).
    // Qt gives a close box together with the system menu.
    const Qt::WindowFlags type = frame == WindowFrame::Single ? Qt::Window : Qt::Dialog;
    window->setWindowFlags(type | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                           | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
}

QPoint centredInArea(const QRect& area, QSize frameSize)
{
    const int left = (area.width() - frameSize.width()) / 2;
    const int top = (area.height() - frameSize.height()) / 2;
    return area.topLeft() + QPoint(qMax(0, left), qMax(0, top));
}

QPoint keptInsideArea(QPoint wanted, QSize frameSize, const QRect& area)
{
    const int left = qMax(area.left(), qMin(wanted.x(), area.left() + area.width() - frameSize.width()));
    const int top = qMax(area.top(), qMin(wanted.y(), area.top() + area.height() - frameSize.height()));
    return QPoint(left, top);
}

QPoint centredOverInsideArea(const QRect& owner, QSize frameSize, const QRect& area)
{
    const QPoint centred(owner.left() + (owner.width() - frameSize.width()) / 2,
                         owner.top() + (owner.height() - frameSize.height()) / 2);
    return keptInsideArea(centred, frameSize, area);
}

QSize sizeFittingArea(QSize wanted, QSize minimum, const QMargins& frame, const QRect& area)
{
    const QSize room = area.size().shrunkBy(frame);
    return wanted.boundedTo(room).expandedTo(minimum);
}

QPoint thirdDownInArea(const QRect& area, QSize frameSize)
{
    const int left = (area.width() - frameSize.width()) / 2;
    const int top = (area.height() - frameSize.height()) / 3;
    return area.topLeft() + QPoint(qMax(0, left), qMax(0, top));
}

QPoint clearOfWindows(QPoint place, const QList<QPoint>& taken, QPoint step)
{
    // Each step leaves one taken place behind at most, so there are never more steps
    // than taken places.
    for (qsizetype i = 0; i < taken.size() && taken.contains(place); ++i)
        place += step;
    return place;
}

QMargins expectedFrameMargins(QWidget* window)
{
    // A window that has been shown has its frame, which Qt knows.
    if (window->testAttribute(Qt::WA_WState_Created) && window->frameGeometry() != window->geometry()) {
        const QRect frame = window->frameGeometry();
        const QRect client = window->geometry();
        return QMargins(client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
                        frame.bottom() - client.bottom());
    }
    return probedFrameMargins(window);
}

void moveFrameTo(QWidget* window, QPoint position)
{
    const QMargins frame =
        window->testAttribute(Qt::WA_WState_Created) ? expectedFrameMargins(window) : QMargins();
    placeFrame(window, position, frame);
}

namespace {
// Places its window by the frame as the window is shown (placeFrameWhenShown).
class FramePlacer : public QObject
{
public:
    FramePlacer(QWidget* window, std::function<QPoint(QSize)> place)
        : QObject(window), m_window(window), m_place(std::move(place))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The show event comes before the window is mapped. The window handles it
        // first: a message box takes its final size there, and a dialog its own
        // place, which this one then replaces.
        if (watched == m_window && event->type() == QEvent::Show && !event->spontaneous()) {
            static_cast<QObject*>(m_window)->event(event);
            const QMargins frame = expectedFrameMargins(m_window);
            placeFrame(m_window, m_place(m_window->size().grownBy(frame)), frame);
            return true;
        }
        return false;
    }

private:
    QWidget* m_window;
    std::function<QPoint(QSize)> m_place;
};
}

void placeFrameWhenShown(QWidget* window, std::function<QPoint(QSize frameSize)> place)
{
    new FramePlacer(window, std::move(place));
}

void centreFrameOnScreenWhenShown(QWidget* window)
{
    placeFrameWhenShown(window, [](QSize frameSize) {
        return centredInArea(placementArea(FirstPlacement::CentreOnScreen), frameSize);
    });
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

void showWindowOver(QWidget* window, const QWidget* owner)
{
    QScreen* screen = owner->screen() ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen && !window->isVisible()) {
        const QRect area = screen->availableGeometry();
        const QMargins frame = expectedFrameMargins(window);
        window->resize(sizeFittingArea(window->size(), window->minimumSizeHint(), frame, area));
        const QSize frameSize = window->size().grownBy(frame);
        const QPoint topLeft = window->property(placedProperty).toBool()
                                   ? keptInsideArea(window->frameGeometry().topLeft(), frameSize, area)
                                   : centredOverInsideArea(owner->frameGeometry(), frameSize, area);
        placeFrame(window, topLeft, frame);
        window->setProperty(placedProperty, true);
    }
    showWindow(window);
}

void showWindow(QWidget* window, FirstPlacement placement)
{
    drawScrollAreaFramesAbove(window);
    if (placement != FirstPlacement::Keep && !window->property(placedProperty).toBool()) {
        // Centred by the frame, known before the window is shown (expectedFrameMargins),
        // so that the outer window, not only its client area, sits where the rule puts it.
        const QMargins frame = expectedFrameMargins(window);
        placeFrame(window, centredInArea(placementArea(placement), window->size().grownBy(frame)), frame);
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
