#!/bin/sh
# The strip command of `cmake --install --strip` and cpack: binutils' strip, as Debian's
# packaging tools call it (the compilers' .comment notes go too). It strips what the system
# linker makes with either compiler; llvm-strip 14 refuses those static programs (their
# .rela.plt points at the symbol table it removes).
exec strip --remove-section=.comment --remove-section=.note "$@"
