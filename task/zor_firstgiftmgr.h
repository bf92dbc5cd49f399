// SFirstGiftMgr: the world module of the first-charge gift, the server-opening tasks and the
// festival tasks (no client family, center id or database id). It keeps the festivals now
// running, in the order they began, as the center starts and ends them ("NotifyFTChg"), mails
// the awards of server-opening ranking tasks to the top places ("SOTRankAward", world 1), and
// answers the window and row questions of the server-opening and festival tables. Times are
// offsets from the server opening in center shared slot 6663. World core thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "server/zor_logicmodule.h"

class SItem;

class SFirstGiftMgr : public IWorldLogicModule {
public:
    static constexpr int kOpenTimeSlot = 6663;
    static constexpr uint32_t kRankPlaces = 30;

    ~SFirstGiftMgr() override;
    // Publishes the module as the script global "FirstGiftMgr"; false without a script
    // environment.
    bool Init() override;
    void Unit() override;

    // ---- the center's calls
    void NotifyFTChg(uint32_t ftId, uint32_t ended);
    void SOTRankAward(uint32_t sotId, int32_t group);

    // ---- running festivals
    bool ChgCurFestivalSet(uint32_t ftId, uint32_t ended);
    int32_t ChkActiveFestivalTask(uint32_t ftId) const;
    int32_t GetCurFestivalTaskNum() const { return int32_t(m_Festivals.size()); }
    uint32_t GetCurFestivalTaskId(int32_t i) const {
        return i >= 0 && size_t(i) < m_Festivals.size() ? m_Festivals[size_t(i)] : 0;
    }

    // ---- server-opening windows
    int32_t GetSvrOpenTime() const;
    int32_t IsInSOTTime(uint32_t sotId) const;
    int32_t IsInSOTAwardTime(uint32_t sotId) const;
    int32_t IsOverSvrOpenTask(uint32_t sotId) const;
    int32_t IsOverSOT() const;

    // ---- server-opening rows; an empty text or 0 for an invalid row or index
    int32_t GetSOTNum() const;
    const char* GetSOTName(uint32_t sotId) const;
    const char* GetSOTDesc(uint32_t sotId) const;
    int32_t GetSOTBeginTime(uint32_t sotId) const;
    int32_t GetSOTEndTime(uint32_t sotId) const;
    int32_t GetSOTBeginAwardTime(uint32_t sotId) const;
    int32_t GetSOTEndAwardTime(uint32_t sotId) const;
    int32_t GetSOTReceiveMode(uint32_t sotId) const;
    int32_t GetSOTRuleNum(uint32_t sotId) const;
    int32_t GetSOTAwardItemCnt(uint32_t sotId, uint32_t group) const;
    const char* GetSOTAwardDesc(uint32_t sotId, uint32_t group) const;
    SItem* GetSOTAwardItem(uint32_t sotId, uint32_t group, uint32_t item) const;

    // ---- festival rows
    const char* GetFTName(uint32_t ftId) const;
    const char* GetFTDesc(uint32_t ftId) const;
    int32_t GetFTLimitLv(uint32_t ftId) const;
    int32_t GetFTBeginMonth(uint32_t ftId) const;
    int32_t GetFTBeginDay(uint32_t ftId) const;
    int32_t GetFTEndMonth(uint32_t ftId) const;
    int32_t GetFTEndDay(uint32_t ftId) const;
    int32_t GetSubTaskNum(uint32_t ftId) const;
    const char* GetSubFTName(uint32_t ftId, uint32_t sub) const;
    const char* GetSubFTRule(uint32_t ftId, uint32_t sub) const;
    int32_t GetSubFTBeginHour(uint32_t ftId, uint32_t sub) const;
    int32_t GetSubFTBeginMinute(uint32_t ftId, uint32_t sub) const;
    int32_t GetSubFTEndHour(uint32_t ftId, uint32_t sub) const;
    int32_t GetSubFTEndMinute(uint32_t ftId, uint32_t sub) const;
    const char* GetSubFTScript(uint32_t ftId, uint32_t sub) const;
    const char* GetSubFTButtonName(uint32_t ftId, uint32_t sub) const;
    int32_t GetSubFTAwardItemCnt(uint32_t ftId, uint32_t sub) const;
    SItem* GetSubFTAwardItem(uint32_t ftId, uint32_t sub, uint32_t item) const;

private:
    void AwardPlace(uint32_t sotId, int32_t group, int32_t list, const uint8_t* page, uint32_t place) const;

    std::vector<uint32_t> m_Festivals;
};

// The calling world core's module; null off the world threads.
SFirstGiftMgr* SGetFirstGiftMgr();
