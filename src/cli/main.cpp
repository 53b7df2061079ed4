#include "cli/ConsoleHost.h"
#include "cli/FindCommand.h"
#include "platform/Paths.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    CConsoleHost::InstallInterruptHandler();
    // The listing is written in large pieces; a big stdio buffer saves calls.
    static char outBuffer[1 << 16];
    std::setvbuf(stdout, outBuffer, _IOFBF, sizeof outBuffer);
    return RunFindCommand(args, CurrentDirectory(), stdout, stderr);
}
