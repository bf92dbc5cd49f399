/*
 * Adds up a player's gains and losses in memory and turns them into log records. Active decides
 * from the time when Save runs; Save writes and then zeroes the tallies, or returns early and
 * leaves them to grow until a later Save.
 */
#include "player/zor_wplayerstat.h"

#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_time.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

void SWPlayerStat::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_LastWrite = SUnixTimeStamp();
    m_Exp = 0;
    m_Levels = m_MoneyGain = m_MoneySpend = m_BindMoneyGain = m_BindMoneySpend = m_FatigueDrop = 0;
}

void SWPlayerStat::Active() {
    Active(SUnixTimeStamp());
}

void SWPlayerStat::Active(uint32_t now) {
    const int32_t key = SPlayerCommonVar(kPlayerStatisticInterval);
    // Compared as signed, so a negative setting falls back to 900 instead of becoming a huge
    // interval; 600 also gives 900, while 1200 stays 1200.
    const uint32_t interval = key >= int32_t(kStatMinInterval) ? uint32_t(key) : kStatMinInterval;
    if (now - m_LastWrite <= interval) return;
    Save();
    // Moves on even when Save returned early, so Active tries again only after a further whole
    // interval.
    m_LastWrite = now;
}

void SWPlayerStat::Save() {
    if (SIsCurSvrDataLimit() || SGetCenterComShrData(kStatAllowSlot) != 1) return;
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    SServerCore* core = SGetCurServerCore();
    if (player == nullptr || core == nullptr) return;
    uint8_t context[1] = {0};
    auto write = [&](int32_t event, int64_t value) {
        if (value != 0)
            core->GetLoger().WriteLog(event, player->GetUUIDStr(), nullptr, nullptr, nullptr, value, 0, 0,
                                      context, sizeof context, -1);
    };
    write(kStatLogExp, m_Exp);
    write(kStatLogMoneyGain, m_MoneyGain);
    write(kStatLogMoneySpend, m_MoneySpend);
    write(kStatLogBindMoneyGain, m_BindMoneyGain);
    write(kStatLogBindMoneySpend, m_BindMoneySpend);
    write(kStatLogLevels, m_Levels);
    write(kStatLogFatigueDrop, m_FatigueDrop);
    m_Exp = 0;
    m_Levels = m_MoneyGain = m_MoneySpend = m_BindMoneyGain = m_BindMoneySpend = m_FatigueDrop = 0;
}
