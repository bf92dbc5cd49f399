// The transfers a player asks for himself: through a transfer actor or his value card, and the
// quick transfer paid with a free-move item; a league's land takes him through his league.
#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "item/zor_itemcfg.h"
#include "league/zor_leagueobj.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_worldpos.h"
#include "player/zor_player.h"
#include "player/zor_statusprobe.h"
#include "player/zor_transportproto.h"
#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr int32_t kFuncTransfer = 8;  // the function bit of a transfer actor
constexpr int32_t kTransferRange = 400;
constexpr int32_t kVCardTrans = 1, kVCardLeagueTrans = 32;
constexpr int32_t kSocietyNoLeague = 45;
constexpr uint32_t kEnterChkAll = 1023;
constexpr uint32_t kStatusFreeTransProbe = 3222, kStatusLeagueTrans = 3197;
constexpr uint32_t kEfFreeTrans = 20;
constexpr int32_t kFreeTransToNpc = 1, kFreeTransToPoint = 2;

// Map types a free transfer leaves and reaches.
bool FreeTransType(int32_t type) {
    return type == 0 || type == 4 || type == 5 || type == 6;
}

// A league that exists for the center (its state 1).
bool LeagueUsable(const SPlayerLeague& league) {
    const SLeagueObj* obj = league.GetLeagueObj();
    return obj != nullptr && obj->GetUnaryAttr(league_unary_state) == 1;
}

// Shows the player a string of the player string table.
void Banner(SPlayer& player, int32_t playerString) {
    const SStringRes* strings = SGetStringRes();
    player.ShowBanner(strings != nullptr ? strings->PlayerResStringID(playerString) : 0, 2000, 0, "", "", "",
                      "", 1, 1, 0, 0);
}

// Below the level a template recommends (its minimum; 0 for none).
bool BelowLevel(const SMapTemplateQueryer& tpl, int32_t level) {
    // With a minimum of 30, level 29 is below and level 30 is not.
    const int32_t least = tpl.GetInt(kMapTplRecLvMin);
    return least > 0 && least > level;
}

}  // namespace

// Moves the player to the default entry of a map, or through his league to a land. He needs a
// transfer actor within range or the value card's transfer function; without either, or for the
// map he is already on, the request ends silently.
void SPlayer::ReqTrans(uint32_t mapTpl) {
    SNpc* body = GetNpc();
    if (body == nullptr) return;
    if (body->SearchNearestFuncNpc(kFuncTransfer, kTransferRange) == nullptr &&
        !m_IBProvider.ChkVCardFunc(kVCardTrans))
        return;
    SMap* map = GetMap();
    if (map == nullptr || map->GetTemplateId() == mapTpl) return;
    map->OnPlayerReqLeave(this);
    const SMapTemplateQueryer tpl(mapTpl);
    if (!tpl.IsValid()) return;
    const int32_t type = tpl.GetInt(kMapTplType);
    // Types 0 and 6 are entered directly below. Another type must be a league's land, and also
    // needs the card's league function; the league then does the transfer, or the player is told
    // he has no usable one.
    if (type != 0 && type != 6) {
        if (GetLandAreaByMapTmpId(mapTpl) == -1 || !m_IBProvider.ChkVCardFunc(kVCardLeagueTrans)) return;
        if (LeagueUsable(m_League))
            m_League.RspToSelfLgMayByID(mapTpl);
        else
            SWorldSendSocietyMsg(m_Index, kSocietyNoLeague, 0);
        return;
    }
    if (BelowLevel(tpl, GetLevel())) return Banner(*this, kStrLevelLow);
    const SMapSet* maps = SGetMapSet();
    // A result of 0 means entry is allowed; other values refuse it.
    if (maps != nullptr && maps->BasicChkCanEnter(mapTpl, m_Index, 0, kEnterChkAll) == 0)
        ChangeMapToPos(mapTpl, tpl.GetInt(kMapTplDefEnterPos), 0, 0);
}

// Resolves the target, runs the checks, takes one use of the free-move item and only then moves
// the player. npcOrMap is an NPC to look up for kind 1 and a map template for kind 2; revivePoint
// counts only for kind 2.
void SPlayer::ReqFreeTrans(int32_t kind, int32_t npcOrMap, int32_t revivePoint) {
    SWorldPos target{0, 0, -1, -1, -1};
    int32_t point = 0;
    if (kind == kFreeTransToNpc) {
        const SNpcSet* npcs = SGetNpcSet();
        if (npcs == nullptr || !npcs->GetNpcAutoPathPos(uint32_t(npcOrMap), target)) return;
    } else if (kind == kFreeTransToPoint) {
        target.mapTemplateId = uint32_t(npcOrMap);
        point = revivePoint;
    } else {
        return;
    }
    const uint32_t mapTpl = target.mapTemplateId;
    SNpc* body = GetNpc();
    if (body != nullptr && SProbeStatusPrecond(kStatusFreeTransProbe, body) == kProbeRefused) return;
    const bool land = GetLandAreaByMapTmpId(mapTpl) != -1;
    SMap* map = GetMap();
    const SMapTemplateQueryer tpl(mapTpl);
    // Both the map he leaves and the one he reaches must be of a free type, and a land also needs
    // a usable league. A player on no map skips this test.
    if (map != nullptr && (!FreeTransType(map->GetMapType()) || (land && !LeagueUsable(m_League)) ||
                           !FreeTransType(tpl.GetInt(kMapTplType))))
        return Banner(*this, kStrNoFreeTrans);
    if (!tpl.IsValid()) return;
    if (BelowLevel(tpl, GetLevel())) return Banner(*this, kStrLevelLow);
    const SMapSet* maps = SGetMapSet();
    if (maps == nullptr || maps->BasicChkCanEnter(mapTpl, m_Index, 0, kEnterChkAll) != 0) return;
    // Paid after the checks above, so a refusal there costs no item. A result of 0 ends the
    // request before any move.
    if (m_ItemList.CostItemCateTimes(SItemCfgInt(kItemCommonVar, kItemFreeMoveCate), 1) == 0) return;
    const SLogicVectorBase pos{target.x, target.y, target.z};
    const bool byPoint = kind == kFreeTransToPoint;
    // A different map needs a leave and a map change, or the league's transfer for a land. On the
    // same map, the last branch just moves the body.
    if (map == nullptr || map->GetTemplateId() != mapTpl) {
        if (map != nullptr) map->OnPlayerReqLeave(this);
        if (!land) {
            if (byPoint)
                ChangeMapToPos(mapTpl, point, 0, 0);
            else
                ChangeMap(mapTpl, pos, 0, 0);
        } else {
            // The league call takes only the map, so the exact spot is stored in the status first:
            // a point goes in the first value with the other two 0, a position fills all three
            // with x, y and z.
            if (body != nullptr)
                body->GetStatusList().AddStatus(body->GetIndex(), kStatusLeagueTrans, 0, 0,
                                                uint32_t(byPoint ? point : pos.x),
                                                uint32_t(byPoint ? 0 : pos.y), nullptr,
                                                uint32_t(byPoint ? 0 : pos.z), 0, kStatusPersistKeep);
            m_League.RspToSelfLgMayByID(mapTpl);
        }
    } else if (body != nullptr) {
        if (byPoint)
            body->TransToRevPos(point, 0, 1);
        else
            body->TransTo(pos, 0, 1);
    }
    if (body != nullptr) body->CastEF(kEfFreeTrans, 0, nullptr);
}
