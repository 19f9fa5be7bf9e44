# SPDX-License-Identifier: GPL-3.0-or-later
# Windows on 32-bit x86; its programs run under Wine's 32-bit half (wine32).
set(CMAKE_SYSTEM_PROCESSOR i686)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64.cmake)
