// Draws an SVG icon into square PNG files, one per size, for the icon theme's
// fixed-size folders: rendericon ICON.svg SIZE:OUT.png [SIZE:OUT.png ...]
#include <QCoreApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Loads the SVG once, then draws and saves one square image per SIZE:OUT.png argument, in order.
// The first failure ends the run, so PNG files written before it stay on disk. The exit code is 2
// for wrong arguments, 1 for an SVG or PNG that could not be read or written, and 0 when every
// image was saved.
int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList arguments = application.arguments().mid(1);
    if (arguments.size() < 2) {
        std::fprintf(stderr, "usage: rendericon ICON.svg SIZE:OUT.png [SIZE:OUT.png ...]\n");
        return 2;
    }
    QSvgRenderer renderer(arguments.first());
    if (!renderer.isValid()) {
        std::fprintf(stderr, "rendericon: cannot read %s\n", qPrintable(arguments.first()));
        return 1;
    }
    for (const QString& target : arguments.mid(1)) {
        const qsizetype colon = target.indexOf(QLatin1Char(':'));
        bool ok = false;
        const int size = target.left(colon).toInt(&ok);
        // Without a colon, left(-1) gives the whole text, so a bare "48" would parse as a size;
        // the colon test is what rejects it.
        if (colon < 0 || !ok || size <= 0) {
            std::fprintf(stderr, "rendericon: not SIZE:OUT.png: %s\n", qPrintable(target));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString out = target.mid(colon + 1);
        if (!image.save(out, "PNG")) {
            std::fprintf(stderr, "rendericon: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
