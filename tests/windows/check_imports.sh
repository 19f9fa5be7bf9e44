#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_imports.sh PROGRAM.exe: the program imports only DLLs that every Windows has, so the
# program file alone runs: its C and C++ run-times are linked in.
set -eu
expected="GDI32.dll KERNEL32.dll msvcrt.dll ole32.dll OLEACC.dll OLEAUT32.dll USER32.dll"
imports="$(x86_64-w64-mingw32-objdump -p "$1" | sed -n 's/^\tDLL Name: //p' | sort -f | paste -s -d ' ')"
if [ "$imports" != "$expected" ]; then
    echo "$1 imports $imports; expected $expected" >&2
    exit 1
fi
