// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "TApplication.h"

#include <QTest>

// The test's main(): the program's own application object, with the machine set up as the
// program has it, so that tests see the controls as the program shows them (their look, fonts
// and font configuration).
#define APPLICATION_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);                                     \
        TApplication application(argv[0]);                                                         \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
