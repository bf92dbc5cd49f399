// The house operations of an actor of the house template: the raises its scripts run when a raise's
// cooldown ends and the values read from the house level table.
#include "actor/zor_npc.h"
#include "social/zor_houselvcfg.h"
#include "social/zor_playerhouse.h"

namespace {

bool IsHouse(const SNpc& npc) {
    return npc.GetTemplateId() == SPlayerHouse::kHouseTemplateId;
}

}  // namespace

void SNpc::HouseLevelUp() {
    if (IsHouse(*this)) SetLevel(m_Level + 1);
}

void SNpc::HousePlantLandLvUp() {
    if (IsHouse(*this)) SetValueBuffVal(0, m_ValueBuff[0] + 1, 1);
}

void SNpc::HouseOutputAddLvUp() {
    if (IsHouse(*this)) SetValueBuffVal(1, m_ValueBuff[1] + 1, 1);
}

void SNpc::HouseExtPlantLvUp() {
    if (IsHouse(*this)) SetValueBuffVal(2, m_ValueBuff[2] + 1, 1);
}

int32_t SNpc::GetPlantLandNum() const {
    const SPlayerHouseLv* lv = SGetPlayerHouseLv();
    return lv != nullptr ? lv->GetCurPlantLand(GetPlantLandLv()) : 0;
}

int32_t SNpc::GetPrePlantLandNum() const {
    const SPlayerHouseLv* lv = SGetPlayerHouseLv();
    return lv != nullptr ? lv->GetCurPlantLand(GetPlantLandLv() - 1) : 0;
}

int32_t SNpc::GetOutputAddition() const {
    const SPlayerHouseLv* lv = SGetPlayerHouseLv();
    return lv != nullptr ? lv->GetCurOutput(GetOutputAddLv()) : 0;
}
