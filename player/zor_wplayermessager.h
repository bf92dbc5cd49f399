// SWPlayerMessager: the world side of one player's client connection. Outgoing messages are
// gathered into one 8192-byte batch of records (16-bit length, message) sent as one packet,
// LZO-compressed when that is shorter, once the flush delay has passed; incoming packets are
// handed to the world's client-message entry, at most 56 a second, and an idle or
// misbehaving client is kicked. Owns nothing: the connection belongs to its owner, the
// player is reached through the pool by its slot index. Called on the player's world core
// thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "player/zor_playerproto.h"
#include "runtime/zor_time.h"

class IConnection;

// Batch packet head: byte 0 is the batch container id, byte 1 says whether the records
// follow plain or as one compressed block.
constexpr uint32_t kNagleBuffSize = 8192;
constexpr uint32_t kNagleCompressArea = 16382;
// A batch of at least this many bytes is compressed at flush.
constexpr uint32_t kNagleCompressThreshold = 128;
// Packets handled per second: the pass stops once the count exceeds this.
constexpr uint32_t kClientPacketsPerSecond = 55;

// The client protocol's idle rule: a player online more than 150 s who sent nothing for more
// than 30 s is kicked (the start-up file may scale both for tests).
constexpr uint32_t kIdleOnlineSeconds = 150;
constexpr uint32_t kIdleSilentSeconds = 30;

// Kick reasons sent in message 9.
enum SPlayerKickReason : uint8_t {
    kKickProtocol = 0,
    kKickIdle = 1,
    kKickShutdown = 2,
    kKickDisconnected = 3,
    kKickLoadFailed = 4,
    kKickTransFailed = 5,
    kKickAttachFailed = 6,
    kKickLogout = 9
};

// What the receive passes of one world pass share, read once for all its players: the
// millisecond clock, the Unix time and whether the idle kick is on (center shared slot 6734).
struct SReceivePass {
    uint32_t nowMs = 0;
    uint32_t unixTime = 0;
    bool idleKick = false;
};

// One message framed as a batch record (16-bit length, then the message), built once by a
// sender whose message goes to many players, each of whom copies it into its batch whole.
// Messages of up to kInline bytes are framed in place, longer ones on the heap.
class SOutRecord {
public:
    static constexpr uint32_t kHead = 2;
    static constexpr uint32_t kInline = 254;

    SOutRecord(const void* msg, uint32_t length);
    SOutRecord(const SOutRecord&) = delete;
    SOutRecord& operator=(const SOutRecord&) = delete;

    // The record (head and message); null for an empty message. A message too long for any
    // batch goes alone, as SendMsg sends it.
    const uint8_t* Record() const { return m_Length != 0 ? m_Record : nullptr; }
    const uint8_t* Message() const { return m_Record + kHead; }
    uint32_t Length() const { return m_Length; }  // of the message

private:
    uint8_t m_Inline[kHead + kInline];
    std::vector<uint8_t> m_Heap;
    uint8_t* m_Record = m_Inline;
    uint32_t m_Length = 0;
};

class SWPlayerMessager {
public:
    using Clock = uint32_t (*)();

    // batching: non-zero sends every message through the batch (the world player's way).
    void Init(int32_t playerIndex, IConnection* connection, int32_t batching);
    void AttachWorld();
    void DettachWorld();

    // 1 sent or queued, 0 lost. A non-zero hint makes the next flush try compression.
    int32_t SendMsg(const void* data, uint32_t length, int32_t compressHint);
    // SendMsg of a framed message: the batch takes the record in one copy.
    int32_t SendRecord(const SOutRecord& record);
    int32_t PushOnePackToNagleBuff(const void* data, uint32_t length);
    int32_t PushToNagleBuff(const void* data, uint32_t length);
    // Sends the batch (plain below the threshold, else compressed when shorter); 1 on
    // success or an empty batch, 0 keeps the batch.
    int32_t FlushNagleBuff();
    void CheckFlushNagleBuff(uint32_t nowMs);
    int32_t DoSendPack(const void* data, uint32_t length);

