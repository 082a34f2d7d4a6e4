#!/usr/bin/env bash
# How ctest starts a Windows test program: under Wine, its output through a file.
#
# Wine's system processes (services.exe and the rest) are started by the first program that
# needs them, inherit its standard streams and live as long as the persistent wineserver.
# Were those streams ctest's pipes, ctest would wait for them to close until the test's time
# limit, long after the program itself ended.
out=$(mktemp)
trap 'rm -f "$out"' EXIT
wine "$@" </dev/null >"$out" 2>&1
status=$?
cat "$out"
exit "$status"
