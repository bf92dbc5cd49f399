#include "script/zor_scriptdbgnet.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runtime/zor_socket.h"

namespace {

void SetBlocking(int fd, bool blocking) {
    int flags = fcntl(fd, F_GETFL, 0);
    if (flags < 0) return;
    int wanted = blocking ? (flags & ~O_NONBLOCK) : (flags | O_NONBLOCK);
    if (wanted != flags) fcntl(fd, F_SETFL, wanted);
}

bool SetBuffers(int fd) {
    int size = kDbgSockBuffer;
    return setsockopt(fd, SOL_SOCKET, SO_RCVBUF, &size, sizeof size) == 0 &&
           setsockopt(fd, SOL_SOCKET, SO_SNDBUF, &size, sizeof size) == 0;
}

bool ToAddress(const char* text, int port, sockaddr_in& addr) {
    if (text == nullptr || port < 0 || port > 65535) return false;
    memset(&addr, 0, sizeof addr);
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    return inet_pton(AF_INET, text, &addr.sin_addr) == 1;
}

class SScriptDbgNetConnection final : public IScriptDbgNetConnection {
public:
    explicit SScriptDbgNetConnection(int fd) : m_Socket(fd) {}

    uint32_t IsConnecting() override { return m_Connected; }

    bool Send(const void* data, int length) override {
        if (data == nullptr || length <= 0 || length > kDbgFrameMax || !m_Connected) return false;
        SetBlocking(m_Socket, true);
        uint16_t field = static_cast<uint16_t>(length);
        return WriteAll(&field, sizeof field) && WriteAll(data, length);
    }

    int Recv(void* buffer, int capacity) override {
        if (buffer == nullptr || capacity <= 0 || !m_Connected) return 0;
        SetBlocking(m_Socket, false);
        if (m_Pending == 0) {
            uint16_t field;
            if (Peek(&field, sizeof field) < static_cast<int>(sizeof field)) return 0;
            recv(m_Socket, &field, sizeof field, 0);
            m_Pending = field;
            if (m_Pending == 0) return 0;
        }
        if (m_Pending > capacity) {
            m_Connected = 0;
            return 0;
        }
        if (Peek(buffer, m_Pending) < m_Pending) return 0;
        recv(m_Socket, buffer, static_cast<size_t>(m_Pending), 0);
        int length = m_Pending;
        m_Pending = 0;
        return length;
    }

    void Release() override {
        close(m_Socket);
        delete this;
    }

private:
    // Bytes waiting (up to n) without taking them; a closed peer or an error clears connected.
    int Peek(void* buffer, int n) {
        ssize_t got = recv(m_Socket, buffer, static_cast<size_t>(n), MSG_PEEK | MSG_DONTWAIT);
        if (got > 0) return static_cast<int>(got);
        if (got == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) m_Connected = 0;
        return 0;
    }

    bool WriteAll(const void* data, int n) {
        const char* p = static_cast<const char*>(data);
        while (n > 0) {
            ssize_t put = send(m_Socket, p, static_cast<size_t>(n), MSG_NOSIGNAL);
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                m_Connected = 0;
                return false;
            }
            p += put;
            n -= static_cast<int>(put);
        }
        return true;
    }

    int32_t m_Socket;
    uint32_t m_Connected = 1;
    int32_t m_Pending = 0;  // body length of a frame whose length field was taken
};

class SScriptDbgNetServer final : public IScriptDbgNetServer {
public:
    ~SScriptDbgNetServer() { Close(); }

    bool Open(const char* address, int port) override {
        sockaddr_in addr;
        if (m_Socket >= 0 || !ToAddress(address, port, addr)) return false;
        m_Socket = SSockCreate(true);
        if (m_Socket < 0) return false;
        if (!SSockReuseAddr(m_Socket) || !SSockNoBlocking(m_Socket) ||
            bind(m_Socket, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || !SSockListen(m_Socket)) {
            Close();
            return false;
        }
        return true;
    }

    void Close() override {
        if (m_Socket >= 0) close(m_Socket);
        m_Socket = -1;
    }

    IScriptDbgNetConnection* AcceptConnection() override {
        if (m_Socket < 0) return nullptr;
        int fd = accept(m_Socket, nullptr, nullptr);
        if (fd < 0) return nullptr;
        SetBuffers(fd);
        return new SScriptDbgNetConnection(fd);
    }

    void Release() override { delete this; }

private:
    int32_t m_Socket = -1;
};

}  // namespace

IScriptDbgNetServer* CreateScriptDbgNetServer() {
    return new SScriptDbgNetServer;
}

IScriptDbgNetConnection* CreateScriptDbgNetConnection(const char* host, int port) {
    sockaddr_in addr;
    if (!ToAddress(host, port, addr)) return nullptr;
    int fd = SSockCreate(true);
    if (fd < 0) return nullptr;
    if (!SetBuffers(fd) || connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        close(fd);
        return nullptr;
    }
    return new SScriptDbgNetConnection(fd);
}
