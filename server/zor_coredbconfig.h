// Where every core opens its database channels: the process-wide database service and the
// logins of the start-up configuration. Start-up fills g_CoreDBConfig on the main thread
// before any runner starts; the cores only read it.
#pragma once

#include "db/zor_dbservice.h"
#include "server/zor_servercore.h"

struct SCoreDBConfig {
    IDBService* service = nullptr;  // not owned
    SCoreDBSettings settings;
};

extern SCoreDBConfig g_CoreDBConfig;
