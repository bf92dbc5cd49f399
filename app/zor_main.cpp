// zorsvr: the game server process. "zorsvr" runs it on the console (a line beginning with q
// stops it), "zorsvr -d" as a daemon; both in the current directory, which holds
// svrstartup.ini and the rest of the server directory. The exit status is 0 after a normal
// stop and non-zero when start-up failed.
#include "server/zor_processentry.h"

int main(int argc, char** argv) {
    SMakeService(SGameMain, argc, argv, 0);
    return SGetExitStatus();
}