    // Mode 0: 1 ms flush delay, mode 1: 16 ms; others ignored.
    void SetNegleMode(int32_t mode);
    // 0 off (clears the window), 1 on, 2 on and printed; the window counts what is sent while on.
    void SetStatOption(int32_t option);
    // Sends [9][reason] at once when connected and ends sending for good.
    void Kick(uint8_t reason);
    void ExchgeSvr() { m_Connected = 0; }
    bool IsConnecting() const;
    // The peer's IPv4 address in network order, 0 when not connected.
    uint32_t GetIp() const;

    // The values of a receive pass that starts at the millisecond nowMs.
    static SReceivePass ReadReceivePass(uint32_t nowMs);
    // The receive pass of one world pass, with the pass's values; the first form reads them
    // itself, on this messager's clock.
    void ProcessClientMsg() { ProcessClientMsg(ReadReceivePass(Now())); }
    void ProcessClientMsg(const SReceivePass& pass);
    // The once-a-second tick: the packet count starts again, the statistics window moves.
    void Statistic(uint32_t nowMs);

    uint32_t GetNagleUsed() const { return m_Used; }
    uint32_t GetFlushDelay() const { return m_FlushDelay; }
    int32_t GetBytesPerSecond() const { return m_BytesPerSecond; }
    float GetCompressRatio() const { return m_CompressRatio; }
    // Client packets taken in the current second, and the Unix time the last one arrived.
    uint32_t GetPacketsThisSecond() const { return m_PacketsThisSecond; }
    uint32_t GetLastRecvTime() const { return m_LastRecvTime; }
    // Tests drive the millisecond clock; SGetMilliSecondes otherwise.
    void SetClock(Clock clock) { m_Clock = clock; }

private:
    uint32_t Now() const { return m_Clock != nullptr ? m_Clock() : SGetMilliSecondes(); }
    // The road of SendMsg and SendRecord: a message of length bytes at data, framed at record
    // (its head, length + 2 bytes) or, when record is null, framed as it is pushed.
    int32_t Send(const uint8_t* record, const void* data, uint32_t length);
    int32_t Push(const uint8_t* record, const void* data, uint32_t length);
    int32_t SendPackNagle();
    int32_t SendCompressNagle();

    int32_t m_PlayerIndex = -1;
    IConnection* m_Connection = nullptr;  // not owned
    int32_t m_Connected = 0;              // no send while 0
    int32_t m_Attached = 0;               // packets are read only while the player is in the world
    uint8_t m_Buffer[kNagleBuffSize];     // 2 head bytes, then the records
    uint32_t m_Used = 0;
    int32_t m_Batching = 0;
    int32_t m_CompressNext = 0;
    int32_t m_StatOption = 0;
    uint32_t m_PacketsThisSecond = 0;
    uint32_t m_LastRecvTime = 0;  // Unix seconds
    // The idle kick: more than m_IdleOnline seconds online and m_IdleSilent silent.
    uint32_t m_IdleOnline = kIdleOnlineSeconds;
    uint32_t m_IdleSilent = kIdleSilentSeconds;
    uint32_t m_StatSeconds = 0;
    // The statistics window: bytes sent, and the compressed batches' sizes before and after,
    // counted only while statistics are on and cleared at each window's end.
    uint64_t m_WindowBytes = 0;
    int32_t m_BytesPerSecond = 0;
    uint32_t m_FlushDelay = 16;
    uint32_t m_LastFlush = 0;  // millisecond clock
    uint32_t m_LastStat = 0;   // millisecond clock
    uint64_t m_WindowCompressed = 0;
    uint64_t m_WindowUncompressed = 0;
    float m_CompressRatio = 0;
    Clock m_Clock = nullptr;
};
