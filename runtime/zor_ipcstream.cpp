#include "runtime/zor_ipcstream.h"

#include <string>
#include <utility>

#include "runtime/zor_ipcbuffer.h"
#include "runtime/zor_shm.h"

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
    return SInitIPCBuffer(m_send, m_wr.address, size, maxPacket) &&
           SInitIPCBuffer(m_recv, m_rd.address, size, maxPacket);
}

bool SIPCStream::Open(const char* name) {
    if (name == nullptr || IsOpen()) return false;
    Close();  // what a failed attempt left behind
    // A second consumer of a ring would take packets meant for the first.
    if (HeldBy(name) != 0) return false;
    std::string wr = MakeName(name, "_WR");
    std::string rd = MakeName(name, "_RD");
    for (auto [seg, segName] : {std::pair{&m_rd, &rd}, std::pair{&m_wr, &wr}}) {
        seg->id = SShmOpen(segName->c_str());
        if (seg->id < 0) return false;
        seg->address = SShmMap(seg->id);
        if (seg->address == nullptr) return false;
    }
    if (m_wr.id == m_rd.id) return false;
    // The layout of each ring is taken here, once; anything else, such as another program's
    // segment under a colliding key, is not taken.
    return SGetIPCBuffer(m_send, m_rd.address, SShmGetSize(m_rd.id)) &&
           SGetIPCBuffer(m_recv, m_wr.address, SShmGetSize(m_wr.id));
}

pid_t SIPCStream::HeldBy(const char* name) {
    if (name == nullptr) return 0;
    for (const char* suffix : {"_RD", "_WR"}) {
        if (pid_t holder = SShmHolder(MakeName(name, suffix).c_str())) return holder;
    }
    return 0;
}

bool SIPCStream::SendPak(const void* data, uint32_t len) {
    return m_send.IsAttached() && m_send.SendPak(data, len);
}

uint8_t* SIPCStream::RecvPak(uint32_t& len) {
    len = 0;
    return m_recv.IsAttached() ? m_recv.RecvPak(&len) : nullptr;
}

void SIPCStream::Release(Segment& s) {
    SShmUnmap(s.address);
    if (s.created) SShmClose(s.id);
    s = Segment{};
}

void SIPCStream::Close() {
    m_send = SIPCBuffer{};
    m_recv = SIPCBuffer{};
    Release(m_wr);
    Release(m_rd);
}
