// SPDX-License-Identifier: GPL-3.0-or-later
// The window's layout as the loader reads it, on whichever back end this test was built for:
// fields, handlers and tab order bound by name; a layout that does not fit its window stops
// the program with one line and status 1; the JSON reader's answers and errors.
#include "Check.h"
#include "FormLoader.h"
#include "Json.h"
#include "Placement.h"
#include "TApplication.h"
#include "TButton.h"
#include "TLabel.h"
#include "TPanel.h"
#include "TStaticText.h"

#ifdef KALVORANZ_IN_PAGE
#include <emscripten.h>
#endif

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A small window of the kind the loader builds: fields bound by name, handlers by name.
class TestForm : public TForm
{
public:
    TestForm()
    {
        publish(u"Caption1", Caption1);
        publish(u"First", First);
        publish(u"Second", Second);
        publish(u"Surface", Surface);
        publish(u"Caption2", Caption2);
        publish(u"FormCreate", &TestForm::FormCreate);
        publish(u"FirstClick", &TestForm::FirstClick);
    }

    TLabel *Caption1 = nullptr;
    TButton *First = nullptr;
    TButton *Second = nullptr;
    TPanel *Surface = nullptr;
    TStaticText *Caption2 = nullptr;

    std::vector<TObject *> clickSenders;
    bool createdWithControls = false;

    void FormCreate(TObject *) { createdWithControls = Caption1 && Second; }
    void FirstClick(TObject *Sender) { clickSenders.push_back(Sender); }
};

// Second comes before First in the tab order although it is created after it.
const std::string TestLayout = R"({
    "name": "Test", "caption": "Probe", "left": 10, "top": 20, "width": 300, "height": 200,
    "color": "clBtnFace", "font": {"name": "MS Sans Serif", "height": 11},
    "onCreate": "FormCreate",
    "controls": [
        {"name": "Surface", "kind": "TPanel", "parent": "Test", "left": 0, "top": 0, "width": 200, "height": 100, "tabOrder": 0},
        {"name": "Caption1", "kind": "TLabel", "parent": "Surface", "left": 5, "top": 6, "caption": "Hallo",
         "font": {"name": "Courier New", "height": 19, "style": ["bold"], "color": "clMaroon"}, "alignment": "taCenter"},
        {"name": "Caption2", "kind": "TStaticText", "parent": "Surface", "left": 5, "top": 70, "caption": "Welt",
         "alignment": "taRightJustify", "spelledOut": true},
        {"name": "First", "kind": "TButton", "parent": "Surface", "left": 10, "top": 40, "caption": "&Eins",
         "tabOrder": 2, "onClick": "FirstClick"},
        {"name": "Second", "kind": "TButton", "parent": "Surface", "left": 90, "top": 40, "caption": "Zwei",
         "tabOrder": 1}
    ]})";

struct Misfit
{
    const char *name;
    const char *from; // a piece of the test layout
    const char *to; // what it becomes
    const char *line; // what the program says
};

const Misfit Misfits[] = {
    { "no such field", R"("name": "Caption2")", R"("name": "Caption3")",
        "Window layout: the window has no field Caption3 for a TStaticText" },
    { "field of another kind", R"("kind": "TStaticText")", R"("kind": "TLabel")",
        "Window layout: the window has no field Caption2 for a TLabel" },
    { "no such handler", R"("onClick": "FirstClick")", R"("onClick": "SecondClick")",
        "Window layout: the window has no handler SecondClick" },
    { "no such kind", R"("kind": "TPanel")", R"("kind": "TPanal")",
        R"(Window layout: unknown control kind "TPanal")" },
    { "no such colour", R"("clMaroon")", R"("clMaron")",
        R"(Window layout: unknown colour "clMaron")" },
    { "a button spelled out", R"("tabOrder": 1})", R"("tabOrder": 1, "spelledOut": true})",
        "Window layout: Second cannot be spelled out" },
    { "no such parent", R"("parent": "Test")", R"("parent": "Tset")",
        "Window layout: Surface: unknown parent" },
    { "not JSON", R"("controls": [)", R"("controls": ()",
        "Window layout: unexpected character at offset 215" },
};

