// SPDX-License-Identifier: GPL-3.0-or-later
#include "ClassicFonts.h"

#include "Machine.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace {

struct ClassicFace
{
    QString family; // what serves the face itself
    QString scaledFamily; // what stands in for it where it has no pixels (Faces)
    QFont::HintingPreference hinting;
    QFont::StyleHint kind; // where the family is missing, the closest of this kind serves
};

// Face name -> the families registered for it. Filled by registerFaces().
QHash<QString, ClassicFace> &classicFaces()
{
    static QHash<QString, ClassicFace> faces;
    return faces;
}

// Which font files are installed, as useOwnConfiguration() found: the bitmap face's file and
// the folder of the scalable faces, each empty where missing.
struct Installed
{
    QString bitmapFile;
    QString scalableFolder;
};
Installed installed;

// A scalable family that is missing, with the sizing sample's widths in it. The closest face
// the system has stands in for it; where that face is wider, it is made smaller, so that
// texts keep about their width and do not cover their neighbours.
struct MissingFamily
{
    const ClassicFonts::SampleWidth *sample;
    qreal sizeFactor[4] = { 0, 0, 0, 0 }; // by style, measured when first needed
};

QHash<QString, MissingFamily> &missingFamilies()
{
    static QHash<QString, MissingFamily> families;
    return families;
}

// The factor for the pixel size of the face that stands in for a missing family.
qreal sizeFactor(const QFont &font)
{
    const auto missing = missingFamilies().find(font.families().value(0));
    if (missing == missingFamilies().end())
        return 1.0;
    const int style = ClassicFonts::styleIndex(font.bold(), font.italic());
    qreal &factor = missing->sizeFactor[style];
    if (factor == 0) {
        QFont standIn = font;
        standIn.setPixelSize(1000);
        const qreal width
            = QFontMetricsF(standIn).horizontalAdvance(ClassicFonts::SizingSample) / 1000;
        factor = qMin(1.0, missing->sample->ems[style] / width);
    }
    return factor;
}

// The first of the folders that has the scalable fonts; empty where none has.
QString scalableFontFolder(const QStringList &folders)
{
    for (const QString &path : folders) {
        const QDir folder(path);
        if (folder.exists(QStringLiteral("LiberationSans-Regular.ttf"))
            && folder.exists(QStringLiteral("LiberationSerif-Regular.ttf"))
            && folder.exists(QStringLiteral("LiberationMono-Regular.ttf")))
            return path;
    }
    return {};
}

} // namespace

const ClassicFonts::SampleWidth ClassicFonts::LiberationSampleWidths[3] = {
    { QStringLiteral("Liberation Sans"), { 32.52, 34.47, 32.54, 34.47 } },
    { QStringLiteral("Liberation Serif"), { 29.41, 31.16, 29.30, 30.16 } },
    { QStringLiteral("Liberation Mono"), { 39.61, 39.61, 39.61, 39.61 } },
};

QFont Machine::font(const QString &name, int height, bool bold, bool italic, bool standIn)
{
    QFont font;
    const auto face = classicFaces().constFind(name);
    if (face != classicFaces().cend()) {
        const QString family = standIn ? face->scaledFamily : face->family;
        font.setFamilies({ family });
        font.setHintingPreference(face->hinting);
        font.setStyleHint(face->kind);
    } else {
        font.setFamilies({ name });
    }
    font.setBold(bold);
    font.setItalic(italic);
    font.setPixelSize(qMax(1, int(height * sizeFactor(font))));
    return font;
}

