// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QStringList>

// The fonts that serve the three classic faces ("MS Sans Serif", "Courier New", "Times New
// Roman"): the program registers them itself from the font files of the build's inputs, so
// that what it shows does not depend on whatever else a machine has installed. Where those
// files are missing, the system's own font configuration finds the closest faces it has.
// Which of them are installed is decided once, by useOwnConfiguration(); Machine::font()
// gives the Qt font that serves a face.
namespace ClassicFonts {

// Before the application object exists: the program's own font configuration where the
// scalable fonts are installed in one of the folders; a missing package named in one line on
// standard error, which begins with the program's name.
void useOwnConfiguration(
    const QString &programName, const QString &bitmapFile, const QStringList &scalableFolders);

// Maps the classic faces to the fonts that stand in for them, registering the bitmap face's
// file; once the application object exists.
void registerFaces();

// Where a scalable family is missing, the face that stands in for it is sized by the width of
// this sample in the same style: an everyday German sentence with a colon and digits, text of
// the kind the program shows.
inline const QString SizingSample
    = QStringLiteral("Am Abend gehen wir gemeinsam durch den alten Stadtpark: 0123456789");

// The sample's width in the Liberation faces, in ems, in each style: regular, bold, italic,
// bold italic (styleIndex()).
struct SampleWidth
{
    QString family;
    qreal ems[4];
};
constexpr int styleIndex(bool bold, bool italic)
{
    return (bold ? 1 : 0) + (italic ? 2 : 0);
}
extern const SampleWidth LiberationSampleWidths[3];

} // namespace ClassicFonts
