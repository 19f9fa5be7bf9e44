// SPDX-License-Identifier: GPL-3.0-or-later
#include "BuildInputs.h"
#include "Machine.h"
#include "TApplication.h"
#include "Unit1.h"

int main(int, char *argv[])
{
    Machine::setUp(machineInputsOfTheBuild());
    TApplication application(argv[0]);
    application.setDesktopFileName(applicationIdOfTheBuild());
    application.createForm(Form1);
    return application.run();
}
