#include "login/zor_payframe.h"

#include <cstring>

#include "runtime/zor_crc.h"
#include "runtime/zor_tcpconnection.h"

uint16_t SPayGet16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] << 8 | p[1]);
}

uint32_t SPayGet32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

uint64_t SPayGet64(const uint8_t* p) {
    return uint64_t(SPayGet32(p)) << 32 | SPayGet32(p + 4);
}

void SPayPut16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v >> 8);
    p[1] = static_cast<uint8_t>(v);
}

void SPayPut32(uint8_t* p, uint32_t v) {
    SPayPut16(p, static_cast<uint16_t>(v >> 16));
    SPayPut16(p + 2, static_cast<uint16_t>(v));
}

void SPayPut64(uint8_t* p, uint64_t v) {
    SPayPut32(p, static_cast<uint32_t>(v >> 32));
    SPayPut32(p + 4, static_cast<uint32_t>(v));
}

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
    return len >= 2 && SPayCrc(pak, len - 2) == SPayGet16(pak + len - 2);
}

SPayPacket::SPayPacket(uint32_t size, uint32_t command, uint32_t sequence, uint32_t gameId, uint32_t gateId)
    : m_Size(size < kPayHeaderLen   ? kPayHeaderLen
             : size > kPayMaxPacket ? kPayMaxPacket
                                    : size) {
    std::memset(m_Buf, 0, m_Size);
    Put16(0, static_cast<uint16_t>(m_Size));
    m_Buf[2] = kPayVersion;
    Put32(4, command);
    Put32(8, sequence);
    Put32(12, gameId);
    Put32(16, gateId);
}

void SPayPacket::PutText(uint32_t offset, const char* text, uint32_t size) {
    if (text == nullptr) return;
    const size_t n = strnlen(text, size);
    std::memcpy(m_Buf + offset, text, n);
}

const uint8_t* SPayPacket::Seal() {
    if (m_Size >= kPayHeaderLen + kPayTrailerLen) Put16(m_Size - 2, SPayCrc(m_Buf, m_Size - 2));
    return m_Buf;
}

SPayReader::SResult SPayReader::Read(IConnection& conn) {
    if (m_Pending == 0) {
        const uint8_t* head = conn.Recv(kPayHeaderLen);
        if (head == nullptr) return kNone;
        const uint32_t total = SPayGet16(head);
        if (total > kPayMaxPacket) return kTooLong;
        if (total < kPayHeaderLen) return kTooShort;
        std::memcpy(m_Buf, head, kPayHeaderLen);
        m_Length = total;
        m_Pending = total - kPayHeaderLen;
        if (m_Pending == 0) return kNone;  // a bare header carries nothing to handle
    }
    const uint8_t* body = conn.Recv(m_Pending);
    if (body == nullptr) return kNone;
    std::memcpy(m_Buf + kPayHeaderLen, body, m_Pending);
    m_Pending = 0;
    return kPacket;
}