void ClassicFonts::useOwnConfiguration(
    const QString &programName, const QString &bitmapFile, const QStringList &scalableFolders)
{
    // The scalable faces the program uses, read from the cache the system keeps of their
    // folder, and the rendering rules of a default Debian desktop: slight hinting, grey
    // antialiasing with the default LCD filter, and bitmap faces kept at their own size when
    // the size asked for is close to it.
    static const char configuration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>@SCALABLE_FOLDER@</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <match target="pattern"><edit name="hintstyle" mode="append"><const>hintslight</const></edit></match>
  <match target="pattern"><edit name="antialias" mode="append"><bool>true</bool></edit></match>
  <match target="pattern"><edit name="lcdfilter" mode="append"><const>lcddefault</const></edit></match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign">
      <divide><name target="pattern">pixelsize</name><name target="font">pixelsize</name></divide>
    </edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="scalable" compare="eq"><bool>false</bool></test>
    <test name="hinting" compare="eq"><bool>true</bool></test>
    <edit name="scalingnotneeded" mode="assign">
      <and>
        <less><name>pixelsizefixupfactor</name><double>1.2</double></less>
        <more><name>pixelsizefixupfactor</name><double>0.8</double></more>
      </and>
    </edit>
  </match>
  <match target="font">
    <test name="scalingnotneeded" compare="eq"><bool>true</bool></test>
    <edit name="pixelsizefixupfactor" mode="assign"><double>1.0</double></edit>
  </match>
  <match target="font">
    <test name="outline" compare="eq"><bool>false</bool></test>
    <test name="pixelsizefixupfactor" compare="not_eq"><double>1.0</double></test>
    <edit name="matrix" mode="assign">
      <times>
        <name>matrix</name>
        <matrix><name>pixelsizefixupfactor</name><double>0</double><double>0</double><name>pixelsizefixupfactor</name></matrix>
      </times>
    </edit>
    <edit name="size" mode="assign"><divide><name>size</name><name>pixelsizefixupfactor</name></divide></edit>
  </match>
</fontconfig>
)";
    installed = { QFileInfo::exists(bitmapFile) ? bitmapFile : QString(),
        scalableFontFolder(scalableFolders) };
    const bool bitmapInstalled = !installed.bitmapFile.isEmpty();
    const bool scalableInstalled = !installed.scalableFolder.isEmpty();
    if (!bitmapInstalled || !scalableInstalled) {
        const char *missing = !scalableInstalled
            ? (bitmapInstalled ? "fonts-liberation is" : "fonts-wine and fonts-liberation are")
            : "fonts-wine is";
        std::fprintf(stderr,
            "%s: %s not installed; texts are shown in the closest fonts this system has\n",
            qPrintable(programName), missing);
    }
    if (!scalableInstalled)
        return;
    const QByteArray ownConfiguration
        = QByteArray(configuration)
              .replace("@SCALABLE_FOLDER@", installed.scalableFolder.toHtmlEscaped().toUtf8());
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    if (FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8 *>(ownConfiguration.constData()), FcTrue))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config); // once current, the configuration holds its own reference
}

void ClassicFonts::registerFaces()
{
    // The bitmap face's file is registered here; the scalable faces come with the font
    // configuration. A family that is missing is found by the system's configuration by its
    // name, or by its kind.
    const QString standIn = QStringLiteral("Liberation Sans");
    QString bitmap = standIn;
    if (!installed.bitmapFile.isEmpty()) {
        const int id = QFontDatabase::addApplicationFont(installed.bitmapFile);
        bitmap = QFontDatabase::applicationFontFamilies(id).value(0, standIn);
    }
    const QString mono = QStringLiteral("Liberation Mono");
    const QString serif = QStringLiteral("Liberation Serif");

    // Where the scalable fonts are installed, the program's configuration has each of them.
    if (installed.scalableFolder.isEmpty()) {
        for (const SampleWidth &family : LiberationSampleWidths) {
            if (!QFontDatabase::hasFamily(family.family))
                missingFamilies().insert(family.family, { &family });
        }
    }

    QHash<QString, ClassicFace> &faces = classicFaces();
    faces.insert(QStringLiteral("MS Sans Serif"),
        { bitmap, standIn, QFont::PreferDefaultHinting, QFont::SansSerif });
    // Full hinting rounds every advance to whole pixels, as the classic renderer does, which
    // gives the monospaced readouts their classic widths to the pixel.
    faces.insert(
        QStringLiteral("Courier New"), { mono, mono, QFont::PreferFullHinting, QFont::TypeWriter });
    // For the serif face, fractional advances come closer to the classic widths.
    faces.insert(QStringLiteral("Times New Roman"),
        { serif, serif, QFont::PreferDefaultHinting, QFont::Serif });
}
