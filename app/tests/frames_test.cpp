// Every frame of every window drawn at the scale factor of the run: CTest runs this
// test at QT_SCALE_FACTOR 1, 1.25, 1.5 and 1.75.
#include "app/shell.h"
#include "bookwindow/findreplacedialog.h"
#include "platform/helpviewer.h"
#include "platform/windowframe.h"
#include "testsupport/widgets.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

namespace {
int distance(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) + std::abs(qBlue(a) - qBlue(b));
}

// The sides of widget's frame that image (the whole window, drawn at its device pixel
// ratio) lacks. A side is there when, at its middle, one of the device pixels on the
// widget's edge differs from both the colour outside the widget and the colour
// inside the frame.
QStringList missingSides(const QImage& image, QWidget* window, QWidget* widget)
{
    const qreal scale = image.devicePixelRatio();
    const QRectF r(QPointF(widget->mapTo(window, QPoint(0, 0))) * scale, QSizeF(widget->size()) * scale);
    const auto pixel = [&](QPointF at) { return image.pixel(int(std::floor(at.x())), int(std::floor(at.y()))); };
    struct Side { const char* name; QPointF edge; QPointF inward; };
    const Side sides[] = {
        {"left", {r.left(), r.center().y()}, {1, 0}},
        {"right", {r.right() - 0.01, r.center().y()}, {-1, 0}},
        {"top", {r.center().x(), r.top()}, {0, 1}},
        {"bottom", {r.center().x(), r.bottom() - 0.01}, {0, -1}},
    };
    QStringList missing;
    for (const Side& side : sides) {
        const QRgb outside = pixel(side.edge - side.inward * 3 * scale);
        const QRgb inside = pixel(side.edge + side.inward * 5 * scale);
        bool drawn = false;
        for (int step = -1; step <= 2; ++step) {
            const QRgb p = pixel(side.edge + side.inward * step);
            drawn = drawn || (distance(p, outside) > 30 && distance(p, inside) > 30);
        }
        if (!drawn)
            missing << QString::fromLatin1(side.name);
    }
    return missing;
}

// Shows window and checks the frame of each of its visible framed edit boxes,
// scroll areas and buttons.
void expectEveryFrameDrawn(QWidget* window)
{
    showWindow(window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const QImage image = window->grab().toImage();
    int checked = 0;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        auto* edit = qobject_cast<QLineEdit*>(widget);
        auto* area = qobject_cast<QAbstractScrollArea*>(widget);
        const bool framed = (edit && edit->hasFrame()) || (area && area->frameShape() != QFrame::NoFrame) ||
                            qobject_cast<QPushButton*>(widget);
        if (!framed || !widget->isVisible())
            continue;
        ++checked;
        EXPECT_EQ(missingSides(image, window, widget), QStringList())
            << window->metaObject()->className() << " " << widget->metaObject()->className() << " "
            << widget->objectName().toStdString();
    }
    EXPECT_GT(checked, 0) << window->metaObject()->className();
    window->hide();
}

TEST(Frames, EveryFrameOfEveryWindowIsDrawnAtTheScaleFactor)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    Shell shell(folder.filePath(QStringLiteral("mimi.ttk")), folder.filePath(QStringLiteral("mimi.ini")));
    Windows& w = shell.windows();
    // The run is at the scale factor it was given (1 when none).
    bool given = false;
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    EXPECT_DOUBLE_EQ(w.mainWindow->devicePixelRatioF(), given ? scale : 1.0);

    expectEveryFrameDrawn(w.mainWindow.get());
    expectEveryFrameDrawn(widget<FindReplaceDialog>(*w.mainWindow, u"findReplaceDialog"));
    expectEveryFrameDrawn(w.directionDialog.get());
    expectEveryFrameDrawn(w.aboutBox.get());
    HelpViewer viewer;
    ASSERT_TRUE(viewer.showContents(QStringLiteral("MIMI.HLP")));
    expectEveryFrameDrawn(&viewer);
}
}
