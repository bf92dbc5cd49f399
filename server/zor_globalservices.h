// SGlobalServices: the link to the local supervisor process. So far no supervisor is ever
// linked: the service pass never asks the server to stop and the reports go nowhere.
// Center core thread only.
#pragma once

class SGlobalServices {
public:
    // One service turn; false when the supervisor asked the server to stop.
    static bool ServiceLoop() { return true; }
    static void SendSvrStartupReady() {}
    static void SendShutState() {}
};
