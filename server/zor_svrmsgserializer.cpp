/*
 * Builds the supervisor's XML messages on the inherited writer and gives up with false at the
 * first writer call that fails. A notification is finished in one call, while a reply stays open
 * between calls. The reply needs BeginGenerate first, then one GenerateElem for each value in
 * order, and EndGenerate last to close the root.
 */
#include "server/zor_svrmsgserializer.h"

#include <cstdio>

bool SNotifyMsgSerializer::GenNotifyMsg(SSvrEvent event, SEventLevel level, const char* text1,
                                        const char* text2, const char* text3) {
    Erase();
    if (!AddElement("SvrMsg") || !SetAttribute("EvtID", event) || !SetAttribute("Level", level)) return false;
    const char* names[3] = {"Msg1", "Msg2", "Msg3"};
    const char* texts[3] = {text1, text2, text3};
    for (int i = 0; i < 3; ++i) {
        if (!AddElement(names[i]) || !SetText(texts[i] != nullptr ? texts[i] : "") || !EndElement()) {
            return false;
        }
    }
    return EndElement();
}

bool SProRespSerializer::BeginGenerate(uint32_t sid, int32_t retCode) {
    m_count = 0;
    Erase();
    return AddElement("SvrMsg") && SetAttribute("SId", sid) && SetAttribute("RetCode", retCode);
}

bool SProRespSerializer::OpenValue() {
    snprintf(m_name, sizeof m_name, "P%u", m_count);
    return AddElement(m_name);
}

// The counter moves only after the element is closed, so a failed write uses up no number: after
// P0 and P1 it stands at 2.
bool SProRespSerializer::CloseValue(bool written) {
    if (!written || !EndElement()) return false;
    ++m_count;
    return true;
}

bool SProRespSerializer::GenerateElem(const void* bytes, uint32_t len) {
    // OpenValue must come first, as && evaluates SetText only once the element is open.
    return OpenValue() && CloseValue(SetText(bytes, len));
}

bool SProRespSerializer::GenerateElem(uint64_t value) {
    return OpenValue() && CloseValue(SetText(value));
}

bool SProRespSerializer::GenerateElem(int64_t value) {
    return OpenValue() && CloseValue(SetText(value));
}

bool SProRespSerializer::GenerateElem(uint32_t value) {
    return OpenValue() && CloseValue(SetText(value));
}

bool SProRespSerializer::GenerateElem(int32_t value) {
    return OpenValue() && CloseValue(SetText(value));
}

bool SProRespSerializer::GenerateElem(const char* text, const char* charset) {
    return OpenValue() && CloseValue(SetText(text != nullptr ? text : "", charset));
}
