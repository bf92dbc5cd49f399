/*
 * Relays constellation results from the database and the center to the player they name, and reads
 * the constellation tables for attribute lookups. Both relays check the message kind and length,
 * then find the player by the id at byte 2; a result whose player is not found is dropped. The
 * lookups fetch the calling core's table on each call and keep no pointer to it.
 */
#include "social/zor_constellationmgr.h"

#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"
#include "social/zor_constellationcfg.h"
#include "social/zor_constellproto.h"
#include "social/zor_playerconstellation.h"

using namespace constellproto;

namespace {

// Callers must first make sure of 6 bytes, because the id fills bytes 2 to 5. A player who is
// found but not valid counts as absent.
SPlayer* Here(const uint8_t* data, size_t length) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(SByteReader(data, length).At<uint32_t>(2)) : nullptr;
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Star id 0 stands for a missing table or index and gives an unbound row, which callers detect
// with IsValid.
SConstellStarQueryer Star(int32_t sign, int32_t k) {
    const SConstellStarSet* stars = SGetConstellStarSet();
    return SConstellStarQueryer(stars != nullptr ? stars->GetStarId(sign, k) : 0);
}

}  // namespace

SConstellationMgr::~SConstellationMgr() = default;

bool SConstellationMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The order matters: the object is pushed before SetGlobal names it, and a failure of either
    // step fails Init.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SConstellationMgr"}) ||
        !env->SetGlobal("ConstellaMgr")) {
        SSysDbgLog("SConstellationMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

void SConstellationMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length < 6 || ctx[1] != kDbBirthday) return;
    if (SPlayer* player = Here(ctx, length)) player->GetConstellation().OnDBSetBirthday(result);
}

void SConstellationMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data == nullptr || size_t(length) < kSpeedMatchLen || data[1] != kCenterSpeedMatch) return;
    SPlayer* player = Here(data, size_t(length));
    if (player == nullptr) return;
    uint8_t msg[2 + kSpeedMatchBody];
    // The player id is dropped on the way out: bytes 6 to 89 of the center's message follow a new
    // 2-byte header, 86 bytes in all.
    SByteWriter(msg, sizeof msg).U8(kClientFamily).U8(kClientSpeedMatch).Bytes(data + 6, kSpeedMatchBody);
    SSendMsgToPlayer(player->GetIndex(), msg, sizeof msg, 0);
}

int32_t SConstellationMgr::GetConstellByDataTime(int32_t month, int32_t day) const {
    return SPlayerConstellation::SignOfDate(month, day);
}

int32_t SConstellationMgr::GetStarNum(int32_t sign) const {
    const SConstellStarSet* stars = SGetConstellStarSet();
    return stars != nullptr ? stars->GetStarNum(sign) : 0;
}

int32_t SConstellationMgr::GetStarAddAttrType(int32_t sign, int32_t k) const {
    const SConstellStarQueryer star = Star(sign, k);
    return star.IsValid() ? star.GetInt(kStarAddAttr) : -1;
}

int32_t SConstellationMgr::GetStarAddAttrVal(int32_t sign, int32_t k) const {
    const SConstellStarQueryer star = Star(sign, k);
    return star.IsValid() ? star.GetInt(kStarAddAttrVal) : 0;
}

int32_t SConstellationMgr::GetStarAddAttrValByNum(int32_t sign, int32_t attr, int32_t stars) const {
    // A negative attr must be refused because GetStarAddAttrType gives -1 for a missing star,
    // which would then match.
    if (sign < 0 || sign >= kConstellationNum || attr < 0 || attr >= kConstellStampAttrNum || stars < 1)
        return 0;
    // Stars count in their sorted order. With attributes 2, 4, 2 and values 10, 5, 7, attr 2 sums
    // to 10 for two stars and to 17 for three or more.
    const int32_t count = stars < GetStarNum(sign) ? stars : GetStarNum(sign);
    int32_t sum = 0;
    for (int32_t k = 0; k < count; ++k) {
        if (GetStarAddAttrType(sign, k) == attr) sum += GetStarAddAttrVal(sign, k);
    }
    return sum;
}

int32_t SConstellationMgr::GetStampAddAttrType(int32_t sign, int32_t k) const {
    // The bound on k keeps the column index within the consecutive bonus columns.
    if (sign < 0 || sign >= kConstellationNum || k < 0 || k >= kConstellBonusNum) return -1;
    return SConstellationQueryer(sign).GetInt(kCsAddAttr0 + k);
}

int32_t SConstellationMgr::GetStampAddAttrVal(int32_t sign, int32_t k) const {
    if (sign < 0 || sign >= kConstellationNum || k < 0 || k >= kConstellBonusNum) return 0;
    const SConstellationQueryer row(sign);
    return row.IsValid() ? row.GetInt(kCsAddAttrVal0 + k) : 0;
}

int32_t SConstellationMgr::GetOpenFuncLv() const {
    const SConstellCfg* cfg = SGetConstellCfg();
    // A missing table gives -1, the same answer as a missing key.
    return cfg != nullptr ? cfg->Get(kCstOpenFuncLv) : -1;
}
