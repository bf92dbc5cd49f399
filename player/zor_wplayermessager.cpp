/*
 * Carries one player's traffic between the world and the client connection. Going out, SendMsg and
 * SendRecord meet in Send, which gathers messages through Push; FlushNagleBuff then turns the
 * buffer into one packet for DoSendPack. Coming in, ProcessClientMsg reads and dispatches packets,
 * and it also drives the once-a-second tick and the delayed flush. Init has to come first, packets
 * are read only after AttachWorld, and once m_Connected is 0 only another Init lets anything out
 * again.
 */
#include "player/zor_wplayermessager.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>

#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_socket.h"
#include "runtime/zor_tcpconnection.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_svrglobal.h"
#include "server/zor_svrstartupcfg.h"
#include "server/zor_worldcore.h"

namespace {

// Flush delay in milliseconds by mode.
constexpr uint32_t g_NegleModeDelayTime[2] = {1, 16};

constexpr uint32_t kHead = 2;
// Center shared slots: message byte counters on, all bytes sent, bytes per message id.
constexpr int32_t kShrComDataOn = 768;
constexpr int32_t kShrSentBytes = 769;
// Base of a range indexed by the message's first byte: a message starting with byte 9 adds its
// length to slot 779.
constexpr int32_t kShrMsgBytes = 770;
constexpr int32_t kShrIdleKick = 6734;
constexpr int32_t kShrMsgSamples = 6752;
constexpr int32_t kShrPackNumLog = 6758;
constexpr uint32_t kStatPeriodMs = 1000;
constexpr uint32_t kStatWindowSeconds = 3;

}  // namespace

// The whole-object assignment also drops the clock, flush delay and statistics option, so
// SetClock, SetNegleMode and SetStatOption last only when called after Init.
void SWPlayerMessager::Init(int32_t playerIndex, IConnection* connection, int32_t batching) {
    *this = SWPlayerMessager();
    // Only positive values replace the defaults; a zero, a negative or a null configuration leaves
    // 150 and 30 seconds.
    if (const SSvrStartupCfg* cfg = GetGlobalServerStartupCfg()) {
        if (const int32_t online = cfg->GetInt(kSecNet, kNetIdleOnline); online > 0)
            m_IdleOnline = uint32_t(online);
        if (const int32_t silent = cfg->GetInt(kSecNet, kNetIdleSilent); silent > 0)
            m_IdleSilent = uint32_t(silent);
    }
    m_PlayerIndex = playerIndex;
    m_Connection = connection;
    m_Batching = batching;
    m_LastRecvTime = SUnixTimeStamp();
    m_Connected = connection != nullptr && connection->IsConnected() ? 1 : 0;
}

// Packets are not read while detached, so the silence is counted afresh from here; otherwise that
// time would count towards the idle kick.
void SWPlayerMessager::AttachWorld() {
    m_Attached = 1;
    m_LastRecvTime = SUnixTimeStamp();
}

void SWPlayerMessager::DettachWorld() {
    FlushNagleBuff();
    m_Attached = 0;
    m_LastRecvTime = SUnixTimeStamp();
}

SOutRecord::SOutRecord(const void* msg, uint32_t length) {
    if (msg == nullptr || length == 0) return;
    if (length > kInline) {
        m_Heap.resize(kHead + length);
        m_Record = m_Heap.data();
    }
    // A length above 65535 is cut in the 16-bit head, but no such record fits the 8192-byte batch,
    // so Send passes on the bare message with its full length.
    SByteWriter(m_Record, kHead + length).U16(uint16_t(length)).Bytes(msg, length);
    m_Length = length;
}

int32_t SWPlayerMessager::SendMsg(const void* data, uint32_t length, int32_t compressHint) {
    if (length == 0 || data == nullptr) return 0;
    if (compressHint != 0) m_CompressNext = 1;
    return Send(nullptr, data, length);
}

int32_t SWPlayerMessager::SendRecord(const SOutRecord& record) {
    if (record.Record() == nullptr) return 0;
    return Send(record.Record(), record.Message(), record.Length());
}

int32_t SWPlayerMessager::Send(const uint8_t* record, const void* data, uint32_t length) {
    if (g_CShrData.GetComData(kShrComDataOn) != 0)
        g_CShrData.AddComData(kShrMsgBytes + *static_cast<const uint8_t*>(data), int32_t(length));
    // A non-empty batch takes the message even when batching is off, so that it cannot overtake
    // records already waiting. For the same reason a message sent alone leaves only after the
    // batch has gone.
    if (m_Used != 0 || m_Batching != 0) {
        if (Push(record, data, length) != 0) return 1;
        if (FlushNagleBuff() != 0 && Push(record, data, length) != 0) return 1;
        // A full batch that cannot leave loses the message; one too large for any batch goes alone.
        if (m_Used != 0) return 0;
    }
    return DoSendPack(data, length);
}

