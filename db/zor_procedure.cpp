/*
 * Turns stored-procedure calls into SQL text on the owning core's thread and runs them on a worker
 * thread. Begin, the Push calls and End build one record in m_text; CallProcedure queues it in the
 * request ring, where ProcessQuery takes it, executes it and sends a result table back through the
 * second ring for GetResult. A formatted piece that overflows the text empties the builder, so the
 * later steps of that call fail by themselves and CallProcedure refuses it.
 */
#include "db/zor_procedure.h"

#include <errmsg.h>
#include <pthread.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <new>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"

namespace {

constexpr uint32_t kTextReserve = 128;  // bytes behind the text limit, never written
constexpr uint32_t kPingIntervalMs = 20000;
constexpr uint32_t kBlockSlack = 32;

std::atomic<SDBLinkLog> g_LinkLog{nullptr};

// Loads the hook once, so the pointer tested is the pointer called even if SSetDBLinkLog changes
// it in between.
void LinkLog(const char* text) {
    if (SDBLinkLog log = g_LinkLog.load()) log(text);
}

}  // namespace

void SSetDBLinkLog(SDBLinkLog log) {
    g_LinkLog.store(log);
}

bool SProcedure::Open(const SProcedureCfg& cfg, SProcedureError& error) {
    error = SProcedureError();
    if (cfg.host == nullptr || cfg.user == nullptr || cfg.password == nullptr ||
        cfg.recordSize < kMinRecordSize || cfg.recordCount == 0 || m_running.load()) {
        return false;
    }
    // Computed in 64 bits so the limit check sees the true size: 65536 records of 65536 bytes make
    // 4294967296, which a 32-bit product would turn into 0.
    uint64_t area = uint64_t{cfg.recordSize} * cfg.recordCount;
    uint64_t total = 2 * area + cfg.recordSize + kBlockSlack;
    if (area > UINT32_MAX) return false;
    snprintf(m_linkName, sizeof m_linkName, "channel %u %s@%s:%u", cfg.index,
             cfg.database != nullptr ? cfg.database : "", cfg.host, cfg.port);
    m_recordSize = cfg.recordSize;
    m_recordCount = cfg.recordCount;
    bool ok = m_block.Reserve(total) &&
              m_requests.InitZeroed(m_block.Get(), static_cast<uint32_t>(area), m_recordSize) &&
              m_results.InitZeroed(m_block.Get() + area, static_cast<uint32_t>(area), m_recordSize);
    if (ok) {
        m_text = reinterpret_cast<char*>(m_block.Get() + 2 * area);
        ResetBuilder();
        if (cfg.sslKey != nullptr) {
            m_connection.SetSSL(cfg.sslKey, cfg.sslCert, cfg.sslCA, cfg.sslCAPath, cfg.sslCipher);
        }
        ok = m_connection.Connect(cfg.host, cfg.user, cfg.password, cfg.compress, cfg.database, cfg.port);
        if (!ok) {
            error.code = m_connection.GetError();
            snprintf(error.text, sizeof error.text, "%s: %s (%u)", m_linkName, m_connection.GetErrorText(),
                     error.code);
        }
    }
    if (ok) {
        // Set before the thread starts, since ProcessQuery leaves its loop as soon as it reads 0;
        // put back if the start fails, so Close does not join a thread that never ran.
        m_running.store(1);
        m_thread.Set(this, &SProcedure::ProcessQuery);
        ok = m_thread.Start(0);
        if (!ok) m_running.store(0);
    }
    if (!ok) Close();
    return ok;
}

void SProcedure::Close() {
    // The worker uses the rings, the block and the connection, so it must have ended before they
    // are torn down below. The exchange makes a repeated Close skip the join.
    if (m_running.exchange(0) != 0) m_thread.Join();
    m_requests.Clear();
    m_results.Clear();
    m_view = SDataTable();
    m_block.Release();
    m_connection.Close();
    m_text = nullptr;
    m_keep = nullptr;
    m_recordSize = m_recordCount = m_textLength = m_argFlag = 0;
    m_calls.store(0);
    m_delivered.store(0);
    m_replaced.store(0);
    m_queued.store(0);
    m_taken.store(0);
}

void SProcedure::AddStatInfo(uint32_t& calls, uint32_t& delivered, uint32_t& replaced) const {
    calls += m_calls.load(std::memory_order_relaxed);
    delivered += m_delivered.load(std::memory_order_relaxed);
    replaced += m_replaced.load(std::memory_order_relaxed);
}

uint32_t SProcedure::PendingCalls() const {
    // Taken first: a result is taken after its call was queued, so the difference never wraps.
    const uint32_t taken = m_taken.load(std::memory_order_acquire);
    return m_queued.load(std::memory_order_acquire) - taken;
}

