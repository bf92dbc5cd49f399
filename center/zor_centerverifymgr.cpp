/*
 * Draws a picture of random characters at a steady interval and broadcasts it with its solution to
 * the worlds. Init prepares the font environment, the renderer and the tick; each tick then
 * decides by a running count whether GenerateBmp is due. A failed drawing is dropped and the next
 * due tick tries again with new characters.
 */
#include "center/zor_centerverifymgr.h"

#include <cstdio>

#include "center/zor_freetypefont.h"
#include "center/zor_verificationcode.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_logicrand.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"
#include "server/zor_timetask.h"
#include "task/zor_verifytextcfg.h"

namespace {

constexpr uint32_t kLevel1FPS = 8;

void OnTick(void* self) {
    static_cast<SCenterVerifyMgr*>(self)->TimeTrigger1FPS();
}

void Log(const char* format, int32_t code) {
    // The format must take exactly one int; text beyond 63 characters is cut.
    char text[64];
    std::snprintf(text, sizeof text, format, code);
    SSysDbgLog(text, kSysLogGeneral, kSysLevelInfo, kSysLogToDb);
}

}  // namespace

SCenterVerifyMgr::~SCenterVerifyMgr() = default;

bool SCenterVerifyMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterVerifyMgr"}) ||
        !env->SetGlobal("CVerifyMgr") || !SRegTimeTask(kLevel1FPS, OnTick, this))
        return false;
    SInitEnvironment();
    SCreateVerificationCode(&m_Renderer);
    // A font that cannot be added does not fail Init; the module stays registered.
    if (const int32_t result = m_Renderer->AddFont(kFontPath, m_FontIndex); result != 0)
        Log("AddFont Failed,ErrorCode:%d", result);
    m_Tick = 0;
    m_Interval = kInterval;
    return true;
}

void SCenterVerifyMgr::Unit() {
    SUninitEnvironment();
}

void SCenterVerifyMgr::TimeTrigger1FPS() {
    // With an interval of 60 this fires at ticks 0, 60 and 120. A new interval does not restart
    // the count: set to 90 at tick 100, the next picture comes at tick 180.
    if (m_Tick % m_Interval == 0) GenerateBmp();
    ++m_Tick;
}

void SCenterVerifyMgr::ModIntervalTimes(int64_t seconds) {
    // The lower bound keeps the modulo in the tick from dividing by zero, the upper one keeps the
    // cast from losing bits.
    if (seconds >= 1 && seconds <= int64_t(UINT32_MAX)) m_Interval = uint32_t(seconds);
}

bool SCenterVerifyMgr::GenerateBmp() {
    SVerifyTextCfg* table = SGetVerifyTextCfg();
    const int32_t rows = table != nullptr ? table->GetRowNum() : 0;
    if (rows < 1 || m_Renderer == nullptr) return false;
    STextureFont descs[SVerificationCode::kChars] = {};
    uint16_t text[SVerificationCode::kChars] = {};
    for (uint32_t i = 0; i < SVerificationCode::kChars; ++i) {
        descs[i].fontIndex = m_FontIndex;
        descs[i].size = kSize;
        // The sign is drawn apart from the size of the angle, so characters lean to either side.
        const int32_t sign = SLogicRand(100) <= 49 ? 1 : -1;
        descs[i].angle = SLogicRand(kMaxAngle) * sign;
        text[i] = uint16_t(table->GetInt(SLogicRand(rows), kVerifyTextUnicode));
    }
    // The renderer draws straight into the message behind its two head bytes. The layout is 2 +
    // 4096 picture bytes + 4 codes of 4 bytes = 4114.
    uint8_t msg[kMsgLen] = {};
    uint8_t* picture = msg + 2;
    const int32_t result =
        m_Renderer->GetTextBmp(picture, SVerificationCode::kPixels, kNoise, text, SVerificationCode::kChars,
                               0, 0, 0, descs, SVerificationCode::kChars);
    if (result != 0) Log("GetTextBmp Failed,ErrorCode:%d", result);
    // A picture missing a character could never be answered.
    if (result != 0 || SVerificationCode::Instance().GetDrawnNum() != SVerificationCode::kChars) return false;
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kSubPicture);
    // Codes are widened to 32 bits and follow the picture, at offsets 4098, 4102, 4106 and 4110.
    for (uint32_t i = 0; i < SVerificationCode::kChars; ++i)
        out.PutAt(2 + SVerificationCode::kPixels + 4 * i, uint32_t(text[i]));
    return SSendMsgToWorld(kAllWorlds, msg, kMsgLen);
}
