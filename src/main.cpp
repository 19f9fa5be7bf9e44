// SPDX-License-Identifier: GPL-3.0-or-later
#include "TApplication.h"
#include "Unit1.h"

// Hands on only argv[0]; what run() returns becomes the exit status.
int main(int, char *argv[])
{
    TApplication application(argv[0]);
    application.createForm(Form1);
    return application.run();
}
