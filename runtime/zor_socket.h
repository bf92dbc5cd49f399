// Thin helpers over IPv4 sockets: create, bind, listen, accept, connect, one
// non-blocking send or receive (streams and datagrams), socket options, the closed-peer
// test, address text and name resolution. Addresses are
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
// A new TCP socket connected (blocking) to ip:port, or -1; the socket is closed on failure. A
// connect that met itself (the port closed, and handed to the socket as its own) is refused.
int32_t SSockConnect(const char* ip, uint16_t port);
// One receive / send that never waits; the system's result (bytes, 0 at end of stream, -1 on error).
// A send to a broken connection fails with an error instead of raising a signal.
int64_t SSockRecv(int32_t fd, void* buf, size_t n);
int64_t SSockSend(int32_t fd, const void* buf, size_t n);
void SSockClose(int32_t fd);

bool SSockNoBlocking(int32_t fd);
bool SSockNoDelay(int32_t fd);
bool SSockReuseAddr(int32_t fd);
// Asks for send and receive buffers of bytes each (the system caps them at its maximum).
bool SSockBuffMax(int32_t fd, uint32_t bytes);
// With on, holds back partial segments until the cork is taken out again.
bool SSockCork(int32_t fd, bool on);
// With on, the system probes an idle connection and fails it when the peer is gone.
bool SSockKeepAlive(int32_t fd, bool on);
// With on, a close waits up to seconds for unsent data to leave; off, it returns at once.
bool SSockLiner(int32_t fd, bool on, uint16_t seconds);

// True when the peer has ended the connection or the socket has failed (and for -1);
// looks without waiting and without taking any data.
bool SSockIsClosed(int32_t fd);

// One datagram received / sent without waiting, from / to ip (network order) and port;
// the system's result. RecvFrom stores the sender when ip / port are given.
int64_t SSockRecvFrom(int32_t fd, void* buf, size_t n, uint32_t* ip, uint16_t* port);
int64_t SSockSendTo(int32_t fd, const void* buf, size_t n, uint32_t ip, uint16_t port);

// Dotted peer / local address, cut to len - 1 characters and terminated, and the port; false on failure.
bool SSockGetPeerInfo(int32_t fd, char* buf, size_t len, uint16_t& port);
bool SSockGetInfo(int32_t fd, char* buf, size_t len, uint16_t& port);

// The address of dotted text in network byte order; all bits set for invalid text.
uint32_t SSockStrToIP(const char* text);
// Dotted text of ip (network order), cut to len - 1 characters and terminated; false
// without a buffer.
bool SSockIPToStr(uint32_t ip, char* buf, size_t len);
// The first IPv4 address of a host name or dotted text (network order) through the
// system's resolver, which may wait for the network: not for a core's thread. All bits
// set when the name has none.
uint32_t SSockGetIPByName(const char* name);
// Pointer past leading spaces and tabs.
const char* SSkipSpace(const char* text);
