// The battle of a map: two camps of players, the points that change hands when one wins, the
// result table "BtRes" and the announcement of the winners, the battle statuses and the four
// kinds of battle log rows. Battle types 2 and 3 carry no points: their begin and end only set
// the game state. Every walk over the players passes over one without a body.
#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "db/zor_dbprocs.h"
#include "map/zor_map.h"
#include "map/zor_mapproto.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playerbattleman.h"
#include "player/zor_playerset.h"
#include "server/zor_centercomm.h"
#include "server/zor_coredbconfig.h"
#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr int32_t kBattleLogArg = 161;
constexpr int32_t kBattleCamp1 = 1, kBattleCamp2 = 2;
constexpr size_t kAnnounceMax = 1023;

bool HasPoints(int32_t type) {
    return type != 2 && type != 3;
}

// The battle logs of the map go to the main database on a game server, and to each hosted
// game server's database on a war server.
template <class Fn>
void ForBattleLogDbs(Fn fn) {
    if (SGetSvrType() == 0) {
        fn(-1);
        return;
    }
    // Here the number passed to fn is an index into childData, so with no child configured nothing
    // is logged.
    const int count = int(g_CoreDBConfig.settings.childData.size());
    for (int db = 0; db < count; ++db) fn(db);
}

// One battler's table of "BtRes".
bool PackBattler(SScriptValPacker& packer, const std::string& name, const SMap::SBattlerData& b,
                 int32_t delta) {
    // The chain stops at the first push that fails; the false result makes the callers pack no
    // further battler.
    return packer.BeginPushTable() && packer.PushVal("Prof") && packer.PushVal(b.m_Prof) &&
           packer.PushVal("Name") && packer.PushVal(name.c_str()) && packer.PushVal("KillCnt ") &&
           packer.PushVal(b.m_KillCnt) && packer.PushVal("Score") && packer.PushVal(b.m_Score) &&
           packer.PushVal("Delta") && packer.PushVal(delta) && packer.EndPushTable();
}

}  // namespace

// The result is a separate list, so a callback that changes a zone's player list doesn't disturb a
// walk over it. Indexes without a live player are left out.
std::vector<SPlayer*> SMap::SnapPlayers() const {
    std::vector<SPlayer*> players;
    for (int32_t z = 0; z < m_CurTotalZone; ++z) {
        for (int32_t index : m_Zones[z]->GetPlayers()) {
            if (SPlayer* player = SLivePlayer(index)) players.push_back(player);
        }
    }
    return players;
}

// Works in a fixed order: the first walk records the battlers and sums each camp's score, the sums
// give the points at stake in data slots 0 and 1, and only then are the log rows written, since
// the begin row carries those points. EndBattle later relies on both the slots and m_Battlers.
void SMap::BeginBattle() {
    m_GameState = 1;
    if (!HasPoints(m_BattleType)) return;
    const bool cross = GetData(2) == 1;
    // Indexed directly by camp 1 or 2, so entry 0 stays unused; 64 bits keep the sums of many int
    // scores from overflowing.
    int64_t sums[3] = {};
    for (SPlayer* player : SnapPlayers()) {
        SNpc* body = player->GetNpc();
        if (body == nullptr) continue;
        // Any camp value other than 1 counts as camp 2.
        const int32_t side = body->GetUnaryAttr(npc_unary_camp) == 1 ? kBattleCamp1 : kBattleCamp2;
        const int32_t score =
            cross ? player->GetBattleMan().GetCrossScore() : player->GetBattleMan().GetScore(0);
        // Keyed by name, so the result table can still list a battler who has left the map by the
        // end.
        m_Battlers[player->GetName()] = SBattlerData{player->GetProf(), 0, score, side};
        sums[side] += score;
        player->GetInstanceAgent().OnGameStart();
    }
    // When neither condition holds, for example slot 2 at 1 and slot 3 at 0, slots 0 and 1 keep
    // the points they already have.
    if (GetData(2) == 0 || (GetData(3) != 0 && m_BattleType == 0)) {
        // A sum of 3,000,000,000 is cut to 2,147,483,647 instead of wrapping to a negative score.
        const int32_t sum1 = int32_t(std::clamp<int64_t>(sums[kBattleCamp1], INT32_MIN, INT32_MAX));
        const int32_t sum2 = int32_t(std::clamp<int64_t>(sums[kBattleCamp2], INT32_MIN, INT32_MAX));
        // The last argument is 1 when the stronger camp wins.
        if (sum2 < sum1) {
            SetData(0, SPlayerSet::CalcBattleScore(m_BattleType, sum1, sum2, 1));
            SetData(1, SPlayerSet::CalcBattleScore(m_BattleType, sum1, sum2, 0));
        } else {
            SetData(0, SPlayerSet::CalcBattleScore(m_BattleType, sum2, sum1, 0));
            SetData(1, SPlayerSet::CalcBattleScore(m_BattleType, sum2, sum1, 1));
        }
    }
    ForBattleLogDbs([&](int db) {
        SDBLogBattleBegin(m_MapUUID.c_str(), uint32_t(GetData(2)), uint32_t(m_BattleScoreKind),
                          uint32_t(GetData(0)), uint32_t(GetData(1)), nullptr, 0, db);
    });
    // A second walk, so that the battle's own begin row is issued before the attendance rows that
    // carry the same map UUID.
    for (SPlayer* player : SnapPlayers()) {
        SNpc* body = player->GetNpc();
        if (body == nullptr) continue;
        SPlayerBattleMan& battle = player->GetBattleMan();
        const int32_t score = cross ? battle.GetCrossScore() : battle.GetScore(m_BattleScoreKind);
        const uint32_t camp1 = body->GetUnaryAttr(npc_unary_camp) == 1 ? 1 : 0;
        SDBLogPlayerBattleAttend(m_MapUUID.c_str(), player->GetUUIDStr(), uint32_t(score),
                                 uint32_t(player->GetProf()), camp1, m_BattleType, nullptr, 0,
                                 player->GetDataSvr());
        // Only a cross battle, slot 2 equal to 1, goes on to write the race row.
        if (!cross) continue;
        const SCWPlayerShrData* shr = player->GetShrData();
        SDBSetBattleRace(player->GetUUIDStr(), 1, player->GetName(), uint8_t(player->GetProf()),
                         uint8_t(player->GetSex()), uint32_t(player->GetLevel()),
                         shr != nullptr ? uint32_t(shr->GetCenterShrIData(player_shrc_svr_id)) : 0,
                         uint32_t(player->GetCombatVal()), 1, battle.GetCrossScore(), 0, nullptr, 0, -1);
    }
}

