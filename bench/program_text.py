"""The generated C file that the editor benchmark times and the build's profile is trained on:
the same text every time, functions of loops, calls and comments."""
import random

WORDS = "count value index limit total offset width height line column entry buffer".split()
TYPES = ["int", "char", "long", "unsigned int", "double", "size_t"]


def make_source(path, lines):
    """Writes a C file of `lines` lines to `path`."""
    rnd = random.Random(1)
    out = ["/* generated benchmark source */", "#include <stdio.h>", ""]
    n = 0
    while len(out) < lines:
        n += 1
        name = "%s_%s_%d" % (rnd.choice(WORDS), rnd.choice(WORDS), n)
        out.append("/* %s */" % " ".join(rnd.choice(WORDS) for _ in range(rnd.randint(3, 9))))
        out.append("static %s %s(%s %s)" % (rnd.choice(TYPES), name, rnd.choice(TYPES), rnd.choice(WORDS)))
        out.append("{")
        for _ in range(rnd.randint(4, 14)):
            a, b, c = (rnd.choice(WORDS) for _ in range(3))
            kind = rnd.randint(0, 3)
            if kind == 0:
                out += ["    for (int i = 0; i < %s; i++) {" % a,
                        "        %s += %s * %d;" % (b, c, rnd.randint(1, 99)), "    }"]
            elif kind == 1:
                out += ["    if (%s < %s) {" % (a, b),
                        '        printf("%s %%d\\n", %s);' % (c, a), "    }"]
            else:
                out.append("    %s %s = %s + %d;   /* %s */" % (rnd.choice(TYPES), a, b, rnd.randint(1, 999), c))
        out += ["    return 0;", "}", ""]
    with open(path, "w") as f:
        f.write("\n".join(out[:lines]) + "\n")
