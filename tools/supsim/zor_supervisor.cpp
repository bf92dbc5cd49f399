/*
 * Plays the supervisor's end of the shared-memory bridge. A bridge name is derived from a
 * directory, so ClaimDir picks the directory first and CreateFor then opens the bridge for it.
 * Requests leave as fixed-layout packets through SendPacket; Poll joins the result pieces that
 * come back into whole messages, which WaitFor searches and hands out, and Attr and Elem pick
 * values from their text.
 */
#include "tools/supsim/zor_supervisor.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

#include "runtime/zor_bytecodec.h"
#include "runtime/zor_shm.h"
#include "server/zor_bridgeproto.h"
#include "server/zor_globalservices.h"

namespace {

// One existing half is enough to make the name taken.
bool InUse(const std::string& name) {
    for (const char* suffix : {"_WR", "_RD"}) {
        if (SShmOpen((name + suffix).c_str()) >= 0) return true;
    }
    return false;
}

}  // namespace

std::string SSupervisor::ClaimDir(const char* parent, const char* prefix) {
    for (uint32_t n = 1; n < 200; ++n) {
        std::string path =
            std::string(parent) + "/" + prefix + std::to_string(getpid()) + "-" + std::to_string(n);
        // mkdir fails on an existing path, so a directory belongs to one claimant; any failure
        // moves on to the next number, up to 199.
        if (mkdir(path.c_str(), 0700) != 0) continue;
        if (!InUse(SGlobalServices::BridgeName(path.c_str()))) return path;
        rmdir(path.c_str());
    }
    return "";
}

bool SSupervisor::CreateFor(const char* dir) {
    const std::string name = SGlobalServices::BridgeName(dir);
    return !name.empty() && Create(name.c_str());
}

bool SSupervisor::SendPacket(uint16_t type, const std::string& text, uint32_t last4, uint32_t len) {
    uint8_t packet[kBridgeInPacket];
    SByteWriter out(packet, sizeof packet);
    out.Zero(kBridgeHead).U16(type).Text(text, kBridgeInText).U32(last4);
    return m_Stream.SendPak(packet, std::min(len, kBridgeInPacket));
}

bool SSupervisor::SendConfig(const std::string& text, uint32_t partSize) {
    // At least 1, since a zero part would never advance the loop.
    partSize = std::max(1u, std::min(partSize, kBridgeInText - 1));
    size_t done = 0;
    do {
        std::string part = text.substr(done, partSize);
        done += part.size();
        // The last field tells whether more follows: 10 bytes in parts of 4 go as 4, 4 and 2 with
        // flags 1, 1 and 0. Empty text still sends one packet, with flag 0.
        if (!SendPacket(kBridgeStartupCfg, part, done < text.size() ? 1 : 0, kBridgeInPacket)) return false;
    } while (done < text.size());
    return true;
}

bool SSupervisor::RunChunk(const std::string& text, int32_t request) {
    return SendPacket(kBridgeRunChunk, text, static_cast<uint32_t>(request), kBridgeInPacket);
}

void SSupervisor::Poll() {
    for (;;) {
        uint32_t len = 0;
        uint8_t* p = m_Stream.RecvPak(len);
        if (p == nullptr) {
            // A wrapped packet can take a second call.
            p = m_Stream.RecvPak(len);
            if (p == nullptr) return;
        }
        SByteReader in(p, len);
        if (len < kBridgeOutPacket || in.Skip(kBridgeHead).U16() != kBridgeResult) continue;
        const uint32_t piece = std::min(in.U32(), kBridgeOutPayload);
        // The whole payload field is consumed even for a short piece, because the fields after it
        // sit at a fixed offset.
        m_Open.xml.append(reinterpret_cast<const char*>(in.Take(kBridgeOutPayload)), piece);
        const uint32_t more = in.U32();
        m_Open.request = in.I32();
        m_Open.lastLen = piece;
        ++m_Open.pieces;
        if (more == 0) {
            m_Done.push_back(m_Open);
            // Until the last piece arrives m_Open keeps its text, so a message may span several
            // calls of Poll.
            m_Open = SSupMessage();
        }
    }
}

// Takes the oldest message containing needle out of the queue and leaves the others for later
// calls. The deadline is tested after the search, so even 0 ms gives one full pass.
bool SSupervisor::WaitFor(const std::string& needle, uint32_t ms, SSupMessage* out) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        Poll();
        for (auto it = m_Done.begin(); it != m_Done.end(); ++it) {
            if (it->xml.find(needle) == std::string::npos) continue;
            if (out != nullptr) *out = *it;
            m_Done.erase(it);
            return true;
        }
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

std::string SSupervisor::Attr(const std::string& xml, const std::string& name) {
    // The leading space keeps id from matching inside guid; the 3 added below covers that space,
    // the equals sign and the quote.
    size_t at = xml.find(" " + name + "=\"");
    if (at == std::string::npos) return "";
    at += name.size() + 3;
    size_t end = xml.find('"', at);
    return end == std::string::npos ? "" : xml.substr(at, end - at);
}

// Finds only an opening tag without attributes, and returns an empty string for a missing element
// as for an empty one.
std::string SSupervisor::Elem(const std::string& xml, const std::string& name) {
    std::string open = "<" + name + ">", close = "</" + name + ">";
    size_t at = xml.find(open);
    if (at == std::string::npos) return "";
    at += open.size();
    size_t end = xml.find(close, at);
    return end == std::string::npos ? "" : xml.substr(at, end - at);
}
