#include "runtime/zor_ipcstream.h"

#include <cstring>
#include <string>
#include <utility>

#include "runtime/zor_ipcbuffer.h"
#include "runtime/zor_shm.h"

namespace {

// A ring laid out by a creator within its segment (header words as SIPCBuffer documents
// them): anything else, such as another program's segment under a colliding key, is not taken.
bool RingFits(const void* block, uint64_t segmentSize) {
    uint32_t word[8];
    if (segmentSize < sizeof(word)) return false;
    std::memcpy(word, block, sizeof(word));
    uint64_t size = word[5];
    uint64_t max = word[6];
    return word[0] == SIPCBuffer::kHeaderSize && word[3] == SIPCBuffer::kHeaderSize + size + 4 && max != 0 &&
           size > max && size + max + SIPCBuffer::kHeaderSize + 4 <= segmentSize;
}

}  // namespace

std::string SIPCStream::MakeName(const char* name, const char* suffix) {
    return (std::string(name).substr(0, kMaxName) + suffix).substr(0, kMaxName);
}

bool SIPCStream::Create(const char* name, uint32_t size, uint32_t maxPacket) {
    if (name == nullptr || IsOpen()) return false;
    Close();  // what a failed attempt left behind
    std::string wr = MakeName(name, "_WR");
    std::string rd = MakeName(name, "_RD");
    for (auto [seg, segName] : {std::pair{&m_wr, &wr}, std::pair{&m_rd, &rd}}) {
        seg->id = SShmCreate(segName->c_str(), size);
        if (seg->id < 0) return false;
        seg->created = true;
    }
    // A cut name can make both suffixes equal: one segment cannot carry both directions.
    if (m_wr.id == m_rd.id) return false;
    m_wr.address = SShmMap(m_wr.id);
    m_rd.address = SShmMap(m_rd.id);
    if (m_wr.address == nullptr || m_rd.address == nullptr) return false;
    SIPCBuffer* send = SInitIPCBuffer(m_wr.address, size, maxPacket);
    SIPCBuffer* recv = SInitIPCBuffer(m_rd.address, size, maxPacket);
    if (send == nullptr || recv == nullptr) return false;
    m_send = send;
    m_recv = recv;
    return true;
}

bool SIPCStream::Open(const char* name) {
    if (name == nullptr || IsOpen()) return false;
    Close();  // what a failed attempt left behind
    std::string wr = MakeName(name, "_WR");
    std::string rd = MakeName(name, "_RD");
    for (auto [seg, segName] : {std::pair{&m_rd, &rd}, std::pair{&m_wr, &wr}}) {
        seg->id = SShmOpen(segName->c_str());
        if (seg->id < 0) return false;
        seg->address = SShmMap(seg->id);
        if (seg->address == nullptr || !RingFits(seg->address, SShmGetSize(seg->id))) return false;
    }
    if (m_wr.id == m_rd.id) return false;
    m_send = SGetIPCBuffer(m_rd.address);
    m_recv = SGetIPCBuffer(m_wr.address);
    return true;
}

bool SIPCStream::SendPak(const void* data, uint32_t len) {
    return m_send != nullptr && m_send->SendPak(data, len);
}

uint8_t* SIPCStream::RecvPak(uint32_t& len) {
    len = 0;
    return m_recv == nullptr ? nullptr : m_recv->RecvPak(&len);
}

void SIPCStream::Release(Segment& s) {
    SShmUnmap(s.address);
    if (s.created) SShmClose(s.id);
    s = Segment{};
}

void SIPCStream::Close() {
    m_send = m_recv = nullptr;
    Release(m_wr);
    Release(m_rd);
}
