/*
 * Runs a polled client connection whose two rings separate the owner from the socket. The owner
 * queues and reads packets, the worker moves bytes between rings and socket, and the connect
 * thread opens the socket for asynchronous connects. They coordinate through atomic flags: a
 * pending connect keeps the worker away from the socket, and the in-use flag is released last so
 * that a new owner finds a reset connection.
 */
#include "runtime/zor_pollcnn.h"

#include <cerrno>
#include <cstdio>

#include "runtime/zor_socket.h"
#include "runtime/zor_vmem.h"

namespace {

constexpr size_t kPage = 4096;

// Rounds up to whole pages: 5000 gives 8192, and 4096 stays 4096. The sum is done in size_t.
size_t RoundToPage(uint32_t n) {
    return (size_t{n} + kPage - 1) / kPage * kPage;
}

// An error after which the socket may still work.
bool Transient(int err) {
    return err == EAGAIN || err == EWOULDBLOCK || err == EINTR;
}

bool TakeFlag(std::atomic<int32_t>& flag) {
    int32_t expected = 0;
    return flag.compare_exchange_strong(expected, 1);
}

}  // namespace

bool SPollCnn::Init(uint32_t index, uint32_t sendSize, uint32_t recvSize, uint32_t maxPak) {
    // An existing send area means Init already succeeded; Close has to run before another Init.
    if (sendSize == 0 || recvSize == 0 || maxPak == 0 || m_sendArea != nullptr) return false;
    m_index = index;
    m_sendBytes = RoundToPage(sendSize);
    m_recvBytes = RoundToPage(recvSize);
    m_sendArea = static_cast<uint8_t*>(SReserveMemory(m_sendBytes));
    m_recvArea = static_cast<uint8_t*>(SReserveMemory(m_recvBytes));
    // Either area or ring may have failed, so FreeAreas undoes both sides together.
    if (m_sendArea == nullptr || m_recvArea == nullptr ||
        !m_sendRing.InitZeroed(m_sendArea, sendSize, maxPak) ||
        !m_recvRing.InitZeroed(m_recvArea, recvSize, maxPak)) {
        FreeAreas();
        return false;
    }
    return true;
}

void SPollCnn::FreeAreas() {
    m_sendRing.Clear();
    m_recvRing.Clear();
    SReleaseMemory(m_sendArea, m_sendBytes);
    SReleaseMemory(m_recvArea, m_recvBytes);
    m_sendArea = m_recvArea = nullptr;
    m_sendBytes = m_recvBytes = 0;
}

void SPollCnn::Close() {
    _ShutEX();
    FreeAreas();
    Unbind();
    m_frame = SFrameState{};
    m_connectPending.store(0);
    m_shutRequested.store(0);
    m_busy.store(0);
    m_inUse.store(0);
    m_nextAttempt = 0;
}

void SPollCnn::Unbind() {
    // Qualified because this class's own Init hides the base's.
    SAEIOCnn::Init(nullptr, kUnbound);
    m_address = SCnnAddress{};
}

bool SPollCnn::MarkUsed() {
    return TakeFlag(m_inUse);
}

bool SPollCnn::ClearUsed() {
    int32_t expected = 1;
    return m_inUse.compare_exchange_strong(expected, 0);
}

bool SPollCnn::Active() const {
    return m_fd.load() >= 0 || m_connectPending.load() != 0;
}

bool SPollCnn::SendPak(const void* data, uint32_t n) {
    return Active() && m_sendRing.SendPak(data, n);
}

bool SPollCnn::Send(const void* data, uint32_t n) {
    return Active() && m_sendRing.Send(data, n);
}

const uint8_t* SPollCnn::RecvPak(uint32_t& len) {
    return SRecvFrame(m_recvRing, m_frame, len);
}

const uint8_t* SPollCnn::Recv(uint32_t n) {
    return m_recvRing.Recv(n);
}

void SPollCnn::Shutdown() {
    if (IsInUse()) m_shutRequested.store(1);
}

bool SPollCnn::IsConnected() const {
    // A frame marked too long makes the connection count as lost although its socket is still
    // open.
    return m_fd.load() >= 0 && !m_frame.tooLong;
}

bool SPollCnn::IsConnecting() const {
    return m_connectPending.load() != 0 && m_shutRequested.load() == 0;
}

bool SPollCnn::ConnectTo(const char* ip, uint16_t port, bool async) {
    if (ip == nullptr) return false;
    std::snprintf(m_address.peerIp, SCnnAddress::kTextSize, "%s", ip);
    m_address.peerPort = port;
    if (!async) return _ConnectEX();
    m_nextAttempt = 0;
    // Stored after the address and the attempt time, because the connect thread reads both once it
    // sees this flag.
    m_connectPending.store(1);
    return true;
}