bool SProcedure::CallProcedure() {
    m_calls.fetch_add(1, std::memory_order_relaxed);
    if (!IsBegun()) return false;
    // ResetBuilder zeroes the header and a push after End lengthens the text, so neither an
    // unfinished call nor an extended one passes the length test.
    const unsigned char* record = reinterpret_cast<const unsigned char*>(m_text);
    // Only a call closed by End carries its text length in the header.
    if (SByteReader(record, kCallHeader).At<uint32_t>(4) != m_textLength - kCallHeader) return false;
    if (!m_requests.SendPak(record, m_textLength)) return false;
    m_queued.fetch_add(1, std::memory_order_release);
    if (m_keep != nullptr) {
        // Each kept record is its length, then the record.
        unsigned char head[4];
        SByteWriter(head, sizeof head).U32(m_textLength);
        m_keep->insert(m_keep->end(), head, head + 4);
        m_keep->insert(m_keep->end(), record, record + m_textLength);
    }
    return true;
}

// Replays records laid out as CallProcedure keeps them, bypassing the builder and without keeping
// them again. It stops at the first bad or refused record, and those before it stay queued.
bool SProcedure::CallKept(const std::vector<unsigned char>& keep) {
    if (m_block.Get() == nullptr) return false;
    SByteReader records(keep.data(), keep.size());
    while (!records.AtEnd()) {
        const uint32_t length = records.U32();
        const uint8_t* record = records.Take(length);
        if (length < kCallHeader || record == nullptr) return false;
        m_calls.fetch_add(1, std::memory_order_relaxed);
        if (!m_requests.SendPak(record, length)) return false;
        m_queued.fetch_add(1, std::memory_order_release);
    }
    return true;
}

IProcResult* SProcedure::GetResult() {
    if (m_block.Get() == nullptr) return nullptr;
    uint32_t length = 0;
    uint8_t* body = m_results.RecvPak(&length);
    if (body == nullptr) return nullptr;
    // Counted before the table is read, so a result that cannot be read still settles its call and
    // PendingCalls can return to 0.
    m_taken.fetch_add(1, std::memory_order_release);
    if (!m_view.FromBytes(body, length)) return nullptr;
    return &m_view;
}

void SProcedure::ResetBuilder() {
    if (m_text == nullptr) return;
    std::memset(m_text, 0, kCallHeader);
    m_textLength = kCallHeader;
    m_argFlag = 0;
}

// Open's minimum record size keeps the subtraction from wrapping: 528 bytes give a limit of 400,
// which leaves 136 behind the 264-byte header.
uint32_t SProcedure::Room() const {
    uint32_t limit = m_recordSize - kTextReserve;
    return m_textLength < limit ? limit - m_textLength : 0;
}

bool SProcedure::WriteV(const char* format, va_list args) {
    uint32_t room = Room();
    int n = room != 0 ? std::vsnprintf(m_text + m_textLength, room, format, args) : -1;
    // vsnprintf returns the length it wanted without the terminating zero, so n equal to room
    // already means a cut text: "hello" into 5 bytes returns 5 but stores "hell".
    if (n < 0 || static_cast<uint32_t>(n) >= room) {
        ResetBuilder();
        return false;
    }
    m_textLength += static_cast<uint32_t>(n);
    return true;
}

bool SProcedure::Write(const char* format, ...) {
    va_list args;
    va_start(args, format);
    bool ok = WriteV(format, args);
    va_end(args);
    return ok;
}

// Begin("foo"), Push(5), Push("x") and End build the text CALL foo ('5','x');SELECT @result.
void SProcedure::Begin(const char* name) {
    if (name == nullptr || m_text == nullptr) return;
    ResetBuilder();
    Write("CALL %s (", name);
}

void SProcedure::End(unsigned char* context, uint32_t length) {
    if (!IsBegun() || !Write(");SELECT @result")) return;
    if (context == nullptr) length = 0;
    if (length > kDBContextMax) length = kDBContextMax;
    // The header is filled last, when the text length is final: CALL foo ();SELECT @result is 26
    // bytes, so m_textLength is 290 and 26 is stored.
    SByteWriter(m_text, kCallHeader).U32(length).U32(m_textLength - kCallHeader).Bytes(context, length);
}

bool SProcedure::PushFormatted(const char* format, ...) {
    if (!IsBegun() || (m_argFlag && !Write(","))) return false;
    va_list args;
    va_start(args, format);
    bool ok = WriteV(format, args);
    va_end(args);
    m_argFlag = ok ? 1 : 0;
    return ok;
}

bool SProcedure::PushEscaped(const char* bytes, uint32_t length) {
    // At worst every byte doubles, and two quotes are added: 10 bytes need 22. In 32 bits a length
    // of 2147483648 would double to 0 and pass.
    if (!IsBegun() || uint64_t{length} * 2 + 2 > Room()) return false;
    if ((m_argFlag && !Write(",")) || !Write("'")) return false;
    // The escaped text takes at most twice the bytes and a terminating zero.
    if (uint64_t{length} * 2 + 1 > Room()) {
        ResetBuilder();
        return false;
    }
    m_textLength += static_cast<uint32_t>(m_connection.Escape(m_text + m_textLength, bytes, length));
    if (!Write("'")) return false;
    m_argFlag = 1;
    return true;
}

