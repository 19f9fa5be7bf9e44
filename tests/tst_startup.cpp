// SPDX-License-Identifier: GPL-3.0-or-later
// What the program's start-up puts in place before its window opens, seen as the program
// has it: the application object made as main() makes it, and its standard error read back.
// Qt Test would take the messages itself, so this test has a main of its own.
#include "Check.h"
#include "TApplication.h"

#include <QLoggingCategory>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

// What the program writes to standard error while write() runs.
template <class Write> std::string standardErrorOf(Write write)
{
    std::fflush(stderr);
    const int saved = dup(STDERR_FILENO);
    FILE *captured = std::tmpfile();
    dup2(fileno(captured), STDERR_FILENO);
    write();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::rewind(captured);
    for (int c; (c = std::fgetc(captured)) != EOF;)
        text += char(c);
    std::fclose(captured);
    return text;
}

} // namespace

int main(int, char *argv[])
{
    TApplication application(argv[0]);
    Check check("tst_startup");

    // The bridge's noise about screen readers is dropped from start-up on (its filter is
    // tested in tst_bridgemessages); the program's own messages still reach standard error.
    const QLoggingCategory bridge("qt.accessibility.atspi");
    const std::string written = standardErrorOf([&bridge] {
        qCWarning(bridge) << "Subscription string not handled: \"object:announcement\"";
        qWarning("kalvoranz: a message of its own");
    });
    check.equal("bridge noise written: " + written, written.find("Subscription string") == std::string::npos, true);
    check.equal("own message written: " + written, written.find("kalvoranz: a message of its own") != std::string::npos,
        true);
    return check.result() ? 1 : 0;
}
