// SPDX-License-Identifier: GPL-3.0-or-later
// The window on a machine where the font packages the program relies on are missing. The
// first argument names what is missing: fonts-wine, fonts-liberation or both. The test
// points the program at an empty folder instead of the missing package's, and hides that
// package from the system's font configuration, so that only the system's other fonts are
// left, as on a machine without it.
#include "WindowFixture.h"

#include "BuildInputs.h"
#include "ClassicFonts.h"
#include "Machine.h"

#include "Caption.h"
#include "QtFont.h"
#include "TButton.h"
#include "TextControl.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QTest>

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <memory>
#include <unistd.h>

namespace {

QString missing; // as given on the command line
QString startMessages; // what the program wrote to standard error while it started

bool isMissing(const QString &package)
{
    return missing == u"both" || missing == package;
}

// The machine's own font configuration, as this test set it up (the missing package
// hidden). The test's questions about the machine go to it, never to the program, whose
// fonts are under test.
FcConfig *machine()
{
    static const std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> system(
        FcInitLoadConfigAndFonts(), &FcConfigDestroy);
    return system.get();
}

// The kind of face the machine's font configuration takes a family for: "serif",
// "sans-serif" or "monospace" (the first of these it appends to the family's name). Qt names
// a family that several foundries make "Family [foundry]", which fontconfig knows as "Family".
QString kindOf(const QString &family)
{
    const qsizetype foundry = family.indexOf(QStringLiteral(" ["));
    const QByteArray named = (foundry < 0 ? family : family.left(foundry)).toUtf8();
    FcPattern *pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(named.constData()));
    FcConfigSubstitute(machine(), pattern, FcMatchPattern);
    QString kind;
    FcChar8 *name = nullptr;
    for (int i = 0;
         kind.isEmpty() && FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        const QString generic = QString::fromUtf8(reinterpret_cast<const char *>(name));
        if (generic == u"serif" || generic == u"sans-serif" || generic == u"monospace")
            kind = generic;
    }
    FcPatternDestroy(pattern);
    return kind;
}

// The families of the machine's font configuration.
QStringList machineFamilies()
{
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *fonts = FcFontList(machine(), pattern, objects);
    QStringList families;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8 *family = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FAMILY, 0, &family) == FcResultMatch)
            families << QString::fromUtf8(reinterpret_cast<const char *>(family));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return families;
}

// Whether the machine has a face of this kind at all: the face its configuration serves for
// the kind's generic name is of that kind (a machine with only Wine's fonts has no monospaced
// one).
bool machineHasFaceOfKind(const QString &kind)
{
    FcPattern *pattern = FcNameParse(reinterpret_cast<const FcChar8 *>(kind.toUtf8().constData()));
    FcConfigSubstitute(machine(), pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern *match = FcFontMatch(machine(), pattern, &result);
    FcChar8 *family = nullptr;
    const bool has = match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch
        && kindOf(QString::fromUtf8(reinterpret_cast<const char *>(family))) == kind;
    if (match)
        FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return has;
}

} // namespace

class TestFonts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init()
    {
        form = fixture.open();
        window = qt(form.get());
    }
    void cleanup() { form.reset(); }

    void missingPackageIsNamedOnce();
    void textsAreReadable();
    void facesKeepTheirKindAndSize_data() { screens(); }
    void facesKeepTheirKindAndSize();
    void sizingSampleWidthsAreLiberations();
    void textsKeepClearOfTheirNeighbours_data() { screens(); }
    void textsKeepClearOfTheirNeighbours();
    void commandButtonsCanBeClicked();

private:
    // Rows for the two screens; showOnScreen() moves the window to the row's and says which.
    static void screens();
    QString showOnScreen();

    WindowFixture fixture;
    std::unique_ptr<TForm1> form;
    QtForm *window = nullptr;
};

void TestFonts::initTestCase()
{
    QVERIFY2(missing == u"fonts-wine" || missing == u"fonts-liberation" || missing == u"both",
        "the first argument names the missing package: fonts-wine, fonts-liberation or both");
    if (isMissing(QStringLiteral("fonts-liberation")) && machineFamilies().isEmpty())
        QSKIP("this machine has no fonts besides the ones hidden");
}

void TestFonts::missingPackageIsNamedOnce()
{
    const QString what = missing == u"both" ? QStringLiteral("fonts-wine and fonts-liberation are")
                                            : missing + QStringLiteral(" is");
    const QString line = QStringLiteral("kalvoranz: %1 not installed; texts are shown in the "
                                        "closest fonts this system has")
                             .arg(what);
    const QStringList lines = startMessages.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.filter(QStringLiteral("fonts-")), QStringList { line });
}

