// SPDX-License-Identifier: GPL-3.0-or-later
#include "TFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QWidget>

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

void TFont::registerClassicFaces()
{
    struct Source
    {
        QString face;
        QStringList files;
        QFont::HintingPreference hinting;
    };
    const QString liberation = QStringLiteral("/usr/share/fonts/truetype/liberation/");
    const auto styles = [&](const QString &stem) {
        QStringList files;
        for (const char *style : { "Regular", "Bold", "Italic", "BoldItalic" })
            files << liberation + stem + QLatin1Char('-') + QLatin1String(style)
                    + QStringLiteral(".ttf");
        return files;
    };
    // The classic sans-serif face is a bitmap with a 13-pixel cell only: on a screen that is
    // scaled, its glyphs would stay small between stretched advances, so a scalable face of
    // the same kind takes its place there.
    const bool unscaled = qFuzzyCompare(qGuiApp->devicePixelRatio(), 1.0);
    const Source sansSerif = unscaled ? Source { QStringLiteral("MS Sans Serif"),
        { QStringLiteral("/usr/share/wine/fonts/ms_sans_serif.ttf") }, QFont::PreferDefaultHinting }
                                      : Source { QStringLiteral("MS Sans Serif"),
                                            styles(QStringLiteral("LiberationSans")),
                                            QFont::PreferDefaultHinting };
    const Source sources[] = {
        sansSerif,
        // Full hinting rounds every advance to whole pixels, as the classic renderer does,
        // which gives the monospaced readouts their classic widths to the pixel.
        { QStringLiteral("Courier New"), styles(QStringLiteral("LiberationMono")),
            QFont::PreferFullHinting },
        // For the serif face, fractional advances come closer to the classic widths.
        { QStringLiteral("Times New Roman"), styles(QStringLiteral("LiberationSerif")),
            QFont::PreferDefaultHinting },
    };
    for (const Source &source : sources) {
        QString family;
        for (const QString &file : source.files) {
            const int id = QFontDatabase::addApplicationFont(file);
            if (id >= 0 && family.isEmpty())
                family = QFontDatabase::applicationFontFamilies(id).value(0);
        }
        if (!family.isEmpty())
            classicFaces().insert(source.face, { family, source.hinting });
    }
}
