// The database service: stored-procedure channels to MySQL databases.
// IDBService hands out channels (IProcedure); a channel builds calls through its IProcArgs,
// queues them to its own worker thread and returns each result as an IProcResult on the
// owning core's thread. The service is process-wide; a channel belongs to the core that
// opened it and only that core's thread builds calls, queues them and takes results.
// Reference counting is not used here: AddRef and GetRef answer 1, Release frees nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "runtime/zor_zorath.h"

enum ZorDBType : uint32_t { ZOR_DB_MYSQL = 0 };

// The SQL NULL argument of a call.
struct SNull {};

// A binary argument of a call: the bytes and their count.
struct SBinary {
    const void* data = nullptr;
    uint32_t length = 0;
};

// The call builder of a channel: Begin(name), one Push per argument, End(context, length).
class IProcArgs : public IZorath {
public:
    virtual void Begin(const char* name) = 0;
    virtual void End(unsigned char* context, uint32_t length) = 0;
    virtual bool Push(SNull value) = 0;
    virtual bool Push(SBinary value) = 0;
    virtual bool Push(char value) = 0;
    virtual bool Push(unsigned char value) = 0;
    virtual bool Push(short value) = 0;
    virtual bool Push(unsigned short value) = 0;
    virtual bool Push(int value) = 0;
    virtual bool Push(unsigned int value) = 0;
    virtual bool Push(long long value) = 0;
    virtual bool Push(unsigned long long value) = 0;
    virtual bool Push(const char* value) = 0;
    virtual bool Push(char* value) = 0;
};

// One result: the first result set as text cells, @result, the execution code and the context.
// Execution codes: 0 ran, a MySQL error number, or one of the codes below.
class IProcResult : public IZorath {
public:
    virtual uint32_t GetRowCount() = 0;
    virtual uint32_t GetColCount() = 0;
    virtual int32_t GetRetCode() = 0;
    virtual int32_t GetExeCode() = 0;
    virtual const unsigned char* GetParam(uint32_t& length) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, int& value) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, unsigned int& value) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, short& value) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, unsigned short& value) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, long long& value) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, unsigned long long& value) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, char* buffer, uint32_t size) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, const char*& data) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, unsigned char* buffer, uint32_t size) = 0;
    virtual uint32_t GetData(uint32_t row, uint32_t col, unsigned char*& data) = 0;
};

// Execution codes of the service itself.
constexpr int32_t kExeSingleResult = 666;  // no result followed the procedure call
constexpr int32_t kExeTableFull = 667;     // the first result set did not fit the record
constexpr int32_t kExeRingFull = 668;      // the finished result did not fit the result ring

// True when an execution code says the server could not be reached or the link was lost during
// the call: the call may have run and committed all the same, or not at all.
bool SIsDBLinkError(int32_t exeCode);

// True when a failed call's execution code says the procedure did not run past the failing
// statement: it never reached the server (no link, or the link was gone before it was sent), or
// the server stopped it with an error. False for success, for a link lost while the call ran and
// for the service's own codes, which come after the procedure ran.
bool SDBCallStopped(int32_t exeCode);

// One stored-procedure channel: its own connection and worker thread.
class IProcedure : public IZorath {
public:
    virtual IProcArgs* GetArgsInterface() = 0;
    // Queues the staged call; false when none is staged or the request ring cannot take it.
    virtual bool CallProcedure() = 0;
    // The next result, valid until the next GetResult on this channel; null when none waits.
    virtual IProcResult* GetResult() = 0;
    // While keep is set, every call this channel queues is also appended to it as a record
    // (its context and text, exactly as queued); null stops the copying. A caller that must
    // write the same bytes again after a failed answer keeps them so.
    virtual void KeepCalls(std::vector<unsigned char>* keep) = 0;
    // Queues the records of a keep again, in their order; false when the request ring cannot
    // take them all (those before the refused one are queued).
    virtual bool CallKept(const std::vector<unsigned char>& keep) = 0;
};

class IDBService : public IZorath {
public:
    virtual uint32_t Start() = 0;
    virtual void Close() = 0;
    // Opens the next free channel slot; null on failure (GetCnnError tells the MySQL error).
    virtual IProcedure* AllocateProcedure(const char* host, const char* user, const char* password,
                                          const char* database, uint32_t port, uint32_t recordSize,
                                          uint32_t recordCount, uint32_t compress, const char* sslKey,
                                          const char* sslCert, const char* sslCA, const char* sslCAPath,
                                          const char* sslCipher) = 0;
    // Adds every open channel's counters to the three out-parameters.
    virtual void GetStatInfo(uint32_t& calls, uint32_t& delivered, uint32_t& replaced) = 0;
    // The calls queued on every open channel whose results their cores have not taken yet.
    // Safe from any thread.
    virtual uint32_t GetPendingCalls() = 0;
    virtual void GetCnnError(uint32_t& error) = 0;
    // The client's text for the last failed channel request, with the host and port it tried
    // (never the password); empty after a successful one.
    virtual void GetCnnErrorText(char* text, uint32_t size) = 0;
};

// Receives the channels' link reports: a channel that loses its server and one that gets it
// back, each once per change. Called on the channels' worker threads; set before channels open.
using SDBLinkLog = void (*)(const char* text);
void SSetDBLinkLog(SDBLinkLog log);

// Type 0: the process-wide MySQL service, built on first use; any other type: null.
IDBService* SCreateDBService(ZorDBType type);