// A result of 1 means camp 1 won, kBattleDraw a draw, and any other value a win of camp 2. A draw
// moves no points and makes no announcement, but still sends "BtRes" and writes the end row.
void SMap::EndBattle(int32_t result) {
    m_GameState = 2;
    if (!HasPoints(m_BattleType)) return;
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("BtRes", buf, kClientCallBuffer);
    SScriptValPacker packer;
    // The packer writes right behind the header in the same buffer, which is why the size sent is
    // header plus packed size. If the header fails, nothing is packed or broadcast, while points,
    // statuses and logs still go through.
    if (header >= 0) packer.Create(buf + header, kClientCallBuffer - header);
    if (result == kBattleDraw) {
        bool fits = header >= 0;
        // Once one battler fails to pack, fits stays false and the later ones are skipped.
        for (const auto& [name, battler] : m_Battlers) fits = fits && PackBattler(packer, name, battler, 0);
        if (header >= 0) MsgBroadCastMap(buf, unsigned(header + packer.GetPackedSize()));
        for (SPlayer* player : SnapPlayers()) {
            // The third argument tells the outcomes apart: 2 for a draw here, 0 for a win and 1
            // for a loss below.
            if (SNpc* body = player->GetNpc())
                body->AddStatusTo(body, kBattleResultStatus, 2, 0, kStatusPersistKeep, 0, 0);
        }
    } else {
        const int32_t winner = result == 1 ? kBattleCamp1 : kBattleCamp2;
        // With slot 0 at 20 and result 1, each winner gets +20 and each loser -20; slot 1 plays no
        // part.
        const int32_t points = result == 1 ? GetData(0) : GetData(1);
        for (SPlayer* player : SnapPlayers()) {
            SNpc* body = player->GetNpc();
            if (body == nullptr) continue;
            const auto it = m_Battlers.find(player->GetName());
            // The side is the one recorded at the beginning, not the body's present camp. A player
            // without an entry in m_Battlers takes the losing branch.
            const bool win = it != m_Battlers.end() && it->second.m_Side == winner;
            player->GetBattleMan().BattleChg(win ? points : -points, m_BattleScoreKind, kBattleLogArg,
                                             m_BattleType, GetData(2));
            SDBLogPlayerBattleResult(m_MapUUID.c_str(), player->GetUUIDStr(), win ? 1 : 0, nullptr, 0,
                                     player->GetDataSvr());
            body->AddStatusTo(body, kBattleResultStatus, win ? 0 : 1, 0, kStatusPersistKeep, 0, 0);
            player->GetInstanceAgent().OnGameEnd(0);
        }
        std::string winners, losers;
        bool fits = header >= 0;
        // Two passes over the same map put the winners ahead of the losers in the result table.
        for (const bool winning : {true, false}) {
            for (const auto& [name, battler] : m_Battlers) {
                if ((battler.m_Side == winner) != winning) continue;
                fits = fits && PackBattler(packer, name, battler, winning ? points : -points);
                std::string& names = winning ? winners : losers;
                // Names are gathered even after packing has stopped, so the announcement doesn't
                // depend on the buffer size.
                names += (names.empty() ? "" : ",") + name;
            }
        }
        if (header >= 0) MsgBroadCastMap(buf, unsigned(header + packer.GetPackedSize()));
        if (SWorldChatMgr* chat = SGetWorldChatMgr()) {
            const std::string text = BattleAnnounceText(winners, losers);
            chat->GlobalMsg(574, 2000, 0, 0, text.c_str(), "", "", "", 1, 3, 0, 1);
        }
    }
    ForBattleLogDbs([&](int db) { SDBLogBattleEnd(m_MapUUID.c_str(), result, nullptr, 0, db); });
}

std::string SMap::BattleAnnounceText(const std::string& winners, const std::string& losers) {
    const SStringRes* strings = SGetStringRes();
    std::string text = winners + (strings != nullptr ? strings->Id2String(kWinnersText) : "") + losers +
                       (strings != nullptr ? strings->Id2String(kLosersText) : "");
    // The limit counts bytes and cuts from the end, so the losers' part is shortened first.
    if (text.size() > kAnnounceMax) text.resize(kAnnounceMax);
    return text;
}

// Hands the kill count of the player's instance agent to the battler's entry. EndBattle packs the
// kills from the entry and doesn't ask the agent, so the entry has to be refreshed before then. A
// player without an entry changes nothing.
void SMap::RefreshPlayerBattle(int32_t playerIndex) {
    SPlayer* player = SLivePlayer(playerIndex);
    if (player == nullptr || player->GetNpc() == nullptr) return;
    const auto it = m_Battlers.find(player->GetName());
    if (it != m_Battlers.end()) BattlerRefresh(it->second, player->GetInstanceAgent().GetKillCount());
}
