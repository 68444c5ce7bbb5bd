/*
 * Renders the bundled SVG onto transparent pixmaps, drawn anew for each size rather than scaled
 * from one picture.
 */
#include "platform/programicon.h"

#include <QPainter>
#include <QSvgRenderer>

// Resources of a static library are registered only when asked for.
static void initProgramIconResource()
{
    Q_INIT_RESOURCE(programicon);
}

QPixmap programIconPixmap(int size)
{
    // The resource must be registered before the renderer opens its path.
    initProgramIconResource();
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QSvgRenderer renderer(QStringLiteral(":/icons/programicon.svg"));
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(0, 0, size, size));
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
        icon.addPixmap(programIconPixmap(size));
    return icon;
}
