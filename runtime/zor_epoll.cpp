#include "runtime/zor_epoll.h"

#include <sys/epoll.h>

#include <cerrno>
#include <new>
#include <thread>

#include "runtime/zor_socket.h"
#include "runtime/zor_vmem.h"

namespace {

constexpr uint32_t kPage = 4096;
constexpr uint32_t kMaxReports = 256;
constexpr uint32_t kReadyEvents = EPOLLIN | EPOLLPRI | EPOLLOUT | EPOLLERR | EPOLLHUP | EPOLLET;

size_t RoundToPage(uint32_t n) {
    return (size_t{n} + kPage - 1) / kPage * kPage;
}

bool WouldBlock(int err) {
    return err == EAGAIN || err == EWOULDBLOCK;
}

// The waiting flags are read and cleared with read-modify-writes, which are ordered with
// each other: of a core that has just changed a ring and a worker that has just found
// that ring empty (or full), at least one sees the other's change, so no wake-up is lost.
bool ReadFlagAfterRingChange(std::atomic<int32_t>& flag) {
    return flag.fetch_or(0) != 0;
}

}  // namespace

bool SSocket::Init(int32_t slot, uint8_t* sendArea, uint32_t sendSize, uint8_t* recvArea, uint32_t recvSize,
                   uint32_t maxPak) {
    index = slot;
    if (sendSize == 0 || recvSize == 0 || maxPak == 0) return false;
    this->sendArea = sendArea, this->recvArea = recvArea;
    this->sendSize = sendSize, this->recvSize = recvSize;
    if (!sendRing.InitZeroed(sendArea, sendSize, maxPak) || !recvRing.InitZeroed(recvArea, recvSize, maxPak))
        return false;
    ReInit();
    return true;
}

void SSocket::ReInit() {
    inUse.store(0);
    shutdown.store(0);
    badFrame.store(0);
    sendWaiting.store(0);
    recvWaiting.store(1);
    fd.store(-1);
    frame = SFrameState{};
    sendRing.Reinit();
    recvRing.Reinit();
}

void SSocket::Recycle() {
    SDecommitMemory(sendArea, sendSize);
    SDecommitMemory(recvArea, recvSize);
    ReInit();
}

bool SAEIOModle::Create(uint32_t count, uint32_t sendSize, uint32_t recvSize, uint32_t maxPak) {
    if (m_slots != nullptr || count == 0 || count > 0x7FFFFFFFu) return false;
    m_slots = new (std::nothrow) SSocket[count];
    if (m_slots == nullptr) return false;
    m_count = count;
    size_t sendBytes = RoundToPage(sendSize);
    size_t stride = sendBytes + RoundToPage(recvSize);
    m_areaBytes = stride * count;
    m_areas = static_cast<uint8_t*>(SReserveMemory(m_areaBytes));
    m_epoll = epoll_create1(EPOLL_CLOEXEC);
    // A slot is queued at most once; the spare half keeps producers clear of cells that a
    // slow consumer is still releasing.
    bool ok = m_areas != nullptr && m_epoll >= 0 && m_events.Create(count * 2) &&
              m_free.Create(static_cast<int32_t>(count), true);
    for (uint32_t i = 0; ok && i < count; ++i) {
        uint8_t* area = m_areas + stride * i;
        ok = m_slots[i].Init(static_cast<int32_t>(i), area, sendSize, area + sendBytes, recvSize, maxPak);
    }
    if (!ok) Close();
    return ok;
}

void SAEIOModle::Close() {
    for (uint32_t i = 0; i < m_count; ++i) SSockClose(m_slots[i].fd.exchange(-1));
    delete[] m_slots;
    m_slots = nullptr;
    m_count = 0;
    SReleaseMemory(m_areas, m_areaBytes);
    m_areas = nullptr;
    m_areaBytes = 0;
    m_events.Clear();
    m_free.Clear();
    SSockClose(m_epoll);
    m_epoll = -1;
}

int32_t SAEIOModle::Attach(int32_t fd) {
    if (m_slots == nullptr || !SSockNoBlocking(fd) || !SSockNoDelay(fd)) return -1;
    int32_t i = m_free.Pop();
    if (i < 0) return -1;
    SSocket& s = m_slots[i];
    s.inUse.store(1);
    s.fd.store(fd);
    epoll_event ev{};
    ev.events = kReadyEvents;
    ev.data.u32 = static_cast<uint32_t>(i);
    if (epoll_ctl(m_epoll, EPOLL_CTL_ADD, fd, &ev) != 0) {
        s.fd.store(-1);
        s.inUse.store(0);
        m_free.Push(i);
        return -1;
    }
    PostRecv(s, true);
    return i;
}

