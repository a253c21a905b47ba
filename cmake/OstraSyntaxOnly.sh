#!/bin/sh
# Compiler launcher for checks that only parse: runs the compile command as given (with -fsyntax-only
# among its options, so no object is written) and then leaves an empty object file where the command
# named one, so that the build tool sees the step done and runs it again only when an input changes.
out=
prev=
for arg in "$@"; do
  if [ "$prev" = "-o" ]; then
    out=$arg
  fi
  prev=$arg
done
"$@" || exit $?
if [ -n "$out" ]; then
  : >"$out"
fi
