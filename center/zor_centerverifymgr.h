// SCenterVerifyMgr: the center's verification pictures (script global "CVerifyMgr"). Every
// interval (60 seconds unless a script changes it, counted from the first tick) it picks four
// random characters of the verification text table, has the renderer draw them with random
// angles over noise, and sends the 4096-byte picture with the four character codes to every
// world (4114 bytes, world module 15). A picture goes out only when all four characters were
// drawn. It owns the renderer's font for its life. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class IVerificationCode;

class SCenterVerifyMgr : public ICenterLogicModule {
public:
    static constexpr const char* kFontPath = "./fonts/verify.ttf";
    static constexpr uint32_t kInterval = 60;
    static constexpr uint8_t kWorldModule = uint8_t(zormodule::kWorldVerifyMgr.centerId);
    static constexpr uint8_t kSubPicture = 0;
    static constexpr uint32_t kMsgLen = 4114;
    static constexpr uint32_t kNoise = 15;  // percent of black noise dots
    static constexpr uint8_t kSize = 18;
    static constexpr int32_t kMaxAngle = 30;

    ~SCenterVerifyMgr() override;

    // Publishes "CVerifyMgr", registers the tick, starts FreeType and adds the font (a font that
    // cannot be added is logged); false without a script state or when a registration fails.
    bool Init() override;
    void Unit() override;

    void TimeTrigger1FPS();
    // Seconds between pictures; below 1 is refused (the interval divides the tick count).
    void ModIntervalTimes(int64_t seconds);
    // Makes and sends one picture; true when sent.
    bool GenerateBmp();

    uint32_t GetInterval() const { return m_Interval; }

private:
    uint32_t m_FontIndex = 0;
    IVerificationCode* m_Renderer = nullptr;
    uint32_t m_Interval = kInterval;
    uint32_t m_Tick = 0;
};

// The center core's module; null without a center core. Center thread.
SCenterVerifyMgr* SGetCenterVerifyMgr();