int32_t SWPlayerMessager::PushOnePackToNagleBuff(const void* data, uint32_t length) {
    return Push(nullptr, data, length);
}

int32_t SWPlayerMessager::Push(const uint8_t* record, const void* data, uint32_t length) {
    // The first record also pays for the batch head: an empty buffer takes a message of at most
    // 8188 bytes (2 + 2 + 8188 = 8192). With 8000 bytes used, 190 still fit and 191 do not.
    const uint32_t room = m_Used == 0 ? length + 4 : length + 2;
    if (room > kNagleBuffSize - m_Used) return 0;
    if (m_Used == 0) m_Used = kHead;
    if (record != nullptr) {
        std::memcpy(m_Buffer + m_Used, record, length + SOutRecord::kHead);
        m_Used += length + SOutRecord::kHead;
        return 1;
    }
    SByteWriter out(m_Buffer, kNagleBuffSize);
    out.Seek(m_Used).U16(uint16_t(length)).Bytes(data, length);
    m_Used = uint32_t(out.Pos());
    return 1;
}

// Unlike Send, this never sends a message alone: one too large for an empty batch yields 0, after
// the waiting batch has already gone out.
int32_t SWPlayerMessager::PushToNagleBuff(const void* data, uint32_t length) {
    if (PushOnePackToNagleBuff(data, length) != 0) return 1;
    if (FlushNagleBuff() == 0) return 0;
    return PushOnePackToNagleBuff(data, length);
}

int32_t SWPlayerMessager::FlushNagleBuff() {
    int32_t sent;
    if (m_CompressNext != 0) {
        // The hint is spent even if the send fails; the next flush then chooses by size.
        m_CompressNext = 0;
        sent = SendCompressNagle();
    } else if (m_Used == 0) {
        sent = 1;
    } else if (m_Used < kNagleCompressThreshold) {
        sent = SendPackNagle();
    } else {
        sent = SendCompressNagle();
    }
    // On failure m_Used and m_LastFlush stay as they were, so a later flush sends the same records
    // again.
    if (sent == 0) return 0;
    m_Used = 0;
    m_LastFlush = Now();
    return 1;
}

int32_t SWPlayerMessager::SendPackNagle() {
    if (m_Used == 0) return 1;
    SByteWriter(m_Buffer, kHead).U8(kS2CBatch).U8(kS2CBatchPlain);
    return DoSendPack(m_Buffer, m_Used);
}

int32_t SWPlayerMessager::SendCompressNagle() {
    ICompressor* compressor = SGetCompressor();
    if (compressor == nullptr) return SendPackNagle();
    if (m_Used == 0) return 1;
    const uint32_t records = m_Used - kHead;
    uint8_t packet[kHead + kNagleCompressArea];
    uint32_t packed = kNagleCompressArea;
    // Compression writes to a separate packet, so m_Buffer keeps its records for the plain
    // fallback or a later retry. With 130 bytes used, 128 are records: a result of 100 leaves as a
    // 102-byte packet, while a result of 128 saves nothing and the batch goes plain.
    if (compressor->Compress(packet + kHead, packed, m_Buffer + kHead, records, -1) && packed < records) {
        SByteWriter(packet, kHead).U8(kS2CBatch).U8(kS2CBatchCompressed);
        if (DoSendPack(packet, packed + kHead) == 0) return 0;
        if (m_StatOption != 0) {
            m_WindowCompressed += packed;
            m_WindowUncompressed += records;
        }
        return 1;
    }
    return SendPackNagle();
}

// With a flush at 1005 and a pass clock of 1000 the difference is -5, below either delay; unsigned
// it would be about 4.29 billion and flush at once.
void SWPlayerMessager::CheckFlushNagleBuff(uint32_t nowMs) {
    // A flush later in the same pass than its clock reading is not yet due (signed difference).
    if (m_Used != 0 && int32_t(nowMs - m_LastFlush) >= int32_t(m_FlushDelay)) FlushNagleBuff();
}

int32_t SWPlayerMessager::DoSendPack(const void* data, uint32_t length) {
    if (m_Connected == 0 || m_Connection == nullptr) return 0;
    if (!m_Connection->SendPak(data, length)) return 0;
    g_CShrData.AddComData(kShrSentBytes, int32_t(length));
    if (m_StatOption != 0) m_WindowBytes += length;
    return 1;
}

