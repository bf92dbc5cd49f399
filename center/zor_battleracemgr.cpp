#include "center/zor_battleracemgr.h"

#include <cstring>

#include "db/zor_dbservice.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"

namespace {

constexpr int32_t kListKindAt = 7;
constexpr uint32_t kDbContextHead = 6;

uint32_t ReadU32(const uint8_t* p) {
    uint32_t v = 0;
    std::memcpy(&v, p, 4);
    return v;
}

SPlayer* FindPlayer(uint32_t playerId) {
    SPlayerSet* set = SGetPlayerSet();
    return set != nullptr ? set->FindPlayer(playerId) : nullptr;
}

}  // namespace

SBattleRaceMgr::~SBattleRaceMgr() = default;

void SBattleRaceMgr::ProcessDbRet(IProcResult* result) {
    if (result == nullptr || result->GetExeCode() != 0 || result->GetRetCode() == -1) return;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    if (context == nullptr || length < kDbContextHead || context[1] != kDbSubSrhBattleRank) return;
    if (SPlayer* player = FindPlayer(ReadU32(context + 2)))
        player->GetBattleMan().ProcDbSrhBattleRank(result);
}

void SBattleRaceMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || length < kCenterHead) return;
    if (data[1] == kSubSrhBattleRank) ProcessCenterSrhBattleRank(data, length);
}

void SBattleRaceMgr::ProcessCenterSrhBattleRank(const uint8_t* data, int32_t length) {
    if (length <= kListKindAt || data[kListKindAt] != kListBattleRank) return;
    if (SPlayer* player = FindPlayer(ReadU32(data + 2)))
        player->GetBattleMan().ProcessSrhBattleRank(data, length);
}
