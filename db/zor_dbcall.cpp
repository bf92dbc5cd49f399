#include "db/zor_dbcall.h"

#include "db/zor_procstat.h"

SDBCall::SDBCall(int id, const char* name, int db) : m_id(id) {
    SLogProcedure(id);
    m_proc = GetProcInterface(db);
    if (m_proc == nullptr) return;
    m_args = m_proc->GetArgsInterface();
    if (m_args != nullptr) m_args->Begin(name);
}

void SDBCall::Take(bool pushed) {
    if (m_args == nullptr || pushed) return;
    m_args = nullptr;
    m_failed = true;
}

void SDBCall::Push(const char* value) {
    if (value == nullptr) {
        Take(m_args != nullptr && m_args->Push(SNull()));
    } else {
        Take(m_args != nullptr && m_args->Push(value));
    }
}

void SDBCall::Push(const SBinary& value) {
    if (value.length != 0 && value.data == nullptr) {
        m_args = nullptr;  // ends the call without counting a failure
    } else if (value.length == 0) {
        Take(m_args != nullptr && m_args->Push(SNull()));
    } else {
        Take(m_args != nullptr && m_args->Push(value));
    }
}

int SDBCall::Finish(unsigned char* context, unsigned int contextLength) {
    if (m_args != nullptr) {
        m_args->End(context, contextLength);
        if (m_proc->CallProcedure()) return 1;
        m_failed = true;
    }
    if (m_failed) SLogDBFailed(m_id);
    return 0;
}
