// IConnection: what the server holds for one TCP peer, and SAEIOCnn, a connection of the
// TCP server whose socket lives in the slot of the same index of an SAEIOModle.
//
// Framing of SendPak/RecvPak on the wire: a 32-bit little-endian body length, then the
// body; a length of 0 is an empty packet that the reader skips. A connection receives
// bodies of up to its largest packet M and sends bodies of up to M - 4 bytes with SendPak.
// A peer that announces a longer body can never be served: the connection then reports
// itself disconnected (IsConnected false) so that its owner shuts it down.
//
// Connections belong to their server (or client pool) for its whole life and are reused
// for later sockets; users never delete them (Release does nothing). A connection is used
// by one owner thread at a time; it is handed to another owner only while the first one no
// longer touches it.
#pragma once

#include <cstdint>

#include "runtime/zor_zorath.h"

class SAEIOModle;

// The two ends of a socket as kept by a connection: dotted address text cut to 19
// characters, and ports in host order.
struct SCnnAddress {
    static constexpr uint32_t kTextSize = 20;

    // Reads both ends of fd; false when a query fails.
    bool Read(int32_t fd);

    uint16_t peerPort = 0;
    uint16_t localPort = 0;
    char peerIp[kTextSize] = {};
    char localIp[kTextSize] = {};
};

class IConnection : public IZorath {
public:
    // One packet, whole or not at all; false when the send ring is full or the peer is gone.
    virtual bool SendPak(const void* data, uint32_t n) = 0;
    // The next whole packet's body, valid until the next RecvPak or Recv; null (len 0) when none.
    virtual const uint8_t* RecvPak(uint32_t& len) = 0;
    // Raw bytes without framing, for peers with a framing of their own.
    virtual bool Send(const void* data, uint32_t n) = 0;
    virtual const uint8_t* Recv(uint32_t n) = 0;
    // Closes the socket and gives the connection back; the owner stops using it.
    virtual void Shutdown() = 0;
    virtual bool IsConnected() const = 0;
    // Dotted address text held by the connection (kept after the socket failed) and port.
    virtual bool GetPeerInfo(const char*& ip, uint16_t& port) const = 0;
    virtual bool GetLocalInfo(const char*& ip, uint16_t& port) const = 0;
    // Whether an asynchronous connect of a client pool's connection is still being tried; an
    // attempt that connected and lost its socket again is over. Accepted connections never are.
    virtual bool IsConnecting() const { return false; }
};

class SAEIOCnn : public IConnection {
public:
    static constexpr uint32_t kUnbound = 0xFFFFFFFFu;

    uint32_t AddRef() override { return 1; }
    uint32_t Release() override { return 0; }
    uint32_t GetRef() override { return 1; }

    bool SendPak(const void* data, uint32_t n) override;
    const uint8_t* RecvPak(uint32_t& len) override;
    bool Send(const void* data, uint32_t n) override;
    const uint8_t* Recv(uint32_t n) override;
    void Shutdown() override;
    bool IsConnected() const override;
    bool GetPeerInfo(const char*& ip, uint16_t& port) const override;
    bool GetLocalInfo(const char*& ip, uint16_t& port) const override;

    // Binds the connection to slot index of model.
    void Init(SAEIOModle* model, uint32_t index);
    // Reads the peer and local address of fd; false when a query fails. For connections that
    // own their descriptor (a client pool's); the server reads addresses before attaching.
    bool ReInit(int32_t fd) { return m_address.Read(fd); }
    // Describes a socket whose ends were read before it was handed to the model: once a
    // worker may close the descriptor, its number must not be queried any more.
    void SetAddress(const SCnnAddress& address) { m_address = address; }

protected:
    uint32_t m_index = kUnbound;
    SAEIOModle* m_model = nullptr;
    SCnnAddress m_address;
};
