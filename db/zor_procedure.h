// SProcedure: one stored-procedure channel: a MySQL connection, a worker thread and two
// single-producer, single-consumer rings (calls towards the worker, results back).
// The owning core's thread builds calls (IProcArgs), queues them (CallProcedure) and takes
// results (GetResult); the worker runs each call and queues its result. Open and Close run
// on the owning core's thread while the worker is not running (Close stops it first).
// Owns one memory block: both ring areas and the call-text buffer.
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstdint>
#include <memory>

#include "db/zor_datatable.h"
#include "db/zor_dbservice.h"
#include "db/zor_mysqlconn.h"
#include "runtime/zor_ringbuffer.h"
#include "runtime/zor_thread.h"
#include "runtime/zor_vmem.h"

// The call record: context length, SQL text length, 256 context bytes, then the text.
constexpr uint32_t kCallHeader = 264;
constexpr uint32_t kMinRecordSize = 528;
constexpr uint32_t kMinRecordCount = 3;

struct SProcedureCfg {
    const char* host = nullptr;
    const char* user = nullptr;
    const char* password = nullptr;
    const char* database = nullptr;
    uint32_t port = 0;
    uint32_t recordSize = 0;
    uint32_t recordCount = 0;
    uint32_t compress = 0;
    const char* sslKey = nullptr;  // null: no SSL
    const char* sslCert = nullptr;
    const char* sslCA = nullptr;
    const char* sslCAPath = nullptr;
    const char* sslCipher = nullptr;
    uint32_t index = 0;  // the slot, named in link reports
};

// Why a channel did not open: the MySQL error number (0 when not the server's) and a text
// naming the host, port and the client's message.
struct SProcedureError {
    uint32_t code = 0;
    char text[384] = {};
};

class SProcedure : public IProcedure, public IProcArgs {
public:
    SProcedure() = default;
    virtual ~SProcedure() { Close(); }
    SProcedure(const SProcedure&) = delete;
    SProcedure& operator=(const SProcedure&) = delete;

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }

    // IProcedure
    IProcArgs* GetArgsInterface() override { return this; }
    bool CallProcedure() override;
    IProcResult* GetResult() override;
    void KeepCalls(std::vector<unsigned char>* keep) override { m_keep = keep; }
    bool CallKept(const std::vector<unsigned char>& keep) override;

    // IProcArgs
    void Begin(const char* name) override;
    void End(unsigned char* context, uint32_t length) override;
    bool Push(SNull value) override;
    bool Push(SBinary value) override;
    bool Push(char value) override;
    bool Push(unsigned char value) override;
    bool Push(short value) override;
    bool Push(unsigned short value) override;
    bool Push(int value) override;
    bool Push(unsigned int value) override;
    bool Push(long long value) override;
    bool Push(unsigned long long value) override;
    bool Push(const char* value) override;
    bool Push(char* value) override { return Push(static_cast<const char*>(value)); }

    // Opens the channel; on failure error says why and the channel is closed again.
    bool Open(const SProcedureCfg& cfg, SProcedureError& error);
    void Close();
    void AddStatInfo(uint32_t& calls, uint32_t& delivered, uint32_t& replaced) const;
    // The calls queued whose results the owning core has not taken yet; safe from any thread.
    uint32_t PendingCalls() const;

private:
    void ProcessQuery();
    // Reports a change of the link after an operation that ended with error (0: answered).
    void WatchLink(uint32_t error, bool& lost);
    void ResetBuilder();
    bool IsBegun() const { return m_textLength > kCallHeader; }
    uint32_t Room() const;
    // Appends a formatted piece; a piece that does not fit empties the builder.
    bool WriteV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    bool Write(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool PushFormatted(const char* format, ...) __attribute__((format(printf, 2, 3)));
    bool PushEscaped(const char* bytes, uint32_t length);

    SDataTable m_view;  // re-pointed at each result taken by GetResult
    SRingBuffer m_requests;
    SRingBuffer m_results;
    char* m_text = nullptr;  // call-text buffer, record size bytes inside m_block
    uint32_t m_textLength = 0;
    uint32_t m_argFlag = 0;
    std::vector<unsigned char>* m_keep = nullptr;  // the caller's copy of queued calls, or null
    uint32_t m_recordSize = 0;
    uint32_t m_recordCount = 0;
    SReservedArea m_block;  // both rings and the call text, zero until touched
    SMySQLConnection m_connection;
    char m_linkName[160] = {};  // "channel <slot> <database>@<host>:<port>", for link reports
    std::atomic<uint32_t> m_running{0};
    // Statistics: calls written by the owning core, delivered and replaced by the worker.
    std::atomic<uint32_t> m_calls{0};
    std::atomic<uint32_t> m_delivered{0};
    std::atomic<uint32_t> m_replaced{0};
    // The calls the owning core queued and the results it took (each call has one result).
    std::atomic<uint32_t> m_queued{0};
    std::atomic<uint32_t> m_taken{0};
    SThreadHelper<SProcedure> m_thread;
};