bool SPollCnn::ReInit(int32_t fd) {
    // Read into a copy: a failed query keeps the address that later attempts connect to.
    SCnnAddress ends;
    if (!ends.Read(fd)) return false;
    SetAddress(ends);
    m_fd.store(fd);
    return true;
}

bool SPollCnn::_ConnectEX() {
    if (m_fd.load() >= 0) return false;
    int32_t fd = SSockConnect(m_address.peerIp, m_address.peerPort);
    if (fd < 0) return false;
    // Non-blocking mode must be set before ReInit publishes the descriptor: the worker's loops end
    // on EAGAIN and would otherwise stall in a blocking call.
    if (!SSockNoDelay(fd) || !SSockNoBlocking(fd) || !ReInit(fd)) {
        SSockClose(fd);
        return false;
    }
    return true;
}

// Consumes the ring piece by piece instead of resetting it, since the owner may be queueing at the
// same time.
void SPollCnn::DropQueued() {
    uint32_t n = 0;
    while (m_sendRing.PreSuckData(&n) != nullptr) m_sendRing.EndSuckData(n);
}

void SPollCnn::TodoAsyncCnn(uint64_t nowMicroSeconds) {
    // The busy flag is tried last, so the earlier returns never leave it taken.
    if (m_connectPending.load() == 0 || m_shutRequested.load() != 0 || !TakeFlag(m_busy)) return;
    if (nowMicroSeconds >= m_nextAttempt) {
        // Nothing queued before the connection exists is sent. The receive ring is empty
        // already: it was emptied when the connection was last freed and nothing fills it
        // before a connect.
        DropQueued();
        bool connected = _ConnectEX();
        // The pause counts from the time passed in, not from the end of the attempt: a failure
        // with now at 5000000 bars attempts before 6000000.
        if (!connected) m_nextAttempt = nowMicroSeconds + kRetryMicroSeconds;
        // Cleared after the descriptor is stored, so SendPak and Send see a connected or
        // connecting state throughout.
        m_connectPending.store(connected ? 0 : 1);
    }
    m_busy.store(0);
}

void SPollCnn::TodoAsyncShut() {
    // If the connect thread holds the busy flag, the request stays set and a later poll completes
    // it.
    if (m_shutRequested.load() == 0 || !TakeFlag(m_busy)) return;
    _ShutEX();
    Unbind();
    m_sendRing.Reinit();
    m_recvRing.Reinit();
    m_frame = SFrameState{};
    m_connectPending.store(0);
    m_shutRequested.store(0);
    m_busy.store(0);
    // Comes last: from here MarkUsed can hand the connection to a new owner, so nothing of the old
    // use may remain.
    ClearUsed();
}

bool SPollCnn::Takes() const {
    // Excluding a pending connect also keeps the send ring to one consumer while DropQueued runs.
    return m_fd.load() >= 0 && m_shutRequested.load() == 0 && m_connectPending.load() == 0;
}

void SPollCnn::TodoRecv() {
    if (Takes()) _RecvEX();
}

void SPollCnn::TodoSend() {
    if (Takes()) _SendEX();
}

void SPollCnn::_RecvEX() {
    for (;;) {
        uint32_t room = 0;
        uint8_t* at = m_recvRing.PreFillEmpty(&room);
        if (at == nullptr) return;  // full: the owner's reads make room
        int64_t got = SSockRecv(m_fd.load(), at, room);
        if (got > 0) {
            m_recvRing.EndFillEmpty(static_cast<uint32_t>(got));
            continue;
        }
        // errno has a meaning just for a negative result; 0 is the end of the stream and falls
        // through to the close.
        if (got < 0 && Transient(errno)) return;
        _ShutEX();  // end of stream or a hard error
        return;
    }
}

void SPollCnn::_SendEX() {
    for (;;) {
        uint32_t n = 0;
        uint8_t* at = m_sendRing.PreSuckData(&n);
        if (at == nullptr) return;
        int64_t put = SSockSend(m_fd.load(), at, n);
        if (put > 0) {
            m_sendRing.EndSuckData(static_cast<uint32_t>(put));
            continue;
        }
        // Unsent bytes stay in the ring for the next poll.
        if (put == 0 || Transient(errno)) return;
        _ShutEX();
        return;
    }
}

void SPollCnn::_ShutEX() {
    // The exchange hands the descriptor to one caller, so it is closed once even if two threads
    // get here. The connection stays in use until the owner asks for a shut-down.
    int32_t fd = m_fd.exchange(-1);
    if (fd >= 0) SSockClose(fd);
}
