#!/bin/sh
# run-under-wine.sh WINE PROGRAM [ARGUMENT...]: runs a Windows program under Wine for CTest,
# with its exit status, its output passed on through a file. Wine starts a desktop process for
# the first windowed program of a session, which inherits that program's streams and outlives
# it: on the pipe CTest reads, CTest would wait for that process as well, long past the test.
wine=$1
shift
out=$(mktemp) || exit 1
"$wine" "$@" >"$out" 2>&1
status=$?
cat "$out"
rm -f "$out"
exit $status