std::string misfitLayout(const Misfit &misfit)
{
    std::string layout = TestLayout;
    layout.replace(layout.find(misfit.from), std::strlen(misfit.from), misfit.to);
    return layout;
}

void loaderBinds(Check &check)
{
    TestForm form;
    FormLoader::load(form, TestLayout);
    check.equal("the create handler runs once the controls exist", form.createdWithControls, true);
    check.equal("caption", form.caption(), u"Probe");
    check.equal("a label's caption", form.Caption1 ? form.Caption1->caption() : u"", u"Hallo");
    check.equal("a label's colour", form.Caption1->font().color, clMaroon);
    check.equal("a label's alignment", int(form.Caption1->alignment()), int(taCenter));
    check.equal("a static text's alignment", int(form.Caption2->alignment()), int(taRightJustify));
    check.equal("a static text spelled out", form.Caption2->spokenCaption(), u"W e l t");
    check.equal("a label read as it is", form.Caption1->spokenCaption(), u"Hallo");
    check.equal("a button's parent", form.First->parent() == form.Surface, true);
    check.equal("a button's default width", form.First->width(), TButton::DefaultWidth);
    check.equal("a button's default height", form.First->height(), TButton::DefaultHeight);
    const std::vector<TControl *> stops = form.tabStops();
    check.equal("tab order before creation order",
        stops.size() == 2 && stops[0] == form.Second && stops[1] == form.First, true);
    form.show();
    check.equal("the first tab stop has the focus", form.focused() == form.Second, true);

    // The handler named in the layout gets the clicked button as its sender; its accelerator
    // clicks it from anywhere, with or without Alt.
    form.First->Click();
    form.Second->keyPress({ Backend::Key::Other, u'e', {}, false });
    form.Second->keyPress({ Backend::Key::Other, u'E', { false, false, true, false }, false });
    check.equal(
        "clicks by the pointer and the accelerator", form.clickSenders.size(), std::size_t(3));
    check.equal("the sender", form.clickSenders.front() == form.First, true);

    // Esc needs a cancel button, and one that shows.
    const Backend::KeyEvent escape { Backend::Key::Escape, 0, {}, false };
    form.Second->keyPress(escape);
    check.equal("Esc without a cancel button", form.clickSenders.size(), std::size_t(3));
    form.First->setCancel(true);
    form.Second->keyPress(escape);
    check.equal("Esc clicks the cancel button", form.clickSenders.size(), std::size_t(4));
    form.First->setVisible(false);
    form.Second->keyPress(escape);
    check.equal("Esc with the cancel button hidden", form.clickSenders.size(), std::size_t(4));
}

// What a second run of this test program said: its exit status and its last line on
// standard error.
struct Run
{
    int status;
    std::string lastLine;
};

