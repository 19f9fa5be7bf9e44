// SPDX-License-Identifier: GPL-3.0-or-later
#include "IconFile.h"

#include <QFileInfo>
#include <QImageReader>
#include <QPixmap>

QIcon iconFromFile(const QString &path)
{
    // Trusting the suffix keeps Qt from loading every image format plug-in to ask whether it
    // reads the file, which a QIcon made from the path alone does at start-up.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setAutoDetectImageFormat(false);
    return QIcon(QPixmap::fromImage(reader.read()));
}
