// Thin helpers over IPv4 sockets: create, bind, listen, accept, connect, one
// non-blocking send or receive, socket options and address text. Addresses are
// dotted text or 32-bit values in network byte order; ports are in host order.
// Stateless; every function is safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>

// The listen queue of a socket that does not say how many connections it expects.
constexpr uint32_t kSockListenBacklog = 128;

// Nothing to prepare on this platform; kept so that start-up and shut-down read the same everywhere.
bool SSockInit();
void SSockUninit();

// A TCP socket when stream is true, a UDP socket otherwise; -1 on failure.
int32_t SSockCreate(bool stream);
// Binds to ip (dotted text) and port; a null or empty ip binds every local address.
bool SSockBind(int32_t fd, uint16_t port, const char* ip = nullptr);
// Listens with a queue of backlog connections not yet accepted (the system caps it at its
// own maximum, net.core.somaxconn).
bool SSockListen(int32_t fd, uint32_t backlog = kSockListenBacklog);
// The accepted descriptor or -1; the peer address is not kept.
int32_t SSockAccept(int32_t fd);
// A new TCP socket connected (blocking) to ip:port, or -1; the socket is closed on failure.
int32_t SSockConnect(const char* ip, uint16_t port);
// One receive / send that never waits; the system's result (bytes, 0 at end of stream, -1 on error).
// A send to a broken connection fails with an error instead of raising a signal.
int64_t SSockRecv(int32_t fd, void* buf, size_t n);
int64_t SSockSend(int32_t fd, const void* buf, size_t n);
void SSockClose(int32_t fd);

bool SSockNoBlocking(int32_t fd);
bool SSockNoDelay(int32_t fd);
bool SSockReuseAddr(int32_t fd);

// Dotted peer / local address, cut to len - 1 characters and terminated, and the port; false on failure.
bool SSockGetPeerInfo(int32_t fd, char* buf, size_t len, uint16_t& port);
bool SSockGetInfo(int32_t fd, char* buf, size_t len, uint16_t& port);

// The address of dotted text in network byte order; all bits set for invalid text.
uint32_t SSockStrToIP(const char* text);
// Pointer past leading spaces and tabs.
const char* SSkipSpace(const char* text);
