#!/usr/bin/env bash
# The Windows game, as tests/windows/lib.sh unpacked it, under Wine: with its arguments, its
# standard streams and its exit status.
exec "${WINE:?}" "${WINDOWS_GAME:?}" "$@"
