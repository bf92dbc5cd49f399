/*
 * Sorts a limited player's play time into states and shows the reminder banners, or counts the
 * allowed time down and ends the session at zero. Each step enters through Active, which picks the
 * variant from the settings, and LimitedPlayer drops players with nothing to limit. Both variants
 * combine the seconds left in the shared block with this session's online time. In the normal
 * variant ChgState must run before ChkCanReport, because the clock it resets decides whether a
 * reminder is due.
 */
#include "player/zor_wplayerantienthral.h"

#include <string>

#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "server/zor_servercore.h"

namespace {

// Keys of PlayerCfg section "PlayerAntienthral": the variant, then per state s the reminder
// interval (1 + 3s) and two banner string ids (2 + 3s, 3 + 3s).
constexpr int kKeyType = 0;
constexpr int kTypeNormal = 0;
constexpr int kTypeCountdown = 1;
constexpr int32_t kCountdownFrom = 1800;  // seconds left from which banners show
constexpr int32_t kCountdownDense = 300;  // from here also at every half interval
constexpr uint8_t kKickPlayTimeUsed = 8;
constexpr uint32_t kBannerTime = 120;

// Without settings each key reads -1, so Active matches no variant.
int32_t Key(int key) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    return cfg != nullptr ? cfg->GetInt(kPlayerAntienthral, key) : -1;
}

// The limited player of a slot with its shared block, or null when the limiter has nothing to do.
SPlayer* LimitedPlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    if (player == nullptr || !player->IsValid()) return nullptr;
    const SCWPlayerShrData* shr = player->GetShrData();
    if (shr == nullptr || shr->GetCenterShrIData(player_shrc_enthral_exempt) != 0) return nullptr;
    return player;
}

}  // namespace

void SWPlayerAntienthral::Active() {
    const int32_t type = Key(kKeyType);
    if (type == kTypeNormal)
        NormalActive();
    else if (type == kTypeCountdown)
        CountdownActive();
}

void SWPlayerAntienthral::ChgState(int32_t state) {
    if (state == m_State) return;
    m_State = state;
    m_LastReportTime = 0;
}

// After a change of state the clock is 0, so the difference is the whole Unix time and the first
// reminder is due at once for any ordinary interval. The clock restarts here even if NormalReport
// then has no banner, as in the first hour of play.
bool SWPlayerAntienthral::ChkCanReport(uint32_t now) {
    if (m_State < kAntienthralHealthy || m_State > kAntienthralRefuse) return false;
    if (now - m_LastReportTime <= uint32_t(Key(1 + 3 * m_State))) return false;
    m_LastReportTime = now;
    return true;
}

int32_t SWPlayerAntienthral::NormalState(int32_t total) {
    if (total <= kTiredFrom - 1) return kAntienthralHealthy;
    return uint32_t(total - kTiredFrom) < uint32_t(kAllowance - kTiredFrom) ? kAntienthralTired
                                                                            : kAntienthralRefuse;
}

SAntienthralReport SWPlayerAntienthral::NormalReport(int32_t state, int32_t total) {
    switch (state) {
        case kAntienthralHealthy: {
            const int32_t hours = total / 3600;
            if (hours == 1) return {2, 3600};
            if (hours == 2) return {3, 7200};
            return {};
        }
        case kAntienthralTired: {
            // At 13000 seconds halves is 7, giving key 6 with 12600 as the due time; key 5 covers
            // 10800 to 12599.
            const int32_t halves = total / 1800;
            return halves == 6 ? SAntienthralReport{5, kTiredFrom} : SAntienthralReport{6, halves * 1800};
        }
        case kAntienthralRefuse:
            return {8, total / 900 * 900};
        default:
            return {};
    }
}

bool SWPlayerAntienthral::CountdownBanner(int32_t left, uint32_t interval) {
    if (left > kCountdownFrom || left <= 0 || interval == 0) return false;
    if (uint32_t(left) % interval == 0) return true;
    // With an interval of 600, banners fall at 1800, 1200 and 600 seconds left, and the half of
    // 300 adds one at 300.
    const uint32_t half = interval / 2;
    return left <= kCountdownDense && half != 0 && uint32_t(left) % half == 0;
}

void SWPlayerAntienthral::NormalActive() {
    SPlayer* player = LimitedPlayer(m_PlayerIndex);
    if (player == nullptr) return;
    // With 15000 seconds left in the block, 3000 were played before; 700 seconds online make a
    // total of 3700, so NormalReport gives key 2, due at 3600.
    const int32_t before = kAllowance - player->GetShrData()->GetCenterShrIData(player_shrc_enthral_left);
    const int32_t total = before + int32_t(player->GetOnlineTime());
    ChgState(NormalState(total));
    if (!ChkCanReport(SUnixTimeStamp())) return;
    const SAntienthralReport report = NormalReport(m_State, total);
    if (report.key >= 0) Report(report.reportAt, Key(report.key));
}

void SWPlayerAntienthral::CountdownActive() {
    SPlayer* player = LimitedPlayer(m_PlayerIndex);
    if (player == nullptr) return;
    const int32_t allowed = player->GetShrData()->GetCenterShrIData(player_shrc_enthral_left);
    const int32_t left = allowed - int32_t(player->GetOnlineTime());
    ChgState(left <= 0 ? kAntienthralRefuse : kAntienthralHealthy);
    if (m_State == kAntienthralRefuse) {
        player->Kick(kKickPlayTimeUsed);
        return;
    }
    if (!CountdownBanner(left, uint32_t(Key(1)))) return;
    const std::string minutes = std::to_string(left / 60);
    player->ShowBanner(uint32_t(Key(2)), kBannerTime, 0, minutes.c_str(), "", "", "", 3, 4, 0, 0);
}

void SWPlayerAntienthral::Report(int32_t reportAt, int32_t stringId) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    if (player == nullptr || !player->IsValid()) return;
    const SCWPlayerShrData* shr = player->GetShrData();
    const int32_t before =
        kAllowance - (shr != nullptr ? shr->GetCenterShrIData(player_shrc_enthral_left) : 0);
    const uint32_t entered = SUnixTimeStamp() - player->GetOnlineTime();
    // Unsigned wrap-around is relied on here: with 3000 seconds played before and reportAt 3600
    // the clock is entry plus 600, and with more played before than reportAt it falls ahead of the
    // entry. The next interval thus runs from the due moment, not from the step that showed the
    // banner.
    m_LastReportTime = uint32_t(reportAt - before) + entered;
    player->ShowBanner(uint32_t(stringId), kBannerTime, 0, "", "", "", "", 3, 5, 0, 0);
}
