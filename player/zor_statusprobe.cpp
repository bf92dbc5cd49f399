/*
 * Answers by making a throwaway status, asking it about the body and destroying it on the way out;
 * a template without a precondition accepts whatever body it is given.
 */
#include "player/zor_statusprobe.h"

#include "actor/zor_npc.h"
#include "actor/zor_status.h"
#include "actor/zor_statusmgr.h"

SStatusProbe SProbeStatusPrecond(uint32_t templateId, SNpc* body) {
    SStatusMgr* statuses = SGetStatusMgr();
    SStatus* probe = statuses != nullptr ? statuses->CreateStatus(templateId, 0) : nullptr;
    if (probe == nullptr) return kProbeNone;
    const bool refused =
        body == nullptr || (probe->HasPrecond() != 0 && probe->VarifyPrecond(body->GetIndex(), 0, 0) == 0);
    statuses->DestroyStatus(probe);
    return refused ? kProbeRefused : kProbeMet;
}
