// SMySQLService: the process-wide database service with its 800 channel slots.
// AllocateProcedure is safe from any thread (cores open their channels concurrently);
// Close runs after every core has stopped; GetStatInfo reads statistics from any thread.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>

#include "db/zor_dbservice.h"
#include "db/zor_procedure.h"

constexpr uint32_t kMaxProcedures = 800;

class SMySQLService : public IDBService {
public:
    SMySQLService() = default;
    virtual ~SMySQLService();

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }

    uint32_t Start() override { return 1; }
    void Close() override;
    IProcedure* AllocateProcedure(const char* host, const char* user, const char* password,
                                  const char* database, uint32_t port, uint32_t recordSize,
                                  uint32_t recordCount, uint32_t compress, const char* sslKey,
                                  const char* sslCert, const char* sslCA, const char* sslCAPath,
                                  const char* sslCipher) override;
    void GetStatInfo(uint32_t& calls, uint32_t& delivered, uint32_t& replaced) override;
    uint32_t GetPendingCalls() override;
    void GetCnnError(uint32_t& error) override { error = m_lastError.load(); }
    void GetCnnErrorText(char* text, uint32_t size) override;

private:
    uint32_t HandedOut() const;

    std::atomic<uint32_t> m_count{0};  // slots handed out, never above kMaxProcedures
    std::atomic<uint32_t> m_lastError{0};
    std::mutex m_lastTextLock;  // cores request channels concurrently
    char m_lastText[sizeof(SProcedureError::text)] = {};
    SProcedure m_slots[kMaxProcedures];
};
