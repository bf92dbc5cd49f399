// SChannelCache: one direction of the world-center channel. Messages are appended to a
// 15360-byte cache as records (16-bit length, then the message) and shipped as one batch
// packet (kind 0, then 0 plain or 1 compressed, then the records), LZO-compressed above 99
// bytes when that is smaller. The center's SC2WMessager and the world's SWorldCommunication
// each hold one and offer its steps under their direction's names (...ToWorld, ...ToCenter).
// SUnpackBatch walks a received batch. A cache is written and flushed by the thread of the
// core that owns it; each ring has one producer and one consumer.
#pragma once

#include <cstdint>
#include <memory>
#include <new>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_stream.h"

constexpr uint32_t kChannelCacheSize = 15360;
constexpr uint32_t kChannelBatchHeader = 2;
constexpr uint32_t kChannelLargestMsg = kChannelCacheSize - kChannelBatchHeader - 2;  // 15356
constexpr uint32_t kChannelPlainLimit = 99;  // batches up to this size are never compressed
constexpr uint32_t kChannelCompressRoom = 31742;
constexpr uint32_t kCenterUnpackRoom = 16384;
constexpr uint32_t kWorldUnpackRoom = 32768;
constexpr uint32_t kChannelBatchDepth = 4;  // a batch and up to three batches nested in it
constexpr uint8_t kChannelMsgBatch = 0;
constexpr uint8_t kChannelMsgRPC = 1;

extern const char* const kBatchInflateFailed;
extern const char* const kBatchRecordOverrun;
extern const char* const kBatchTooDeep;

class SChannelCache {
public:
    struct SDirection {
        const char* overflowText;    // logged when the ring is full
        const char* sendFailedText;  // logged when a message is dropped
        int32_t compressStat;        // statistics slot of the compression time, -1 none
    };

    // target: the runner the batches go to. Empties the cache and stamps the flush time.
    void Init(uint32_t target, const SDirection& direction);
    uint32_t GetTarget() const { return m_Target; }
    uint32_t GetUsed() const { return m_Cache.used; }
    uint32_t GetLastFlush() const { return m_LastFlush; }

    // One record, or false when it does not fit.
    bool CacheOneMsg(const void* msg, uint32_t len);
    // As CacheOneMsg; when the record does not fit, flushes and tries once more.
    bool CacheMsg(const void* msg, uint32_t len);
    // CacheMsg, logging the send-failure line when the message is dropped.
    bool SendMsg(const void* msg, uint32_t len);
    // Ships the cache (compressed when worth it) and empties it; on failure the cache stays.
    bool Flush();
    // Flush when the cache holds records and the millisecond clock moved since the last flush.
    bool ChkCache();
    // Ship the cache as one batch without emptying it: plain, or compressed when that is
    // smaller (else plain).
    bool CachePack();
    bool CacheCompress();
    // One ring packet to the target runner; logs the overflow line when refused.
    bool DoSend(const void* data, uint32_t len);

private:
    SMemOutput<kChannelCacheSize> m_Cache{1};
    uint32_t m_LastFlush = 0;
    uint32_t m_Target = 0;
    SDirection m_Direction{"", "", -1};
};

// The two directions: their log lines and whether compression time is accounted.
extern const SChannelCache::SDirection kCenterToWorld;
extern const SChannelCache::SDirection kWorldToCenter;

// Logs one channel failure line (system event 2, level 1, into the log database).
void SLogChannelFailure(const char* text);

// Inflate rooms of the batch walk and its nesting depth, per thread and room size. The
// rooms (one per nesting level) live on the heap, made on the thread's first compressed
// batch, so a nested batch costs no stack beyond the walk's own frame.
template <uint32_t Room>
struct SBatchRooms {
    static uint8_t* At(uint32_t level) {
        thread_local std::unique_ptr<uint8_t[]> rooms;
        if (!rooms) rooms.reset(new (std::nothrow) uint8_t[size_t{Room} * kChannelBatchDepth]);
        return rooms ? rooms.get() + size_t{Room} * level : nullptr;
    }
    static inline thread_local uint32_t depth = 0;
};

// Walks a batch message, handing each record to dispatch(bytes, length). A compressed batch
// is inflated into a room of Room bytes. A batch that cannot be inflated, a record that runs
// past the end, or a batch nested kChannelBatchDepth deep stops the walk (the rest is
// dropped) and is logged.
template <uint32_t Room, class F>
void SUnpackBatch(ICompressor* compressor, const uint8_t* msg, uint32_t len, F&& dispatch) {
    if (len < kChannelBatchHeader) {
        SLogChannelFailure(kBatchRecordOverrun);
        return;
    }
    uint32_t& depth = SBatchRooms<Room>::depth;
    if (depth >= kChannelBatchDepth) {
        SLogChannelFailure(kBatchTooDeep);
        return;
    }
    const uint8_t* records = msg + kChannelBatchHeader;
    uint32_t size = len - kChannelBatchHeader;
    if (msg[1] != 0) {
        uint8_t* room = SBatchRooms<Room>::At(depth);
        uint32_t out = Room;
        if (compressor == nullptr || room == nullptr || !compressor->DeCompress(room, out, records, size)) {
            SLogChannelFailure(kBatchInflateFailed);
            return;
        }
        records = room;
        size = out;
    }
    ++depth;
    SByteReader in(records, size);
    while (!in.AtEnd()) {
        const uint16_t length = in.U16();
        const uint8_t* record = in.Take(length);
        if (record == nullptr) {
            SLogChannelFailure(kBatchRecordOverrun);
            break;
        }
        dispatch(record, static_cast<uint32_t>(length));
    }
    --depth;
}
