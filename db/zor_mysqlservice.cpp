/*
 * Hands out a fixed array of channel slots in order and reports on them as a group.
 * AllocateProcedure claims the next index atomically and then opens that slot outside the lock, so
 * a slow connect holds up no other caller; the outcome goes into one last error number and text
 * shared by all callers. Slots are given back only together, through Close, which resets the
 * count.
 */
#include "db/zor_mysqlservice.h"

#include <cstdio>
#include <cstring>

SMySQLService::~SMySQLService() {
    Close();
}

uint32_t SMySQLService::HandedOut() const {
    uint32_t count = m_count.load();
    return count < kMaxProcedures ? count : kMaxProcedures;
}

IProcedure* SMySQLService::AllocateProcedure(const char* host, const char* user, const char* password,
                                             const char* database, uint32_t port, uint32_t recordSize,
                                             uint32_t recordCount, uint32_t compress, const char* sslKey,
                                             const char* sslCert, const char* sslCA, const char* sslCAPath,
                                             const char* sslCipher) {
    // A refused request leaves the count as it is, so it never passes the slot count.
    uint32_t index = m_count.load();
    // A failed exchange loads the current count into index, so the bound is tested again on each
    // pass. With 799 slots handed out, two rivals both try 799: one gets it, the other then sees
    // 800 and returns null.
    do {
        if (index >= kMaxProcedures) return nullptr;
    } while (!m_count.compare_exchange_weak(index, index + 1));
    m_lastError.store(0);
    SProcedureCfg cfg;
    cfg.index = index;
    cfg.host = host;
    cfg.user = user;
    cfg.password = password;
    cfg.database = database;
    cfg.port = port;
    cfg.recordSize = recordSize;
    cfg.recordCount = recordCount;
    cfg.compress = compress;
    cfg.sslKey = sslKey;
    cfg.sslCert = sslCert;
    cfg.sslCA = sslCA;
    cfg.sslCAPath = sslCAPath;
    cfg.sslCipher = sslCipher;
    SProcedureError error;
    bool ok = m_slots[index].Open(cfg, error);
    m_lastError.store(error.code);
    std::lock_guard<std::mutex> hold(m_lastTextLock);
    // Open fills the text only when the connect fails; refused settings, memory or thread trouble
    // get this general text.
    if (!ok && error.text[0] == '\0') snprintf(error.text, sizeof error.text, "channel %u refused", index);
    memcpy(m_lastText, error.text, sizeof m_lastText);
    return ok ? &m_slots[index] : nullptr;
}

void SMySQLService::Close() {
    uint32_t count = HandedOut();
    for (uint32_t i = 0; i < count; ++i) m_slots[i].Close();
    m_count.store(0);
    m_lastError.store(0);
    std::lock_guard<std::mutex> hold(m_lastTextLock);
    m_lastText[0] = '\0';
}

void SMySQLService::GetCnnErrorText(char* text, uint32_t size) {
    if (size == 0) return;
    std::lock_guard<std::mutex> hold(m_lastTextLock);
    snprintf(text, size, "%s", m_lastText);
}

// Adds to the caller's figures rather than setting them, so they must start at 0 for a plain
// total.
void SMySQLService::GetStatInfo(uint32_t& calls, uint32_t& delivered, uint32_t& replaced) {
    uint32_t count = HandedOut();
    for (uint32_t i = 0; i < count; ++i) m_slots[i].AddStatInfo(calls, delivered, replaced);
}

uint32_t SMySQLService::GetPendingCalls() {
    uint32_t count = HandedOut(), pending = 0;
    for (uint32_t i = 0; i < count; ++i) pending += m_slots[i].PendingCalls();
    return pending;
}

IDBService* SCreateDBService(ZorDBType type) {
    if (type != ZOR_DB_MYSQL) return nullptr;
    static SMySQLService service;
    return &service;
}
