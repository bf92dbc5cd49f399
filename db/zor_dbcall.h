// SDBCall: the steps every stored-procedure wrapper takes: count the call, take the calling
// core's channel of database db, push the arguments, close the call with the context and queue
// it, counting a failure when a push or the queueing fails.
// Used on the calling core's thread only, one call at a time.
#pragma once

#include <cstdint>

#include "db/zor_dbservice.h"

// The calling core's data channel of database db; null off the core threads. Provided by the
// server's cores, which own the channels.
IProcedure* GetProcInterface(int db);

class SDBCall {
public:
    SDBCall(int id, const char* name, int db);

    void Push(char value) { Take(m_args != nullptr && m_args->Push(value)); }
    void Push(unsigned char value) { Take(m_args != nullptr && m_args->Push(value)); }
    void Push(short value) { Take(m_args != nullptr && m_args->Push(value)); }
    void Push(unsigned short value) { Take(m_args != nullptr && m_args->Push(value)); }
    void Push(int value) { Take(m_args != nullptr && m_args->Push(value)); }
    void Push(unsigned int value) { Take(m_args != nullptr && m_args->Push(value)); }
    void Push(long long value) { Take(m_args != nullptr && m_args->Push(value)); }
    void Push(unsigned long long value) { Take(m_args != nullptr && m_args->Push(value)); }
    // A null string is sent as NULL.
    void Push(const char* value);
    void Push(char* value) { Push(static_cast<const char*>(value)); }
    // An empty binary is sent as NULL; bytes missing for a non-zero length end the call.
    void Push(const SBinary& value);

    // 1 when the call was queued, else 0.
    int Finish(unsigned char* context, unsigned int contextLength);

private:
    void Take(bool pushed);

    int m_id;
    IProcedure* m_proc = nullptr;
    IProcArgs* m_args = nullptr;  // null once the call has ended
    bool m_failed = false;        // a push was refused: counts as a failed call
};
