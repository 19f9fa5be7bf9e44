// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "BuildInputs.h"
#include "Machine.h"
#include "TApplication.h"

#include <QTest>

// The test's main(): the program's own machine set-up and application object, so that tests
// see the controls as the program shows them (their look, fonts and font configuration).
#define APPLICATION_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char *argv[])                                                               \
    {                                                                                              \
        QCoreApplication::setAttribute(Qt::AA_Use96Dpi, true);                                     \
        Machine::setUp(machineInputsOfTheBuild());                                                 \
        TApplication application(argv[0]);                                                         \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
