// The client family table (g_C2SProtoSize, server/zor_playermsg.h), built from the module list's
// families (each module's kIds) and the lengths its protocol header gives them, so a family's
// number lives in the module list alone and its length in its protocol header alone.
#include <array>
#include <iterator>

#include "actor/zor_actorproto.h"
#include "actor/zor_npcset.h"
#include "item/zor_itemmgr.h"
#include "itemlist/zor_itemrequestproto.h"
#include "player/zor_playerproto.h"
#include "player/zor_playerset.h"
#include "server/zor_playermsg.h"
#include "skill/zor_skillmgr.h"
#include "skill/zor_skillproto.h"

namespace {

// Whether the module list gives the module as many families as its protocol header has lengths,
// within the table.
constexpr bool Fits(const SWorldModuleIds& ids, size_t lengths) {
    return ids.firstFamily <= ids.lastFamily && ids.lastFamily <= kC2SLastFamily &&
           ids.lastFamily - ids.firstFamily + 1 == lengths;
}

static_assert(Fits(SNpcSet::kIds, std::size(kNpcCmdLengths)));
// The actor commands are named by their family numbers, which must be the actor set's.
static_assert(SNpcSet::kIds.firstFamily == kNpcCmdFirst && SNpcSet::kIds.lastFamily == kNpcCmdLast);
static_assert(Fits(SItemMgr::kIds, std::size(kItemRequestLengths)));
static_assert(Fits(SSkillMgr::kIds, 1));
static_assert(Fits(SPlayerSet::kIds, 1));

constexpr void Take(std::array<int32_t, 256>& table, const SWorldModuleIds& ids, const int32_t* lengths) {
    for (uint32_t f = ids.firstFamily; f <= ids.lastFamily; ++f) table[f] = lengths[f - ids.firstFamily];
}

constexpr std::array<int32_t, 256> SInitC2SProtocolSize() {
    std::array<int32_t, 256> table{};
    for (int32_t& size : table) size = kC2SAnyLength;
    table[kC2SFamilyPing] = kC2SPingLength;
    Take(table, SNpcSet::kIds, kNpcCmdLengths);
    Take(table, SItemMgr::kIds, kItemRequestLengths);
    Take(table, SSkillMgr::kIds, &kSkillAutoCastLength);
    Take(table, SPlayerSet::kIds, &kC2SSysReportLength);
    return table;
}

}  // namespace

constinit const std::array<int32_t, 256> g_C2SProtoSize = SInitC2SProtocolSize();