bool SAEIOModle::Shutdown(int32_t i) {
    if (i < 0 || static_cast<uint32_t>(i) >= m_count) return false;
    PostShutdown(m_slots[i]);
    return true;
}

bool SAEIOModle::IsConnected(int32_t i) const {
    if (i < 0 || static_cast<uint32_t>(i) >= m_count) return false;
    const SSocket& s = m_slots[i];
    return s.fd.load() >= 0 && s.badFrame.load() == 0;
}

SSocket* SAEIOModle::Usable(int32_t i) {
    if (!IsConnected(i) || m_slots[i].shutdown.load() != 0) return nullptr;
    return &m_slots[i];
}

bool SAEIOModle::SendPak(int32_t i, const void* data, uint32_t n) {
    m_sendCalls.fetch_add(1, std::memory_order_relaxed);
    SSocket* s = Usable(i);
    if (s == nullptr || !s->sendRing.SendPak(data, n)) return false;
    PostSend(*s, true);
    return true;
}

bool SAEIOModle::Send(int32_t i, const void* data, uint32_t n) {
    m_sendCalls.fetch_add(1, std::memory_order_relaxed);
    SSocket* s = Usable(i);
    if (s == nullptr || !s->sendRing.Send(data, n)) return false;
    PostSend(*s, true);
    return true;
}

const uint8_t* SAEIOModle::RecvPak(int32_t i, uint32_t& len) {
    len = 0;
    m_recvCalls.fetch_add(1, std::memory_order_relaxed);
    SSocket* s = Usable(i);
    if (s == nullptr) return nullptr;
    const uint8_t* body = SRecvFrame(s->recvRing, s->frame, len);
    if (s->frame.tooLong) s->badFrame.store(1);
    PostRecv(*s, true);
    return body;
}

const uint8_t* SAEIOModle::Recv(int32_t i, uint32_t n) {
    m_recvCalls.fetch_add(1, std::memory_order_relaxed);
    SSocket* s = Usable(i);
    if (s == nullptr) return nullptr;
    const uint8_t* data = s->recvRing.Recv(n);
    PostRecv(*s, true);
    return data;
}

void SAEIOModle::PostRecv(SSocket& s, bool fromCore) {
    if (fromCore && ReadFlagAfterRingChange(s.recvWaiting)) return;
    if (s.fd.load() < 0) return;
    if (s.pending.fetch_add(1) == 0) m_events.Push(s.index);
    s.recvEvents.fetch_add(1);
}

void SAEIOModle::PostSend(SSocket& s, bool fromCore) {
    if (fromCore && ReadFlagAfterRingChange(s.sendWaiting)) return;
    if (s.fd.load() < 0) return;
    if (s.pending.fetch_add(1) == 0) m_events.Push(s.index);
    s.sendEvents.fetch_add(1);
}

void SAEIOModle::PostShutdown(SSocket& s) {
    if (s.inUse.load() == 0) return;
    int32_t expected = 0;
    if (!s.shutdown.compare_exchange_strong(expected, 1)) return;
    if (s.pending.fetch_add(1) == 0) m_events.Push(s.index);
    s.shutEvents.fetch_add(1);
}

uint32_t SAEIOModle::AsyncProcess(uint32_t max) {
    if (m_slots == nullptr || max == 0) return 0;
    if (max > kMaxReports) max = kMaxReports;
    epoll_event reports[kMaxReports];
    // With events queued, a worker only glances at readiness (no sleep), and only when no
    // other worker is glancing: workers polling the set back to back would fight over its
    // lock with the kernel's own deliveries.
    int n = 0;
    if (m_events.IsEmpty()) {
        n = epoll_wait(m_epoll, reports, static_cast<int>(max), 1);
    } else if (m_glancing.exchange(1) == 0) {
        n = epoll_wait(m_epoll, reports, static_cast<int>(max), 0);
        m_glancing.store(0);
    }
    for (int k = 0; k < n; ++k) {
        uint32_t i = reports[k].data.u32;
        if (i >= m_count || m_slots[i].fd.load() < 0) continue;
        uint32_t ready = reports[k].events;
        if ((ready & (EPOLLERR | EPOLLHUP)) != 0) m_errorEvents.fetch_add(1, std::memory_order_relaxed);
        // A failure is found by the next receive, so an error alone also starts one.
        if ((ready & (EPOLLIN | EPOLLPRI | EPOLLERR | EPOLLHUP)) != 0) PostRecv(m_slots[i], false);
        if ((ready & EPOLLOUT) != 0) PostSend(m_slots[i], false);
    }
    uint32_t handled = 0;
    while (handled < max) {
        int32_t i = m_events.Pop();
        if (i < 0) break;
        Handle(m_slots[i]);
        ++handled;
    }
    return handled;
}

