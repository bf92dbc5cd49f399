// Motion files: read as a figure's act table and as the common move file, against a fixed
// set of act names and groups.
#include "fuzz/zor_fuzzsupport.h"
#include "npc/zor_npcmotionset.h"

namespace {

const SNpcAniCfgSet& AniCfgs() {
    static SNpcAniCfgSet* set = [] {
        auto* s = new SNpcAniCfgSet;
        s->LoadText("ani_name\r\n1\r\nnone\r\nstand\r\nrun\r\nattack1\r\ncast\r\njump\r\n",
                    "action_group_name\r\n1\r\ndefault\r\nweapon\r\n");
        return s;
    }();
    return *set;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    SNpcMotionSet* set = new SNpcMotionSet;
    set->ResetFigures(1);
    set->ReadMotionSet(*set->GetFigure(1), data, static_cast<uint32_t>(size), AniCfgs());
    set->ReadComMotion(data, static_cast<uint32_t>(size));
    set->Release();
    return 0;
}
