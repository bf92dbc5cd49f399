#include "map/zor_instanceproto.h"

#include <cstring>

namespace {

// Writes fields one after another; the caller's buffer has room for the record.
class SPut {
public:
    explicit SPut(uint8_t* out) : m_Out(out) {}
    template <class T>
    SPut& operator()(T value) {
        std::memcpy(m_Out + m_At, &value, sizeof value);
        m_At += int32_t(sizeof value);
        return *this;
    }
    SPut& Text(const char* text) {
        std::memset(m_Out + m_At, 0, kInstUUIDField);
        const size_t n = strnlen(text, kInstUUIDField - 1);
        std::memcpy(m_Out + m_At, text, n);
        m_At += kInstUUIDField;
        return *this;
    }
    int32_t Len() const { return m_At; }

private:
    uint8_t* m_Out;
    int32_t m_At = 0;
};

// Reads fields from byte 2 on; the caller has checked the length.
class SGet {
public:
    explicit SGet(const uint8_t* msg) : m_Msg(msg) {}
    template <class T>
    SGet& operator()(T& value) {
        std::memcpy(&value, m_Msg + m_At, sizeof value);
        m_At += int32_t(sizeof value);
        return *this;
    }
    SGet& Id16(uint32_t& value) {
        uint16_t v;
        (*this)(v);
        value = v;
        return *this;
    }
    SGet& Level(int32_t& value) {
        int8_t v;
        (*this)(v);
        value = v;
        return *this;
    }
    SGet& Text(char* text) {
        std::memcpy(text, m_Msg + m_At, kInstUUIDField);
        text[kInstUUIDField - 1] = 0;
        m_At += kInstUUIDField;
        return *this;
    }

private:
    const uint8_t* m_Msg;
    int32_t m_At = 2;
};

bool Fits(const uint8_t* msg, int32_t len, int32_t need) {
    return msg != nullptr && len >= need;
}

SPut Head(uint8_t* out, uint8_t sub) {
    SPut put(out);
    put(kInstanceModuleId)(sub);
    return put;
}

}  // namespace

int32_t SInstKeyMsg::Write(uint8_t* out) const {
    return Head(out, sub)(uint16_t(templateId))(instanceId).Len();
}

bool SInstKeyMsg::Read(const uint8_t* msg, int32_t len, SInstKeyMsg& out) {
    if (!Fits(msg, len, kInstKeyMsgLen)) return false;
    out.sub = msg[1];
    SGet get(msg);
    get.Id16(out.templateId)(out.instanceId);
    return true;
}

int32_t SInstTicketMsg::Write(uint8_t* out) const {
    SPut put = Head(out, sub);
    put(playerId)(uint16_t(templateId));
    if (sub != kInstW2CReset) put(instanceId);
    return put.Len();
}

bool SInstTicketMsg::Read(const uint8_t* msg, int32_t len, SInstTicketMsg& out) {
    if (!Fits(msg, len, kInstResetMsgLen)) return false;
    out.sub = msg[1];
    out.instanceId = 0;
    SGet get(msg);
    get(out.playerId).Id16(out.templateId);
    if (out.sub == kInstW2CReset) return true;
    if (len < kInstRecordMsgLen) return false;
    get(out.instanceId);
    return true;
}

int32_t SInstReqIDMsg::Write(uint8_t* out) const {
    SPut put = Head(out, kInstW2CReqInstanceID);
    put(playerId)(uint16_t(templateId))(int8_t(level))(mode)(create);
    for (int32_t v : values) put(v);
    return put(sendTime).Len();
}

bool SInstReqIDMsg::Read(const uint8_t* msg, int32_t len, SInstReqIDMsg& out) {
    if (!Fits(msg, len, kInstReqIDMsgLen)) return false;
    SGet get(msg);
    get(out.playerId).Id16(out.templateId).Level(out.level)(out.mode)(out.create);
    for (int32_t& v : out.values) get(v);
    get(out.sendTime);
    return true;
}

int32_t SInstRecycleMsg::Write(uint8_t* out) const {
    return Head(out, kInstW2CRecycleNotify)(uint16_t(templateId))(instanceId)(value).Len();
}

bool SInstRecycleMsg::Read(const uint8_t* msg, int32_t len, SInstRecycleMsg& out) {
    if (!Fits(msg, len, kInstRecycleMsgLen)) return false;
    SGet get(msg);
    get.Id16(out.templateId)(out.instanceId)(out.value);
    return true;
}

int32_t SInstEchoReqMsg::Write(uint8_t* out) const {
    SPut put = Head(out, kInstW2CEchoCreate);
    return put(uint16_t(templateId))(int8_t(level))(mode).Text(owner)(teamId).Text("").Len();
}

bool SInstEchoReqMsg::Read(const uint8_t* msg, int32_t len, SInstEchoReqMsg& out) {
    if (!Fits(msg, len, kInstEchoReqMsgLen)) return false;
    SGet get(msg);
    get.Id16(out.templateId).Level(out.level)(out.mode).Text(out.owner)(out.teamId);
    return true;
}

int32_t SInstCreateMsg::Write(uint8_t* out) const {
    SPut put = Head(out, kInstC2WCreate);
    put(instanceId)(uint16_t(templateId))(int8_t(level))(mode)(ownerType)(poolIndex)(teamId).Text(owner)(
        shrData);
    for (int32_t v : values) put(v);
    return put.Len();
}

bool SInstCreateMsg::Read(const uint8_t* msg, int32_t len, SInstCreateMsg& out) {
    if (!Fits(msg, len, kInstCreateMsgLen)) return false;
    SGet get(msg);
    get(out.instanceId)
        .Id16(out.templateId)
        .Level(out.level)(out.mode)(out.ownerType)(out.poolIndex)(out.teamId);
    get.Text(out.owner)(out.shrData);
    for (int32_t& v : out.values) get(v);
    return true;
}

int32_t SInstRegMsg::Write(uint8_t* out) const {
    return Head(out, kInstC2WReg)(instanceId)(uint16_t(templateId))(shrData).Len();
}

bool SInstRegMsg::Read(const uint8_t* msg, int32_t len, SInstRegMsg& out) {
    if (!Fits(msg, len, kInstRegMsgLen)) return false;
    SGet get(msg);
    get(out.instanceId).Id16(out.templateId)(out.shrData);
    return true;
}

int32_t SInstIDResponseMsg::Write(uint8_t* out) const {
    return Head(out, kInstC2WIDResponse)(playerId)(uint16_t(templateId))(instanceId).Len();
}

bool SInstIDResponseMsg::Read(const uint8_t* msg, int32_t len, SInstIDResponseMsg& out) {
    if (!Fits(msg, len, kInstIDResponseMsgLen)) return false;
    SGet get(msg);
    get(out.playerId).Id16(out.templateId)(out.instanceId);
    return true;
}

int32_t SInstEchoAnswerMsg::Write(uint8_t* out) const {
    return Head(out, kInstC2WEchoCreate)(instanceId).Len();
}

bool SInstEchoAnswerMsg::Read(const uint8_t* msg, int32_t len, SInstEchoAnswerMsg& out) {
    if (!Fits(msg, len, kInstEchoAnswerMsgLen)) return false;
    SGet get(msg);
    get(out.instanceId);
    return true;
}

uint64_t SInstShrDataAddr(SCenterInstanceShrData* block) {
    return uint64_t(reinterpret_cast<uintptr_t>(block));
}

SCenterInstanceShrData* SInstShrDataFromAddr(uint64_t addr) {
    return reinterpret_cast<SCenterInstanceShrData*>(uintptr_t(addr));
}
