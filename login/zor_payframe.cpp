/*
 * Builds and takes apart the platform's packets. A sender constructs a packet, puts its fields and
 * calls Seal last, since the CRC covers what was written before it. A receiver calls Read until it
 * gives kPacket, then checks the bytes with SPayCrcOk, which Read does not do itself.
 */
#include "login/zor_payframe.h"

#include <cstring>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_tcpconnection.h"

uint64_t SHtonll(uint64_t v) {
    return __builtin_bswap64(v);
}

uint64_t SNtohll(uint64_t v) {
    return __builtin_bswap64(v);
}

uint16_t SPayCrc(const uint8_t* data, uint32_t len) {
    return SCrc16Compute(data, static_cast<int>(len), kPayCrcStart);
}

bool SPayCrcOk(const uint8_t* pak, uint32_t len) {
    // The length test comes first because len - 2 would wrap around for 0 or 1.
    return len >= 2 && SPayCrc(pak, len - 2) == SNetByteReader(pak, len).At<uint16_t>(len - 2);
}

SPayPacket::SPayPacket(uint32_t size, uint32_t command, uint32_t sequence, uint32_t gameId, uint32_t gateId)
    : m_Size(size < kPayHeaderLen   ? kPayHeaderLen
             : size > kPayMaxPacket ? kPayMaxPacket
                                    : size) {
    std::memset(m_Buf, 0, m_Size);
    SNetByteWriter out = Out();
    out.U16(static_cast<uint16_t>(m_Size)).U8(kPayVersion).U8(0).U32(command).U32(sequence).U32(gameId);
    out.U32(gateId);
}

const uint8_t* SPayPacket::Seal() {
    // A packet of 24 bytes gets its CRC at 22, over bytes 0 to 21; a shorter one gets none.
    if (m_Size >= kPayHeaderLen + kPayTrailerLen) Out().PutAt(m_Size - 2, SPayCrc(m_Buf, m_Size - 2));
    return m_Buf;
}

SPayReader::SResult SPayReader::Read(IConnection& conn) {
    if (m_Pending == 0) {
        const uint8_t* head = conn.Recv(kPayHeaderLen);
        if (head == nullptr) return kNone;
        const uint32_t total = SNetByteReader(head, kPayHeaderLen).At<uint16_t>(kPayLengthAt);
        if (total > kPayMaxPacket) return kTooLong;
        if (total < kPayHeaderLen) return kTooShort;
        SNetByteReader(head, kPayHeaderLen).Bytes(m_Buf, kPayHeaderLen);
        m_Length = total;
        // Kept across calls, so while the body is late the next call does not look for a header
        // again: a total of 64 leaves 44.
        m_Pending = total - kPayHeaderLen;
        if (m_Pending == 0) return kNone;  // a bare header carries nothing to handle
    }
    const uint8_t* body = conn.Recv(m_Pending);
    if (body == nullptr) return kNone;
    SNetByteReader(body, m_Pending).Bytes(m_Buf + kPayHeaderLen, m_Pending);
    m_Pending = 0;
    return kPacket;
}
