// SUUID: the unique id every process makes on its own for players and game objects, from
// the wall clock, a process-wide counter, the calling thread and process and the machine's
// network hardware address. SLUUID is its 49-character text form, which the game stores and
// compares. Generate may run on any thread at once.
#pragma once

#include <cstdint>
#include <cstring>

class SUUID {
public:
    SUUID() = default;

    // Fills id and returns 1; returns 0 and leaves id as it was when the network information
    // cannot be read.
    static int Generate(SUUID& id);

    // "%8.8x-%4.4x-%4.4x-%8.8x-%2.2x%2.2x%2.2x%2.2x%2.2x%2.2x-%4.4x%4.4x": time low, time mid,
    // time high, clock sequence, the six node bytes, thread, process; cut to size - 1 characters.
    void ToString(char* out, unsigned int size) const;

    uint32_t timeLow = 0;   // bits 0..31 of the time in 100 ns units since 1970
    uint32_t clockSeq = 0;  // the process-wide counter after its increment
    uint16_t timeMid = 0;   // bits 32..47 of the time
    uint16_t timeHigh = 0;  // bits 48..63 of the time, OR 0x1000
    uint32_t thread = 0;    // low 16 bits of the calling thread's id
    uint32_t process = 0;   // low 16 bits of the process id
    uint8_t node[6] = {};   // hardware address of the first network interface
};

constexpr unsigned int kUUIDTextSize = 50;  // 49 characters and the terminator

class SLUUID {
public:
    explicit SLUUID(const SUUID& id) { id.ToString(m_Text, kUUIDTextSize); }
    // A text form kept elsewhere (an item's unique id), cut to 49 characters.
    explicit SLUUID(const char* text) {
        const char* from = text != nullptr ? text : "";
        std::memcpy(m_Text, from, strnlen(from, kUUIDTextSize - 1));
    }

    const char* c_str() const { return m_Text; }

private:
    char m_Text[kUUIDTextSize] = {};
};
