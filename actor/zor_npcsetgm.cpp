// The actor set's game-master view of a body's numeric attributes: one attribute's four
// members shown to the body's player as a system message.
#include <cstdio>
#include <string>

#include "actor/zor_npc.h"
#include "actor/zor_npcnumeric.h"
#include "actor/zor_npcset.h"
#include "player/zor_player.h"
#include "social/zor_wplayerchater.h"

namespace {

// Indexed directly by attribute id, so the order of the entries is the order of ids 0 to 19; an
// entry inserted in the middle would shift the name of each one after it.
constexpr const char* kAttrNames[] = {
    "run speed",          "attack speed",           "maximum life",     "maximum mana",
    "explode resist",     "explode",                "ministun",         "ministun resist",
    "physical damage low", "physical damage high",  "physical defence", "magical damage low",
    "magical damage high", "magical defence",       "weapon energy recovery", "ignore defence",
    "damage decrease",    "physical value",         "magical value",    "element value",
};
// Ids 20 to 44 are five elements of five values each, ids 45 to 56 six debuffs of two values each.
constexpr int kElemFirst = 20, kElemValues = 5, kDebuffFirst = 45, kDebuffValues = 2;
constexpr int kLifeRecovery = 57;
constexpr const char* kElemNames[] = {"ice", "fire", "thunder", "dark", "light"};

// Expects an id already checked against the attribute range, as GMOutputNpcAttr does. Id 33 gives
// (33 - 20) / 5 = 2 and remainder 3, "thunder element value 3"; id 50 gives "debuff 2 value 1".
std::string AttrName(int a) {
    if (a < kElemFirst) return kAttrNames[a];
    if (a < kDebuffFirst)
        return std::string(kElemNames[(a - kElemFirst) / kElemValues]) + " element value " +
               std::to_string((a - kElemFirst) % kElemValues);
    if (a < kLifeRecovery)
        return "debuff " + std::to_string((a - kDebuffFirst) / kDebuffValues) + " value " +
               std::to_string((a - kDebuffFirst) % kDebuffValues);
    return a == kLifeRecovery ? "life recovery" : "mana recovery";
}

}  // namespace

void SNpcSet::GMOutputNpcAttr(SNpc* npc, int32_t attrId) {
    SPlayer* player = npc != nullptr && npc->IsPlayerBody() ? npc->GetPlayer() : nullptr;
    // The range check has to stand before the getter table is indexed, since a negative id cast to
    // size_t would become a huge index.
    if (player == nullptr || attrId < 0 || attrId >= kNpcAttrNum) return;
    const SNpcNumeric::SGetter get = SNpcNumeric::m_GetAttr[size_t(attrId)];
    char text[256];
    std::snprintf(text, sizeof text, "%s    %s:\n\t\tBase:%d\n\tAppend:%d\n\tPercent:%d\n\tCurrent:%d\n",
                  player->GetName(), AttrName(attrId).c_str(), get(*npc, 0), get(*npc, 1), get(*npc, 2),
                  get(*npc, 3));
    player->GetChater().SysMsg(text, 0, 0, 0);
}