void SAEIOModle::Handle(SSocket& s) {
    // This thread is the slot's only handler until pending returns to 0; posters meanwhile
    // only raise the counts, which this loop settles.
    for (;;) {
        int32_t k;
        if ((k = s.shutEvents.exchange(0)) > 0) {
            CloseSocket(s);
            s.Recycle();
            m_free.Push(s.index);
        } else if ((k = s.sendEvents.exchange(0)) > 0) {
            if (s.fd.load() >= 0) Transmit(s);
        } else if ((k = s.recvEvents.exchange(0)) > 0) {
            if (s.fd.load() >= 0) Receive(s);
        } else {
            std::this_thread::yield();  // a poster has raised pending but not yet its event count
            continue;
        }
        if (s.pending.fetch_sub(k) == k) return;
    }
}

void SAEIOModle::Receive(SSocket& s) {
    int32_t fd = s.fd.load();
    for (;;) {
        uint32_t room = 0;
        uint8_t* at = s.recvRing.PreFillEmpty(&room);
        if (at == nullptr) {
            // Ring full: the owner's next read posts an event once there is room again.
            s.recvWaiting.exchange(0);
            at = s.recvRing.PreFillEmpty(&room);
            if (at == nullptr) return;
        }
        int64_t got = SSockRecv(fd, at, room);
        if (got > 0) {
            m_bytesReceived.fetch_add(static_cast<uint64_t>(got), std::memory_order_relaxed);
            s.recvRing.EndFillEmpty(static_cast<uint32_t>(got));
        } else if (got < 0 && errno == EINTR) {
            continue;
        } else if (got < 0 && WouldBlock(errno)) {
            s.recvWaiting.store(1);
            return;
        } else {
            CloseSocket(s);
            return;
        }
    }
}

void SAEIOModle::Transmit(SSocket& s) {
    int32_t fd = s.fd.load();
    for (;;) {
        uint32_t avail = 0;
        uint8_t* at = s.sendRing.PreSuckData(&avail);
        if (at == nullptr) {
            // Ring empty: the owner's next write posts an event.
            s.sendWaiting.exchange(0);
            at = s.sendRing.PreSuckData(&avail);
            if (at == nullptr) return;
        }
        int64_t put = SSockSend(fd, at, avail);
        if (put > 0) {
            m_bytesSent.fetch_add(static_cast<uint64_t>(put), std::memory_order_relaxed);
            s.sendRing.EndSuckData(static_cast<uint32_t>(put));
        } else if (put < 0 && errno == EINTR) {
            continue;
        } else if (put < 0 && WouldBlock(errno)) {
            s.sendWaiting.store(1);
            return;
        } else {
            CloseSocket(s);
            return;
        }
    }
}

void SAEIOModle::CloseSocket(SSocket& s) {
    int32_t fd = s.fd.exchange(-1);
    if (fd < 0) return;
    epoll_ctl(m_epoll, EPOLL_CTL_DEL, fd, nullptr);
    SSockClose(fd);
    // Nothing in the send ring can leave any more and the owner's sends fail from now on, so
    // its pages go back now, not when the owner gets round to shutting the slot down (after a
    // logout's final save). A send the owner began just before may still touch a page; the
    // recycle gives that back.
    SDecommitMemory(s.sendArea, s.sendSize);
}

SAEIOStat SAEIOModle::GetStat() const {
    SAEIOStat st;
    st.sendCalls = m_sendCalls.load(std::memory_order_relaxed);
    st.recvCalls = m_recvCalls.load(std::memory_order_relaxed);
    st.bytesSent = m_bytesSent.load(std::memory_order_relaxed);
    st.bytesReceived = m_bytesReceived.load(std::memory_order_relaxed);
    st.errorEvents = m_errorEvents.load(std::memory_order_relaxed);
    return st;
}
