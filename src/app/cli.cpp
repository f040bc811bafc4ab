#include "app/cli.h"

#include <cstdio>

namespace squad {
int RunCli(int argc, char** argv) {
    std::fprintf(stderr, "usage: squad <drive|autoplay|play> [options]\n");
    return argc > 1 ? 2 : 0;
}
}  // namespace squad
