#include "app/cli.h"

int main(int argc, char** argv) { return squad::RunCli(argc, argv); }
