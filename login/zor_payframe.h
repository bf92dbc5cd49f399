// The packet form of the payment platform's two links: a 20-byte big-endian header (total
// length, version, command, sequence, game id, gate id), a body, a reserved u16 and a CRC-16
// of every byte before it. SPayPacket builds one packet in place; SPayReader takes whole
// packets out of a connection's receive ring; received fields are read with SNetByteReader.
// The commands and the header's offsets are in zor_payproto.h. Plain data and functions:
// each reader belongs to the thread that owns its link.
#pragma once

#include <cstdint>

#include "login/zor_payproto.h"
#include "runtime/zor_bytecodec.h"

class IConnection;

constexpr uint32_t kPayHeaderLen = 20;
constexpr uint32_t kPayTrailerLen = 4;  // reserved u16, CRC-16
constexpr uint32_t kPayMaxPacket = 1500;
constexpr uint8_t kPayVersion = 0x20;
constexpr uint16_t kPayCrcStart = 0xFFFF;

// Reverse the byte order of a 64-bit value.
uint64_t SHtonll(uint64_t v);
uint64_t SNtohll(uint64_t v);

// CRC-16 of the link: the framework's CRC-16 with start value 0xFFFF.
uint16_t SPayCrc(const uint8_t* data, uint32_t len);
// True when the last two bytes of a packet of len bytes are the CRC of the bytes before them.
bool SPayCrcOk(const uint8_t* pak, uint32_t len);

// One outgoing packet of a fixed size, header filled at construction, body zeroed.
class SPayPacket {
public:
    SPayPacket(uint32_t size, uint32_t command, uint32_t sequence, uint32_t gameId, uint32_t gateId);

    // Fields at their offsets in the body; one past the packet's end is not written.
    void Put8(uint32_t offset, uint8_t v) { Out().PutAt(offset, v); }
    void Put16(uint32_t offset, uint16_t v) { Out().PutAt(offset, v); }
    void Put32(uint32_t offset, uint32_t v) { Out().PutAt(offset, v); }
    void Put64(uint32_t offset, uint64_t v) { Out().PutAt(offset, v); }
    // n raw bytes at offset.
    void PutBytes(uint32_t offset, const void* data, uint32_t n) { Out().Seek(offset).Bytes(data, n); }
    // At most size bytes of text (null: none), the rest of the field zero.
    void PutText(uint32_t offset, const char* text, uint32_t size) { Out().Seek(offset).Field(text, size); }
    // Writes the CRC over the bytes before it; the packet is then ready to send.
    const uint8_t* Seal();
    uint32_t Size() const { return m_Size; }

private:
    SNetByteWriter Out() { return SNetByteWriter(m_Buf, m_Size); }

    uint32_t m_Size;
    uint8_t m_Buf[kPayMaxPacket];
};

// Reads one packet at a time from a connection's raw byte stream.
class SPayReader {
public:
    enum SResult : int32_t {
        kNone = 0,      // no whole packet yet
        kPacket = 1,    // a packet of Length() bytes at Data()
        kTooLong = 2,   // a header announced more than the largest packet: close the link
        kTooShort = 3,  // a header announced fewer bytes than a header: close the link
    };

    SResult Read(IConnection& conn);
    void Clear() { m_Pending = 0; }
    const uint8_t* Data() const { return m_Buf; }
    uint32_t Length() const { return m_Length; }

private:
    uint32_t m_Pending = 0;  // body bytes still missing after a taken header
    uint32_t m_Length = 0;
    uint8_t m_Buf[kPayMaxPacket];
};