// Every text is drawn with a face that has its characters, none with an empty box.
void TestFonts::textsAreReadable()
{
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    int texts = 0;
    for (const QWidget *control : controls) {
        const TControl *shown = QtControlWidget::controlOf(control);
        QString text;
        if (const auto *caption = dynamic_cast<const TextCaption *>(shown))
            text = toQString(caption->caption());
        else if (const auto *button = dynamic_cast<const TButton *>(shown))
            text = toQString(Caption::plain(button->shownCaption()));
        if (text.isEmpty())
            continue;
        ++texts;
        const QFontMetrics metrics(control->font());
        for (const QChar character : std::as_const(text)) {
            QVERIFY2(character.isSpace() || metrics.inFont(character),
                qPrintable(QStringLiteral("%1: '%2' is not in %3")
                               .arg(control->objectName(), character,
                                   QFontInfo(control->font()).family())));
        }
        QVERIFY2(!QFontInfo(control->font()).family().startsWith(u"Liberation")
                || !isMissing(QStringLiteral("fonts-liberation")),
            qPrintable(control->objectName() + QStringLiteral(" still uses a hidden face")));
    }
    QVERIFY(texts > 20);
}

// The widths a stand-in is sized by (ClassicFonts::LiberationSampleWidths) are the sizing
// sample's in the Liberation faces, where the program's configuration has them.
void TestFonts::sizingSampleWidthsAreLiberations()
{
    if (isMissing(QStringLiteral("fonts-liberation")))
        QSKIP("the Liberation faces are hidden");
    for (const ClassicFonts::SampleWidth &width : ClassicFonts::LiberationSampleWidths) {
        for (const bool italic : { false, true }) {
            for (const bool bold : { false, true }) {
                QFont font;
                font.setFamilies({ width.family });
                font.setPixelSize(1000);
                font.setBold(bold);
                font.setItalic(italic);
                QCOMPARE(QFontInfo(font).family(), width.family);
                const qreal ems
                    = QFontMetricsF(font).horizontalAdvance(ClassicFonts::SizingSample) / 1000;
                QVERIFY2(qAbs(ems - width.ems[ClassicFonts::styleIndex(bold, italic)]) < 0.01,
                    qPrintable(QStringLiteral("%1%2%3: %4 ems")
                                   .arg(width.family, bold ? QStringLiteral(" bold") : QString(),
                                       italic ? QStringLiteral(" italic") : QString())
                                   .arg(ems, 0, 'f', 2)));
            }
        }
    }
}

void TestFonts::screens()
{
    QTest::addColumn<QString>("screen");
    QTest::newRow("unscaled") << QStringLiteral("unscaled");
    QTest::newRow("scaled") << QStringLiteral("scaled");
}

QString TestFonts::showOnScreen()
{
    QFETCH(QString, screen);
    if (window->windowHandle()->screen()->name() != screen)
        WindowFixture::moveToScreen(window, screen, QPoint(281, 114));
    return screen;
}

// Each text is drawn in its package's face where that package is installed; where it is
// missing, in a face of the system's of the same kind where it has one, at no less than two thirds
// of its size. The same on the scaled screen, after the window has moved there.
void TestFonts::facesKeepTheirKindAndSize()
{
    const bool scaled = showOnScreen() == u"scaled";
    const QHash<QString, std::pair<QString, QString>> faces {
        // classic face -> its kind, and its scalable face in fonts-liberation
        { QStringLiteral("MS Sans Serif"), { "sans-serif", "Liberation Sans" } },
        { QStringLiteral("Courier New"), { "monospace", "Liberation Mono" } },
        { QStringLiteral("Times New Roman"), { "serif", "Liberation Serif" } },
    };
    int texts = 0;
    for (const QWidget *control : window->findChildren<QWidget *>()) {
        const std::optional<TFont> designed = QtFont::of(control);
        if (!designed || !control->isVisible())
            continue;
        ++texts;
        const QString designedName = toQString(designed->name);
        const auto [kind, scalable] = faces.value(designedName);
        QString packaged;
        if (designedName == u"MS Sans Serif" && !scaled && !isMissing(QStringLiteral("fonts-wine")))
            packaged = designedName;
        else if (!isMissing(QStringLiteral("fonts-liberation")))
            packaged = scalable;
        const QFontInfo shown(control->font());
        // As asked for: a bitmap face's strike counts its internal leading, which the classic
        // height leaves out.
        const int size = control->font().pixelSize();
        const QString where = control->objectName() + QStringLiteral(": ") + designedName
            + QStringLiteral(" in ") + shown.family() + u' ' + QString::number(size)
            + QStringLiteral(" px");
        if (!packaged.isEmpty())
            QVERIFY2(shown.family() == packaged,
                qPrintable(where + QStringLiteral(", not ") + packaged));
        else if (machineHasFaceOfKind(kind))
            QVERIFY2(kindOf(shown.family()) == kind,
                qPrintable(where + QStringLiteral(", not ") + kind));
        QVERIFY2(size * 3 >= designed->height * 2 && size <= designed->height,
            qPrintable(where + QStringLiteral(", not ") + QString::number(designed->height)
                + QStringLiteral(" px")));
    }
    QVERIFY(texts > 20);
}