// Its own line comes last; the machine may have said something before.
std::string lastLineOf(std::istream &said)
{
    std::string line, last;
    while (std::getline(said, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            last = line;
    }
    return last;
}

#ifdef KALVORANZ_IN_PAGE
// In a page, the page again in a frame, with the arguments (one a line) in its address; the
// harness (tests/web/harness.js) gives "status\nwhat it said on standard error" once it has
// ended.
// (Its strings by the browser's own coders: later Emscriptens include their string helpers
// only where a library asks for them.)
EM_ASYNC_JS(char *, runPageAgain, (const char *arguments), {
    const given = new TextDecoder().decode(HEAPU8.subarray(arguments, HEAPU8.indexOf(0, arguments)));
    const said = new TextEncoder().encode(await kalvoranzTestRunAgain(given.split('\n')));
    const text = _malloc(said.length + 1);
    HEAPU8.set(said, text);
    HEAPU8[text + said.length] = 0;
    return text;
});

Run runAgain(const char *, const std::vector<std::string> &arguments)
{
    std::string lines;
    for (const std::string &argument : arguments)
        lines += (lines.empty() ? "" : "\n") + argument;
    const std::unique_ptr<char, decltype(&std::free)> said(runPageAgain(lines.c_str()), &std::free);
    std::istringstream text(said.get());
    std::string status;
    std::getline(text, status);
    return { std::atoi(status.c_str()), lastLineOf(text) };
}
#else
Run runAgain(const char *program, const std::vector<std::string> &arguments)
{
    const std::string said = std::string(program) + ".misfit.txt";
    std::string command = '"' + std::string(program) + '"';
    for (const std::string &argument : arguments)
        command += ' ' + argument;
    command += " 2>\"" + said + '"';
#ifdef _WIN32
    // The command interpreter takes the first and last quotes off a line that has more.
    command = '"' + command + '"';
#endif
#ifdef KALVORANZ_TEST_RUNNER
    // A program compiled to WebAssembly runs in the engine that runs this one.
    command = KALVORANZ_TEST_RUNNER " " + command;
#endif
    errno = 0;
    int status = std::system(command.c_str());
#ifdef _WIN32
    // Under a busy Wine the command interpreter has once failed to start (status -1, the
    // reason in errno): that is said, and tried once more. The program's own statuses are
    // its exit codes, never -1.
    if (status == -1 && errno) {
        std::printf(
            "%s: the second run did not start (%s); trying again\n", program, std::strerror(errno));
        errno = 0;
        status = std::system(command.c_str());
    }
#endif
    std::ifstream file(said);
    const std::string last = lastLineOf(file);
    file.close();
    std::remove(said.c_str());
#ifdef _WIN32
    return { status, last };
#else
    return { WIFEXITED(status) ? WEXITSTATUS(status) : -1, last };
#endif
}
#endif

// A layout that does not fit its window stops the program with one line and status 1, not
// with a crash; each is loaded by a second run of this test program.
void misfitsStopTheProgram(Check &check, const char *program)
{
    for (std::size_t i = 0; i < std::size(Misfits); ++i) {
        const Run run = runAgain(program, { "--load", std::to_string(i) });
        const std::string name = std::string("misfit, ") + Misfits[i].name;
        check.equal(name + ": status", run.status, 1);
        check.equal(name + ": line", fromUtf8(run.lastLine), fromUtf8(Misfits[i].line));
    }
}

void jsonReader(Check &check)
{
    struct Row
    {
        const char *name;
        const char *text;
        const char16_t *read; // the name member's text, or the error
    };
    const Row rows[] = {
        { "escapes", R"({"name": "a\"b\\c\u00e4\ud83d\ude00"})", u"a\"b\\cä😀" },
        { "UTF-8 as it is", R"({"name": "Binär"})", u"Binär" },
        { "nested", R"({"x": [1, -2, {"y": [true, false, null]}], "name": ""})", u"" },
        { "trailing text", R"({"name": "a"} x)", u"text after the document at offset 14" },
        { "unterminated", R"({"name": "a)", u"unterminated string at offset 11" },
        { "fraction", R"({"left": 1.5})", u"only whole numbers are read at offset 10" },
        { "missing colon", R"({"name" "a"})", u"':' expected at offset 8" },
        { "control character", "{\"name\": \"a\tb\"}",
            u"control character in a string at offset 12" },
        { "too deep", "[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[",
            u"nested too deeply at offset 33" },
    };
    for (const Row &row : rows) {
        String error;
        const std::optional<Json> json = Json::parse(row.text, &error);
        check.equal(
            std::string("JSON, ") + row.name, json ? (*json)[u"name"].toString() : error, row.read);
    }
}

