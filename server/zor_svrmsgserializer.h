// The two message builders of the supervisor bridge, each an XML writer of its own:
// SNotifyMsgSerializer writes one notification (SvrMsg with EvtID and Level holding Msg1..Msg3),
// SProRespSerializer one reply (SvrMsg with SId and RetCode holding P0, P1, ...). Texts are
// copied unescaped. Each builder belongs to one thread at a time (the bridge's owner).
#pragma once

#include <cstdint>

#include "runtime/zor_xmlserialize.h"

// Event ids and levels as the supervisor reads them.
using SSvrEvent = int32_t;
using SEventLevel = int32_t;

class SNotifyMsgSerializer : public SXmlSerialize {
public:
    explicit SNotifyMsgSerializer(uint32_t size) : SXmlSerialize(size) {}

    // Erases the writer and writes one whole notification; null texts count as empty.
    bool GenNotifyMsg(SSvrEvent event, SEventLevel level, const char* text1, const char* text2,
                      const char* text3);
};

class SProRespSerializer : public SXmlSerialize {
public:
    explicit SProRespSerializer(uint32_t size) : SXmlSerialize(size) {}

    bool BeginGenerate(uint32_t sid, int32_t retCode);
    // One value element named "P<n>", n counted from 0 since BeginGenerate.
    bool GenerateElem(const void* bytes, uint32_t len);  // Base64
    bool GenerateElem(uint64_t value);
    bool GenerateElem(int64_t value);
    bool GenerateElem(uint32_t value);
    bool GenerateElem(int32_t value);
    // A text, converted from charset to UTF-8 when charset is set.
    bool GenerateElem(const char* text, const char* charset = nullptr);
    bool EndGenerate() { return EndElement(); }

private:
    bool OpenValue();
    bool CloseValue(bool written);

    uint32_t m_count = 0;
    char m_name[256] = {};
};
