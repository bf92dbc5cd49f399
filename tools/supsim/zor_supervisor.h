// SSupervisor: the supervisor's end of the bridge, for tests and by hand. It creates the two
// segments of a name (the server opens them when its working directory's bridge has that
// name, SGlobalServices::BridgeName),
// sends the start-up configuration in parts and Lua chunks, and gathers the server's result
// pieces into whole messages. One thread uses an SSupervisor.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "runtime/zor_ipcstream.h"

struct SSupMessage {
    std::string xml;      // the whole message
    int32_t request = 0;  // the request id of its pieces (-1 outside a request, 0 for notifications)
    uint32_t pieces = 0;  // how many packets carried it
    uint32_t lastLen = 0;
};

class SSupervisor {
public:
    // Each direction's segment; room for many messages of either side.
    static constexpr uint32_t kSegmentSize = 4u << 20;
    static constexpr uint32_t kMaxPacket = 8192;
    // The chunk that asks the server to stop (supsim's stop), heard also while the server
    // waits for its configuration.
    static constexpr const char* kStopChunk = "SGetGlobalService():StopGame()";

    bool Create(const char* name) { return m_Stream.Create(name, kSegmentSize, kMaxPacket); }
    // The bridge of the server directory dir; false when dir does not exist.
    bool CreateFor(const char* dir);
    void Close() { m_Stream.Close(); }
    // Makes a new directory parent/prefix + the process id and a number whose bridge is not
    // in use and returns its path; "" when none could be made.
    static std::string ClaimDir(const char* parent, const char* prefix);

    // The configuration text in parts of at most partSize bytes (1..4095), each flagged
    // "more follows" except the last; false when a packet does not fit.
    bool SendConfig(const std::string& text, uint32_t partSize);
    // A chunk for the center's Lua state under a request id; the text is cut to 4095 bytes.
    bool RunChunk(const std::string& text, int32_t request);
    // A raw packet of the given type and text, as a supervisor of another kind might send.
    bool SendPacket(uint16_t type, const std::string& text, uint32_t last4, uint32_t len);

    // Takes every waiting piece; completed messages join the queue.
    void Poll();
    std::deque<SSupMessage>& Messages() { return m_Done; }

    // Polls for up to ms milliseconds until a message whose xml contains needle arrives;
    // takes it out of the queue. False on timeout.
    bool WaitFor(const std::string& needle, uint32_t ms, SSupMessage* out = nullptr);

    // The value of attribute name, or of the first element name's content, in a message; "" when absent.
    static std::string Attr(const std::string& xml, const std::string& name);
    static std::string Elem(const std::string& xml, const std::string& name);

private:
    SIPCStream m_Stream;
    SSupMessage m_Open;
    std::deque<SSupMessage> m_Done;
};