void placement(Check &check)
{
    struct Row
    {
        const char *name;
        Backend::Rect outer, area;
        Backend::Point expected;
    };
    const Backend::Rect screen { 0, 0, 1024, 768 };
    const Row onArea[] = {
        { "fits at its place", { 281, 114, 546, 428 }, screen, { 281, 114 } },
        { "moved in from the right", { 281, 114, 546, 428 }, { 0, 0, 800, 600 }, { 254, 114 } },
        { "kept above a task bar", { 281, 114, 546, 428 }, { 0, 0, 1280, 500 }, { 281, 72 } },
        { "moved in from the top left", { -20, -5, 546, 428 }, screen, { 0, 0 } },
        { "larger than the area: its top left corner", { 281, 114, 546, 428 }, { 0, 30, 500, 400 },
            { 0, 30 } },
        { "on a second screen", { 1100, 50, 546, 428 }, { 1024, 0, 600, 800 }, { 1078, 50 } },
    };
    for (const Row &row : onArea) {
        check.equal(std::string("placed, ") + row.name, Placement::onArea(row.outer, row.area),
            row.expected);
    }

    // Windows 10's invisible borders, 7 pixels left, right and below the visible frame.
    const struct
    {
        const char *name;
        Backend::Rect outer, visible, area;
        Backend::Point expected;
    } byFrame[] = {
        { "no invisible borders", { 10, 20, 546, 428 }, { 10, 20, 546, 428 }, screen,
            { 281, 114 } },
        { "the visible frame at its place", { 10, 20, 560, 435 }, { 17, 20, 546, 428 }, screen,
            { 274, 114 } },
        { "the visible frame moved in from the right and above a task bar", { 10, 20, 560, 435 },
            { 17, 20, 546, 428 }, { 0, 0, 800, 500 }, { 247, 72 } },
    };
    for (const auto &row : byFrame) {
        check.equal(std::string("placed by its frame, ") + row.name,
            Placement::onAreaByFrame({ 281, 114 }, row.outer, row.visible, row.area), row.expected);
    }

    // A client area of 300 × 200 that shows the content from (100, 50) on.
    const Backend::Rect visible { 100, 50, 300, 200 };
    const Row scroll[] = {
        { "in view: no scrolling", { 120, 60, 75, 25 }, visible, { 100, 50 } },
        { "right of the view", { 420, 60, 75, 25 }, visible, { 195, 50 } },
        { "below and left of it", { 10, 300, 75, 25 }, visible, { 10, 125 } },
        { "partly above it", { 120, 40, 75, 25 }, visible, { 100, 40 } },
        { "larger than the view: its top left part", { 0, 400, 500, 300 }, visible, { 0, 400 } },
    };
    for (const Row &row : scroll) {
        check.equal(std::string("scrolled, ") + row.name,
            Placement::scrollToShow(row.outer, row.area), row.expected);
    }

    // The same view under the wheel, a line being 8 pixels.
    struct WheelRow
    {
        const char *name;
        Backend::WheelEvent wheel;
        Backend::Point expected;
    };
    const Backend::Modifiers shift { true, false, false, false };
    const WheelRow wheel[] = {
        { "a notch away from the user, 3 lines", { 120, 0, {}, 3, 3 }, { 100, 26 } },
        { "two notches towards the user, 1 line", { -240, 0, {}, 1, 3 }, { 100, 66 } },
        { "half a notch of a fine wheel", { 60, 0, {}, 3, 3 }, { 100, 38 } },
        { "a notch, set to a page", { -120, 0, {}, 0, 3 }, { 100, 250 } },
        { "with Shift: sideways by the characters", { 120, 0, shift, 3, 5 }, { 60, 50 } },
        { "tilted to the right", { 0, -120, {}, 3, 2 }, { 116, 50 } },
    };
    for (const WheelRow &row : wheel) {
        check.equal(std::string("wheel, ") + row.name,
            Placement::scrollForWheel(row.wheel, visible), row.expected);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    TApplication application(argv[0]);
    if (argc == 3 && std::strcmp(argv[1], "--load") == 0) {
        TestForm form;
        FormLoader::load(form, misfitLayout(Misfits[std::atoi(argv[2])]));
        return 0;
    }
    Check check("tst_layout");
    loaderBinds(check);
    misfitsStopTheProgram(check, argv[0]);
    jsonReader(check);
    placement(check);
#ifdef KALVORANZ_IN_PAGE
    // main() has waited for the page's second runs, and what it returns then goes nowhere.
    std::exit(check.result());
#else
    return check.result();
#endif
}
