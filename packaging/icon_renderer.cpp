// SPDX-License-Identifier: GPL-3.0-or-later
// icon_renderer ICON.xpm NAME OUTDIR
// Writes the hicolor renderings of a pixel-art icon: the picture itself at its own size,
// enlarged by whole factors (every pixel a square block, so edges stay sharp), and a
// scalable SVG with one rectangle per run of equal pixels.
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTextStream>

#include <cstdio>

namespace {

bool writeSvg(const QImage &image, const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    QTextStream svg(&file);
    svg << "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 " << image.width() << ' '
        << image.height() << "\" shape-rendering=\"crispEdges\">\n";
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width();) {
            const QRgb color = image.pixel(x, y);
            int run = 1;
            while (x + run < image.width() && image.pixel(x + run, y) == color)
                ++run;
            if (qAlpha(color) > 0)
                svg << "<rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << run
                    << "\" height=\"1\" fill=\"" << QColor(color).name() << "\"/>\n";
            x += run;
        }
    }
    svg << "</svg>\n";
    return svg.status() == QTextStream::Ok;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fputs("usage: icon_renderer ICON.xpm NAME OUTDIR\n", stderr);
        return 2;
    }
    const QImage icon
        = QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
    const QString name = QString::fromLocal8Bit(argv[2]);
    const QDir out(QString::fromLocal8Bit(argv[3]));
    if (icon.isNull()) {
        std::fprintf(stderr, "icon_renderer: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int factor : { 1, 2, 4, 8 }) {
        const int size = icon.width() * factor;
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        if (!out.mkpath(folder)
            || !icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                    .save(out.filePath(folder + QLatin1Char('/') + name + QStringLiteral(".png"))))
            return 1;
    }
    if (!out.mkpath(QStringLiteral("scalable/apps"))
        || !writeSvg(
            icon, out.filePath(QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg"))))
        return 1;
    return 0;
}
