/*
 * Carries one non-blocking connection through two buffers, each with an offset for what is already
 * used. Socket events fill m_In through ReadAll, and RecvPak or Recv hand out pointers into it;
 * Send and SendPak append to m_Out and Flush at once, and a later writable event sends the rest. A
 * failure only sets m_Broken: the descriptor stays until Shutdown, so a broken link is not Pending
 * and does not reconnect.
 */
#include "tools/bot/zor_botlink.h"

#include <sys/epoll.h>

#include <cerrno>
#include <cstring>

#include "runtime/zor_socket.h"

namespace bot {

namespace {

constexpr uint32_t kHeader = 4;
constexpr size_t kReadChunk = 65536;

}  // namespace

int32_t SBotLink::TryConnect(uint64_t nowUs) {
    if (!Pending() || nowUs < m_NextTryUs) return m_Fd;
    // Set before the attempt so that a failed one waits too: a try at 5000000 allows the next at
    // 6000000.
    m_NextTryUs = nowUs + kRetryUs;
    const int32_t fd = SSockConnect(m_Host.c_str(), m_Port);
    if (fd < 0) return -1;
    if (!SSockNoDelay(fd) || !SSockNoBlocking(fd) || !m_Address.Read(fd)) {
        SSockClose(fd);
        return -1;
    }
    m_Fd = fd;
    return fd;
}

void SBotLink::OnEvents(uint32_t events) {
    if (m_Fd < 0) return;
    // Hang-ups and errors also go through the read, which takes the bytes still waiting and then
    // sets m_Broken from the result.
    if ((events & (EPOLLIN | EPOLLHUP | EPOLLERR | EPOLLRDHUP)) != 0) ReadAll();
    if ((events & EPOLLOUT) != 0) Flush();
}

void SBotLink::ReadAll() {
    // Handed-out bytes go before more are read; the buffer grows (and is zero-filled) only
    // when what waits in it leaves less than a chunk of room.
    if (m_InAt > 0) {
        // Moves the unread bytes to the front, so pointers from RecvPak or Recv hold only until
        // the next read or Shutdown.
        std::memmove(m_In.data(), m_In.data() + m_InAt, m_InEnd - m_InAt);
        m_InEnd -= m_InAt;
        m_InAt = 0;
    }
    for (;;) {
        if (m_In.size() < m_InEnd + kReadChunk) m_In.resize(m_InEnd + kReadChunk);
        const int64_t n = SSockRecv(m_Fd, m_In.data() + m_InEnd, m_In.size() - m_InEnd);
        if (n > 0) {
            m_InEnd += size_t(n);
            continue;
        }
        if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) m_Broken = true;
        if (n < 0 && errno == EINTR) continue;
        return;
    }
}

void SBotLink::Flush() {
    while (m_Fd >= 0 && m_OutAt < m_Out.size()) {
        const int64_t n = SSockSend(m_Fd, m_Out.data() + m_OutAt, m_Out.size() - m_OutAt);
        if (n > 0) {
            m_OutAt += size_t(n);
            continue;
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK) m_Broken = true;
        break;
    }
    if (m_OutAt == m_Out.size()) {
        m_Out.clear();
        m_OutAt = 0;
    }
}

// True means the bytes were queued on a working link, not that they have all left.
bool SBotLink::Send(const void* data, uint32_t n) {
    if (!IsConnected()) return false;
    const uint8_t* bytes = static_cast<const uint8_t*>(data);
    m_Out.insert(m_Out.end(), bytes, bytes + n);
    Flush();
    return !m_Broken;
}

bool SBotLink::SendPak(const void* data, uint32_t n) {
    if (!IsConnected() || n + kHeader > m_MaxPak) return false;
    const uint8_t header[kHeader] = {uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16), uint8_t(n >> 24)};
    m_Out.insert(m_Out.end(), header, header + kHeader);
    return Send(data, n);
}

const uint8_t* SBotLink::RecvPak(uint32_t& len) {
    len = 0;
    while (!m_Broken && m_InEnd - m_InAt >= kHeader) {
        const uint8_t* p = m_In.data() + m_InAt;
        const uint32_t body = uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
        // Tested before waiting for the body, so an oversized length is never buffered for.
        if (body > m_MaxPak) {
            m_Broken = true;
            return nullptr;
        }
        // Nothing is consumed yet, so the next call reads the same header again once more bytes
        // are in.
        if (m_InEnd - m_InAt < kHeader + body) return nullptr;
        m_InAt += kHeader + body;
        if (body == 0) continue;
        len = body;
        return p + kHeader;
    }
    return nullptr;
}

const uint8_t* SBotLink::Recv(uint32_t n) {
    if (n == 0 || m_InEnd - m_InAt < n) return nullptr;
    const uint8_t* p = m_In.data() + m_InAt;
    m_InAt += n;
    return p;
}

void SBotLink::Shutdown() {
    if (m_Fd >= 0) SSockClose(m_Fd);
    m_Fd = -1;
    m_Closed = true;
    m_Out.clear();
    m_In.clear();
    m_OutAt = m_InAt = m_InEnd = 0;
}

bool SBotLink::GetPeerInfo(const char*& ip, uint16_t& port) const {
    ip = m_Address.peerIp;
    port = m_Address.peerPort;
    return m_Address.peerIp[0] != '\0';
}

bool SBotLink::GetLocalInfo(const char*& ip, uint16_t& port) const {
    ip = m_Address.localIp;
    port = m_Address.localPort;
    return m_Address.localIp[0] != '\0';
}

}  // namespace bot