// Unquoted, because 'NULL' in quotes would be a four-letter string.
bool SProcedure::Push(SNull) {
    return PushFormatted("NULL");
}
// Plain char is unsigned on some platforms; the cast makes byte 0xFF read '-1' on all of them.
bool SProcedure::Push(char value) {
    return PushFormatted("'%d'", static_cast<int>(static_cast<signed char>(value)));
}
bool SProcedure::Push(unsigned char value) {
    return PushFormatted("'%u'", static_cast<unsigned>(value));
}
bool SProcedure::Push(short value) {
    return PushFormatted("'%d'", static_cast<int>(value));
}
bool SProcedure::Push(unsigned short value) {
    return PushFormatted("'%u'", static_cast<unsigned>(value));
}
bool SProcedure::Push(int value) {
    return PushFormatted("'%d'", value);
}
bool SProcedure::Push(unsigned int value) {
    return PushFormatted("'%u'", value);
}
bool SProcedure::Push(long long value) {
    return PushFormatted("'%lld'", value);
}
bool SProcedure::Push(unsigned long long value) {
    return PushFormatted("'%llu'", value);
}

bool SProcedure::Push(const char* value) {
    if (value == nullptr) return false;
    return PushEscaped(value, static_cast<uint32_t>(std::strlen(value)));
}

bool SProcedure::Push(SBinary value) {
    if (value.data == nullptr && value.length != 0) return false;
    return PushEscaped(static_cast<const char*>(value.data), value.length);
}

void SProcedure::WatchLink(uint32_t error, bool& lost) {
    // Only a change is reported: three link errors in a row followed by an answer log one lost
    // line and one back line.
    if (SMySQLConnection::IsLinkError(error) == lost) return;
    lost = !lost;
    char text[640];
    if (lost) {
        snprintf(text, sizeof text, "DB link lost: %s: %s (%u)", m_linkName, m_connection.GetErrorText(),
                 error);
    } else {
        snprintf(text, sizeof text, "DB link back: %s", m_linkName);
    }
    LinkLog(text);
}

void SProcedure::ProcessQuery() {
    pthread_setname_np(pthread_self(), "zor-db");  // for top -H and the idle benchmark
    // The client library keeps per-thread state, so this call and mysql_thread_end must both run
    // on the worker itself.
    mysql_thread_init();
    std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[m_recordSize]);
    SDataTable table;
    uint32_t pingMark = SGetMilliSecondes();
    bool lost = false;
    while (buffer != nullptr && m_running.load(std::memory_order_acquire)) {
        uint32_t now = SGetMilliSecondes();
        if (now - pingMark > kPingIntervalMs) {
            pingMark = now;
            WatchLink(m_connection.Ping(), lost);
        }
        uint32_t length = 0;
        const unsigned char* call = m_requests.RecvPak(&length);
        if (call == nullptr) {
            SThreadYield();
            continue;
        }
        if (length < kCallHeader) continue;
        table.Init(buffer.get(), m_recordSize);
        SByteReader head(call, kCallHeader);
        const uint32_t contextLength = head.U32();
        uint32_t textLength = head.U32();
        table.SetArg(head.Cur(), contextLength < kDBContextMax ? contextLength : kDBContextMax);
        // CallKept queues bytes the caller stored, so the length is bounded by the record itself:
        // a record of 290 bytes holds at most 26 of text.
        if (textLength > length - kCallHeader) textLength = length - kCallHeader;
        if (m_connection.IsConnected()) {
            m_connection.ExeSQL(reinterpret_cast<const char*>(call + kCallHeader), textLength, table);
            WatchLink(static_cast<uint32_t>(table.GetExeCode()), lost);
        } else {
            table.SetExeCode(CR_SERVER_GONE_ERROR);
        }
        if (m_results.SendPak(table.GetRecord(), table.GetLength())) {
            m_delivered.fetch_add(1, std::memory_order_relaxed);
            continue;
        }
        // kExeRingFull now takes the place of the call's own code although the statement may have
        // run, so the caller must not read it as a call that was never executed.
        m_replaced.fetch_add(1, std::memory_order_relaxed);
        table.Empty();
        table.SetExeCode(kExeRingFull);
        // The header-only record waits for room rather than being dropped: every call gets an
        // answer, and a caller that keeps a write until it is answered is never left waiting.
        while (!m_results.SendPak(table.GetRecord(), table.GetLength()) &&
               m_running.load(std::memory_order_acquire)) {
            // Close ends this wait by clearing m_running; without that test its Join would hang,
            // as the owning core takes no results while it is closing.
            SThreadYield();
        }
    }
    mysql_thread_end();
}
