/*
 * Runs the command line, after registering the desktop play command where built.
 */
#include "app/cli.h"
#ifdef SQUAD_DESKTOP
#include "desktop/play_command.h"
#endif

int main(int argc, char** argv) {
#ifdef SQUAD_DESKTOP
    squad::desktop::RegisterPlayCommand();
#endif
    return squad::RunCli(argc, argv);
}
