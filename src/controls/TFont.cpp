// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

#include <fontconfig/fontconfig.h>

namespace {

struct ClassicFace
{
    QString family; // the family the registered files provide
    QFont::HintingPreference hinting;
};

// Face name -> family registered for it. Filled by registerClassicFaces().
QHash<QString, ClassicFace> &classicFaces()
{
    static QHash<QString, ClassicFace> faces;
    return faces;
}

} // namespace

QFont TFont::toQFont() const
{
    QFont font;
    const auto face = classicFaces().constFind(name);
    if (face != classicFaces().cend()) {
        font.setFamilies({ face->family });
        font.setHintingPreference(face->hinting);
    } else {
        font.setFamilies({ name });
    }
    font.setPixelSize(height);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

void TFont::applyTo(QWidget *widget) const
{
    widget->setFont(toQFont());
    QPalette palette = widget->palette();
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::ButtonText, color);
    palette.setColor(QPalette::Text, color);
    widget->setPalette(palette);
}

int TFont::pointsToPixels(int points)
{
    return (points * 96 + 36) / 72;
}

void TFont::useOwnFontConfiguration()
{
    // The scalable faces the program uses, read from the cache the system keeps of their
    // folder, and the rendering rules of a default Debian desktop: slight hinting, grey
    // antialiasing with the default LCD filter, and bitmap faces kept at their own size when
    // the size asked for is close to it.
    static const char configuration[] = R"(<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>/usr/share/fonts/truetype/liberation</dir>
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
    FcConfig *config = FcConfigCreate();
    if (!config)
        return;
    if (FcConfigParseAndLoadFromMemory(
            config, reinterpret_cast<const FcChar8 *>(configuration), FcTrue))
        FcConfigSetCurrent(config);
    FcConfigDestroy(config); // once current, the configuration holds its own reference
}

void TFont::registerClassicFaces()
{
    struct Source
    {
        QString face;
        QString family;
        QFont::HintingPreference hinting;
    };
    // The classic sans-serif face is a bitmap with a 13-pixel cell only: on a screen that is
    // scaled, its glyphs would stay small between stretched advances, so a scalable face of
    // the same kind takes its place there. The bitmap face's file is registered here; the
    // scalable faces come with the font configuration.
    const bool unscaled = qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0);
    QString sansSerif = QStringLiteral("Liberation Sans");
    if (unscaled) {
        const int id = QFontDatabase::addApplicationFont(
            QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf"));
        sansSerif = QFontDatabase::applicationFontFamilies(id).value(0);
    }
    const Source sources[] = {
        { QStringLiteral("MS Sans Serif"), sansSerif, QFont::PreferDefaultHinting },
        // Full hinting rounds every advance to whole pixels, as the classic renderer does,
        // which gives the monospaced readouts their classic widths to the pixel.
        { QStringLiteral("Courier New"), QStringLiteral("Liberation Mono"),
            QFont::PreferFullHinting },
        // For the serif face, fractional advances come closer to the classic widths.
        { QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"),
            QFont::PreferDefaultHinting },
    };
    for (const Source &source : sources) {
        if (QFontDatabase::hasFamily(source.family))
            classicFaces().insert(source.face, { source.family, source.hinting });
    }
}
