// zorsvr: the game server process. "zorsvr" runs it on the console (a line beginning with q
// stops it), "zorsvr -d" as a daemon; both in the current directory, which holds
// svrstartup.ini and the rest of the server directory.
#include "server/zor_processentry.h"

int main(int argc, char** argv) {
    SMakeService(SGameMain, argc, argv, 0);
    return 0;
}
