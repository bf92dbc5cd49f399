// SRideEvolution: the scratch state of one look at a mount's next evolution step, held by value
// in the mount list: the step (the evolution number reached), the template the mount would
// become and the mount looked at (not owned). Every check, request and preview resets it; its
// queries read the step's rows of "rideevolution.txt". Called on the owning world core's thread
// only.
#pragma once

#include <cstdint>

class SItem;
class SRide;
class SSkill;

enum SRideEvolTalent : int32_t {
    ride_evoltalent_null = 0,
    ride_evoltalent_superattr = 1,
    ride_evoltalent_specialskill = 2,
    ride_evoltalent_spskillenhance = 3,
    ride_evoltalent_num = 4
};

class SRideEvolution {
public:
    int32_t Init() {
        Reset(-1, nullptr);
        return 1;
    }
    // Step 1 and no target first; for a step 1 .. row count - 1 the step, its target of series 0
    // or, with a mount, of the mount's series.
    void Reset(int32_t step, SRide* mount);
    uint32_t GetStep() const { return m_Step; }
    uint32_t GetTarget() const { return m_Target; }
    SRide* GetMount() const { return m_Mount; }

    // Row step - 1: the requirements and losses of reaching the step.
    int32_t GetRequireLv() const { return Prev(0); }
    int32_t GetRequireFeedLv() const { return Prev(1); }
    int32_t GetRequireQuality() const { return Prev(2); }
    int32_t GetLoseLv() const { return Prev(4); }
    int32_t GetLoseFeedLv() const { return Prev(5); }
    int32_t GetRequireMaterialQuality() const { return Prev(6); }
    int32_t GetRequireMaterialEvolNum() const { return Prev(7); }
    SItem* GetLoseRideItem() const;
    const char* GetNeedMaterialItemStr() const;
    SItem* GetNeedMaterialItem() const;
    int32_t GetNeedMaterialItemCnt() const;
    // Row step: the talent the step gives.
    int32_t GetEvolTalent() const;
    const char* GetRideName() const;
    const char* GetSpAttrName() const;
    const char* GetSpAttrIcon() const;
    const char* GetSpGrowAttrIcon() const;
    static SSkill* GetSpAttrRandSkill(int32_t row);
    static SSkill* GetSpecialSkill(int32_t row);
    static SSkill* GetSpEnhanceSkill(int32_t row);
    int32_t GetEvolWelfare(int32_t i) const;

    // The evolution preview of mount attribute i (0..6).
    int32_t GetSrcAttrGrowVal(int32_t i) const;
    int32_t GetDstAttrGrowVal(int32_t i) const;
    int32_t GetAttrGrowVal(int32_t i) const;
    int32_t GetSrcAttrVal(int32_t i) const;
    int32_t GetDstAttrVal(int32_t i) const;

private:
    // Column kRideEvolRequireLv + k of row step - 1.
    int32_t Prev(int32_t k) const;
    uint32_t m_Step = 1;
    uint32_t m_Target = 0;
    SRide* m_Mount = nullptr;
};