void SWPlayerMessager::SetNegleMode(int32_t mode) {
    if (mode == 0 || mode == 1) m_FlushDelay = g_NegleModeDelayTime[mode];
}

void SWPlayerMessager::SetStatOption(int32_t option) {
    m_StatOption = option;
    if (option != 0) return;
    m_WindowBytes = m_WindowCompressed = m_WindowUncompressed = 0;
    m_BytesPerSecond = 0;
    m_CompressRatio = 0;
}

void SWPlayerMessager::Kick(uint8_t reason) {
    if (m_Connected == 0) return;
    const uint8_t msg[2] = {kS2CKick, reason};
    // Goes past the batch, and must precede clearing m_Connected because DoSendPack refuses once
    // that is 0. Records still batched here are not sent.
    DoSendPack(msg, sizeof msg);
    m_Connected = 0;
}

bool SWPlayerMessager::IsConnecting() const {
    return m_Connected != 0 && m_Connection != nullptr && m_Connection->IsConnected();
}

uint32_t SWPlayerMessager::GetIp() const {
    const char* ip = nullptr;
    uint16_t port = 0;
    if (!IsConnecting() || !m_Connection->GetPeerInfo(ip, port) || ip == nullptr) return 0;
    return SSockStrToIP(ip);
}

void SWPlayerMessager::Statistic(uint32_t now) {
    if (now - m_LastStat < kStatPeriodMs) return;
    m_PacketsThisSecond = 0;
    ++m_StatSeconds;
    // A window of 9000 bytes gives 3000 bytes/s. One without compressed batches keeps the previous
    // ratio, which also avoids dividing by zero.
    if (m_StatOption != 0 && m_StatSeconds % kStatWindowSeconds == 0) {
        m_BytesPerSecond = int32_t(std::min<uint64_t>(m_WindowBytes / kStatWindowSeconds, INT32_MAX));
        if (m_WindowUncompressed != 0)
            m_CompressRatio = float(m_WindowCompressed) / float(m_WindowUncompressed);
        m_WindowBytes = m_WindowCompressed = m_WindowUncompressed = 0;
        if (m_StatOption == 2) {
            const SPlayer* player = g_Players.Get(m_PlayerIndex);
            printf("%s Send:%d Bytes/s Compress: %f\n", player != nullptr ? player->GetName() : "",
                   m_BytesPerSecond, double(m_CompressRatio));
        }
    }
    m_LastStat = now;
}

SReceivePass SWPlayerMessager::ReadReceivePass(uint32_t nowMs) {
    return {nowMs, SUnixTimeStamp(), g_CShrData.GetComData(kShrIdleKick) != 0};
}

void SWPlayerMessager::ProcessClientMsg(const SReceivePass& pass) {
    if (m_Connected == 0 || m_Connection == nullptr) return;
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr) return;
    // The tick comes first so that a new second clears the packet count before overLimit reads it.
    // The flush runs ahead of the later returns, so a throttled or detached player still gets its
    // outgoing batch.
    Statistic(pass.nowMs);
    CheckFlushNagleBuff(pass.nowMs);
    // The silence is tested before the time online, which only a silent player needs.
    if (pass.idleKick && pass.unixTime - m_LastRecvTime > m_IdleSilent &&
        player->GetOnlineTime() > m_IdleOnline) {
        player->Kick(kKickIdle);
        return;
    }
    // At a count of 55 the loop goes on; the 56th packet stops it, and no more are read until
    // Statistic clears the count.
    auto overLimit = [this] {
        if (m_PacketsThisSecond <= kClientPacketsPerSecond) return false;
        if (g_CShrData.GetComData(kShrPackNumLog) != 0) {
            char text[32];
            snprintf(text, sizeof text, "PackNum:%u\n", m_PacketsThisSecond);
            SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        }
        return true;
    };
    if (overLimit() || m_Attached == 0) return;
    for (;;) {
        uint32_t length = 0;
        const uint8_t* data = m_Connection->RecvPak(length);
        if (data == nullptr) return;
        m_LastRecvTime = pass.unixTime;
        const uint32_t start = Now();
        if (!SProcessPlayerMsg(m_PlayerIndex, data, int32_t(length))) {
            char text[64];
            snprintf(text, sizeof text, "%s Protocol wrong kick\n", player->GetName());
            SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
            player->Kick(kKickProtocol);
            return;
        }
        if (g_CShrData.GetComData(kShrMsgSamples) != 0) {
            const uint32_t end = Now();
            player->OnClientMsgSample(length > 0 ? data[0] : 0, end - start);
        }
        ++m_PacketsThisSecond;
        if (overLimit()) return;
    }
}
