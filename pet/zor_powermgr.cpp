/*
 * Connects client messages, scripts and the power store. A client message passes the switch and
 * header tests here and then goes to the requesting player's power list. CreatePower and
 * DestoryPower pair a store block with its Init and Unit, and the remaining methods answer from
 * the power tables and string resources.
 */
#include "pet/zor_powermgr.h"

#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powercfg.h"
#include "pet/zor_powerproto.h"
#include "pet/zor_powerstore.h"
#include "player/zor_player.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"

namespace {

constexpr int32_t kPowerFuncSwitch = 9;
constexpr int32_t kDescAttrs = 4;  // the attribute pairs a description counts

}  // namespace

SPowerMgr::~SPowerMgr() = default;

bool SPowerMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->PushVal(SSCRIPTOBJARG{this, "SPowerMgr"}) && env->SetGlobal("PowerMgr");
}

void SPowerMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    // The length is tested before data[1], the request number, is read; a number from
    // power_req_num up is dropped silently.
    if (!SIsEnableGlobalFuncSwitch(kPowerFuncSwitch) || data == nullptr || length < 2 ||
        data[1] >= power_req_num)
        return;
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return;
    player->GetPowerList().ProcessClientMsg(data, length);
}

SPower* SPowerMgr::CreatePower(uint32_t templateId, uint32_t id) {
    uint32_t drawn = 0;
    SPower* power = g_PowerStore.Require(drawn);
    if (power == nullptr) return nullptr;
    // A template without a row makes Init fail, and the block then goes back to the store, so no
    // half-built power gets out.
    if (!power->Init(templateId, id != 0 ? id : drawn)) {
        g_PowerStore.Abandon(power);
        return nullptr;
    }
    return power;
}

void SPowerMgr::DestoryPower(SPower* power) {
    if (power == nullptr) return;
    // Unit must run before the block is given back, since the power may not be touched afterwards.
    power->Unit();
    g_PowerStore.Abandon(power);
}

int64_t SPowerMgr::GetMaxExpByLv(uint32_t templateId, int32_t level) {
    const STabRowQueryer row = SPowerTemplateRow(templateId);
    // The bound of 62 keeps the shift within a signed 64-bit number whatever the settings say. An
    // original exp of 100 at level 3 gives 100 x (8 - 1) = 700.
    if (!row.IsValid() || level < 1 || level > SPowerCommon(0, kPowerMaxLv) || level > 62) return -1;
    return int64_t(row.GetInt(kPowerTplOriginalExp)) * ((int64_t(1) << level) - 1);
}

void SPowerMgr::SendWorldMsg(int32_t playerIndex, int32_t code) {
    const SStringRes* res = SGetStringRes();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (res == nullptr || chat == nullptr) return;
    chat->SysMsgIdTo(playerIndex, res->PowerResStringID(code), code, 0, 0);
}

const char* SPowerMgr::GetPowerUserDesc(uint32_t templateId) {
    const STabRowQueryer row = SPowerTemplateRow(templateId);
    int32_t set = 0;
    // An attribute id of -1 marks an unused pair, so the sum counts the pairs in use.
    for (int32_t k = 0; k < kDescAttrs; ++k)
        set += row.GetInt(kPowerTplAttrId0 + k * kPowerTplAttrStride) != -1;
    if (set >= 2) return row.GetStr(kPowerTplAttrDesc);
    const SStringRes* res = SGetStringRes();
    if (set == 1 && res != nullptr) return res->GetAppendAttrDesc(row.GetInt(kPowerTplAttrId0));
    return "";
}

int32_t SPowerMgr::GetSoarPhase(int32_t section) const {
    return SPowerCommon(section, kPowerSoarPhase);
}

int32_t SPowerMgr::GetOriginalModelID(int32_t section) const {
    return SPowerCommon(section, kPowerWingModel);
}
