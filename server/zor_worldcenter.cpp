/*
 * Gathers outgoing channel messages into a batch and ships it as one packet to a target runner.
 * SendMsg passes through CacheMsg to CacheOneMsg, which appends a record; when it does not fit,
 * Flush first ships the batch through CachePack or CacheCompress, both ending in DoSend. The steps
 * share m_Cache.used, which is 0 for an empty cache and otherwise counts the batch header and the
 * records. ChkCache has to be called regularly, or a few small records would wait until the cache
 * fills.
 */
#include "server/zor_worldcenter.h"

#include <optional>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_time.h"
#include "server/zor_efstat.h"
#include "server/zor_runnermgr.h"
#include "server/zor_servercore.h"

const char* const kBatchInflateFailed = "World Center Batch inflate failed, batch dropped";
const char* const kBatchRecordOverrun = "World Center Batch record overruns the batch, rest dropped";
const char* const kBatchTooDeep = "World Center Batch nested too deep, batch dropped";

// The center accounts its compression time to statistics slot 4.
const SChannelCache::SDirection kCenterToWorld{"Center to World Buffer Overflow!",
                                               "Center to World Buffer SendFailed!", 4};
const SChannelCache::SDirection kWorldToCenter{"World to Center Buffer Overflow!",
                                               "World to Center Buffer SendFailed!", -1};

void SLogChannelFailure(const char* text) {
    SSysDbgLog(text, kSysLogConnection, kSysLevelInfo, kSysLogToDb);
}

void SChannelCache::Init(uint32_t target, const SDirection& direction) {
    m_Target = target;
    m_Direction = direction;
    m_Cache.used = 0;
    m_LastFlush = SGetMilliSecondes();
}

bool SChannelCache::CacheOneMsg(const void* msg, uint32_t len) {
    if (msg == nullptr && len != 0) return false;
    // The first record also pays for the batch header: a 10-byte message needs 14 bytes in an
    // empty cache, and a second one needs 12, bringing used to 26. The 64-bit sum keeps a len near
    // the 32-bit limit from wrapping past the check.
    uint64_t need = uint64_t{len} + (m_Cache.used == 0 ? 4 : 2);
    if (need > kChannelCacheSize - m_Cache.used) return false;
    if (m_Cache.used == 0) m_Cache.used = kChannelBatchHeader;
    SByteWriter out(m_Cache.buffer, kChannelCacheSize);
    out.Seek(m_Cache.used).U16(static_cast<uint16_t>(len)).Bytes(msg, len);
    m_Cache.used = static_cast<uint32_t>(out.Pos());
    return true;
}

bool SChannelCache::CacheMsg(const void* msg, uint32_t len) {
    if (CacheOneMsg(msg, len)) return true;
    return Flush() && CacheOneMsg(msg, len);
}

bool SChannelCache::SendMsg(const void* msg, uint32_t len) {
    if (CacheMsg(msg, len)) return true;
    SLogChannelFailure(m_Direction.sendFailedText);
    return false;
}

bool SChannelCache::Flush() {
    bool shipped = m_Cache.used <= kChannelPlainLimit ? CachePack() : CacheCompress();
    if (!shipped) return false;
    // Reached only after a successful send, so a refused batch keeps its records for the next
    // flush.
    m_Cache.used = 0;
    m_LastFlush = SGetMilliSecondes();
    return true;
}

bool SChannelCache::ChkCache() {
    // Testing for a changed clock, not a later one, still works when the 32-bit value wraps.
    if (m_Cache.used == 0 || SGetMilliSecondes() == m_LastFlush) return true;
    return Flush();
}

bool SChannelCache::CachePack() {
    if (m_Cache.used != 0) {
        SByteWriter(m_Cache.buffer, kChannelBatchHeader).U8(kChannelMsgBatch).U8(0);
    }
    return DoSend(m_Cache.buffer, m_Cache.used);
}

bool SChannelCache::CacheCompress() {
    uint8_t out[kChannelBatchHeader + kChannelCompressRoom];
    uint32_t outLen = kChannelCompressRoom;
    // Needs a cache that holds records; with used below 2 this would wrap. Flush comes here only
    // from 100 bytes up.
    uint32_t plain = m_Cache.used - kChannelBatchHeader;
    bool smaller;
    {
        // The inner block ends the timing before the batch is sent.
        std::optional<SEfStatContributer> timer;
        if (m_Direction.compressStat >= 0) timer.emplace(m_Direction.compressStat);
        ICompressor* compressor = SGetCompressor();
        smaller = compressor != nullptr &&
                  compressor->Compress(out + kChannelBatchHeader, outLen,
                                       m_Cache.buffer + kChannelBatchHeader, plain, 0) &&
                  outLen < plain;
    }
    if (!smaller) return CachePack();
    SByteWriter(out, kChannelBatchHeader).U8(kChannelMsgBatch).U8(1);
    return DoSend(out, outLen + kChannelBatchHeader);
}

bool SChannelCache::DoSend(const void* data, uint32_t len) {
    IRunnerMgr* mgr = g_RunnerMgr;
    if (mgr != nullptr && mgr->SendMsgTo(m_Target, data, len)) return true;
    SLogChannelFailure(m_Direction.overflowText);
    return false;
}