// With the widest texts that occur, each text still ends before its right-hand neighbour, on
// either screen.
void TestFonts::textsKeepClearOfTheirNeighbours()
{
    showOnScreen();
    for (int bit = 0; bit < 8; ++bit) // bit 7 last: its value 128 is shown
        WindowFixture::clickBit(bit);
    const QList<std::pair<QWidget *, QWidget *>> neighbours {
        { qt(form->StaticText2), qt(form->StaticText8) },
        { qt(form->StaticText8), qt(form->StaticText9) },
        { qt(form->StaticText10), qt(form->StaticText11) },
        { qt(form->StaticText1), qt(form->lblOutput) },
        { qt(form->StaticText6), qt(form->Label3) },
        { qt(form->StaticText7), qt(form->Label4) },
        { qt(form->lblOutput), qt(form->GroupBox1) },
        { qt(form->Label3), qt(form->GroupBox1) },
        { qt(form->Label4), qt(form->GroupBox1) },
        { qt(form->HexLabel), qt(form->StaticText4) },
        { qt(form->HexLabel0), qt(form->StaticText5) },
        { qt(form->HexLabel1), qt(form->StaticText12) },
    };
    for (const auto &[left, right] : neighbours) {
        const QString overlap = WindowFixture::overlap(left, right);
        QVERIFY2(overlap.isEmpty(), qPrintable(overlap));
    }
}

// No text lies over RESET or Schließen: a click anywhere on them reaches them.
void TestFonts::commandButtonsCanBeClicked()
{
    for (QWidget *button : { qt(form->BitBtn2), qt(form->BitBtn3) }) {
        const QRect area(button->mapTo(window->client(), QPoint()), button->size());
        for (const QPoint &point : { area.topLeft(), area.topRight(), area.center(),
                 area.bottomLeft(), area.bottomRight() }) {
            QWidget *hit = window->client()->childAt(point);
            QVERIFY2(hit == button,
                qPrintable(QStringLiteral("at %1,%2 of %3 lies %4")
                               .arg(point.x())
                               .arg(point.y())
                               .arg(button->objectName(), hit ? hit->objectName() : QString())));
        }
    }
}

int main(int argc, char *argv[])
{
    QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);
    missing = QString::fromLocal8Bit(argc > 1 ? argv[1] : "");
    const QTemporaryDir emptyFolder;
    Machine::Inputs inputs = machineInputsOfTheBuild();
    if (isMissing(QStringLiteral("fonts-wine")))
        inputs.bitmapSansSerifFile = emptyFolder.filePath(QStringLiteral("ms_sans_serif.ttf"));
    if (isMissing(QStringLiteral("fonts-liberation"))) {
        // The system's configuration without the scalable fonts' folders.
        const QString configuration = emptyFolder.filePath(QStringLiteral("fonts.conf"));
        QFile file(configuration);
        if (!file.open(QIODevice::WriteOnly))
            qFatal("cannot write %s", qPrintable(configuration));
        file.write("<?xml version=\"1.0\"?>\n<fontconfig>\n"
                   "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n"
                   "  <selectfont><rejectfont>\n");
        for (const QString &folder : std::as_const(inputs.scalableFontFolders))
            file.write("    <glob>" + folder.toUtf8() + "/*</glob>\n");
        file.write("  </rejectfont></selectfont>\n</fontconfig>\n");
        file.close();
        qputenv("FONTCONFIG_FILE", QFile::encodeName(configuration));
        inputs.scalableFontFolders = QStringList { emptyFolder.path() };
    }

    // What the program writes while it starts is kept for the test.
    std::fflush(stderr);
    const int standardError = dup(STDERR_FILENO);
    FILE *captured = std::tmpfile();
    dup2(fileno(captured), STDERR_FILENO);
    Machine::setUp(inputs);
    TApplication application(argv[0]);
    std::fflush(stderr);
    dup2(standardError, STDERR_FILENO);
    close(standardError);
    QFile messages;
    if (!messages.open(captured, QIODevice::ReadOnly) || !messages.seek(0))
        qFatal("cannot read back what the program wrote while it started");
    startMessages = QString::fromLocal8Bit(messages.readAll());
    std::fputs(qPrintable(startMessages), stderr);

    TestFonts test;
    argv[1] = argv[0];
    return QTest::qExec(&test, argc - 1, argv + 1);
}

#include "tst_fonts.moc"
