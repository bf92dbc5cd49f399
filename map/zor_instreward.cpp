#include "map/zor_instreward.h"

#include "server/zor_logicrand.h"

SInsRankCfgCreator SInsRankCfg::m_Creator;

int32_t SInstRwdCfg::GetWeight(int32_t row) const {
    const int32_t weight = GetInt(row, inst_rwd_attr_item_weight);
    return weight < 1 ? 1 : weight;
}

bool SInstRwdCfg::Draw(int32_t start, SInstRwdDraw& out) const {
    const int32_t n = GetRowNum();
    if (n <= 0 || start < 0) return false;
    int32_t weights[kDrawSlots];
    int32_t sum = 0;
    for (int32_t i = 0; i < kDrawSlots; ++i) {
        weights[i] = GetWeight(int32_t((int64_t(start) + i) % n));
        sum += weights[i];
    }
    const int32_t r = SLogicRand(sum);
    int32_t acc = 0;
    for (int32_t i = 0; i < kDrawSlots; ++i) {
        acc += weights[i];
        if (acc > r) {
            out.row = int32_t((int64_t(start) + i) % n);
            out.slot = i;
            return true;
        }
    }
    return false;
}

SInsRankCfgCreator::SInsRankCfgCreator() : STabConfigCreator("./settings/map/instrwd/rank.txt") {
    DecColInt("inst_rwd_rank_score");
    DecColInt("inst_rwd_rank_param_0");
    DecColInt("inst_rwd_rank_param_1");
}

ILogicCfg* SInsRankCfgCreator::Create() {
    return new SInsRankCfg(GetPath().c_str(), &GetDecleration());
}
