// The remote script debugger's network layer over IPv4 TCP: a non-blocking listening
// socket (IScriptDbgNetServer) and one framed connection (IScriptDbgNetConnection), each
// frame a 2-byte length in the machine's byte order and a body of 1..65535 bytes.
// Receives never block; sends block until written. Each object is used by one thread at
// a time (the debugger server's thread, or a core's thread after the hand-over).
#pragma once

#include <cstdint>

// Largest frame body.
constexpr int kDbgFrameMax = 65535;
// Receive and send buffer size of every debugger socket.
constexpr int kDbgSockBuffer = 1048576;

class IScriptDbgNetConnection {
public:
    virtual uint32_t IsConnecting() = 0;
    // Sends one frame; refuses null, 0 bytes and more than 65535 bytes.
    virtual bool Send(const void* data, int length) = 0;
    // The length of one whole frame copied into buffer, or 0 when none is there yet. A frame
    // longer than capacity ends the connection: it could never be taken.
    virtual int Recv(void* buffer, int capacity) = 0;
    // Closes the socket and destroys the connection.
    virtual void Release() = 0;

protected:
    ~IScriptDbgNetConnection() = default;
};

class IScriptDbgNetServer {
public:
    // Listens on the dotted IPv4 address and port; false when already open or on failure.
    virtual bool Open(const char* address, int port) = 0;
    virtual void Close() = 0;
    // A new connection, or null when none is waiting; never blocks.
    virtual IScriptDbgNetConnection* AcceptConnection() = 0;
    virtual void Release() = 0;

protected:
    ~IScriptDbgNetServer() = default;
};

IScriptDbgNetServer* CreateScriptDbgNetServer();
// A connection to the dotted IPv4 host and port (blocking connect), or null.
IScriptDbgNetConnection* CreateScriptDbgNetConnection(const char* host, int port);
