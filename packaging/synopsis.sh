#!/bin/sh
# Writes the manual page's SYNOPSIS for help2man (an include file, $2) from the usage lines of
# the program's --help ($1): help2man keeps only the first line of a usage that wraps. The
# options are not hyphenated where the line breaks (--lock-step reads as another option).
set -eu
"$1" --help | awk '
    /^Usage:/ { sub(/^Usage: +/, ""); program = $1; line = $0; next }
    program == "" { next }
    /^$/ { exit }
    $1 == program { print line; print ".br"; sub(/^ +/, ""); line = $0; next }
    { sub(/^ +/, " "); line = line $0 }
    END { print line }
' | sed -e 's/-/\\-/g' -e '1i [SYNOPSIS]' -e '1i .nh' -e '$a .hy' >"$2"
