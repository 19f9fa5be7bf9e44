#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# check_settle.sh SETTLE: the helper maps xlogo's window and reports plausible numbers.
set -eu
out="$("$1" xlogo)"
echo "$out"
echo "$out" | grep -Eq '^settled_ms=[0-9.]+ vmhwm_kib=[1-9][0-9]*$' || {
    echo "unexpected output" >&2
    exit 1
}
settled="$(echo "$out" | sed 's/.*settled_ms=\([0-9.]*\).*/\1/')"
# Between exec and a settled window: more than nothing, less than the helper's limit.
awk -v t="$settled" 'BEGIN { exit !(t > 0 && t < 10000) }'
