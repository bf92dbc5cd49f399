/*
 * The one definition behind the header's extern; service starts null.
 */
#include "server/zor_coredbconfig.h"

SCoreDBConfig g_CoreDBConfig;
