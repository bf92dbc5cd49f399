// SMissleBodyCells: the table cells a missile's collision check reads for every actor it
// looks at (radius and height of the actor's figure, barrier type of its template), looked up
// once per figure and per template within one check: the actors of a zone share a few of
// them, and each lookup walks the core's table list. It holds values only for the actors of
// one check and is made anew for each, so a table reload between checks is never missed.
// Called on the owning world core's thread only.
#pragma once

#include <cstdint>

#include "actor/zor_npc.h"

class SMissleBodyCells {
public:
    int32_t GetR(const SNpc& npc) { return Figure(npc).r; }
    int32_t GetH(const SNpc& npc) { return Figure(npc).h; }
    int32_t GetBarrierType(const SNpc& npc) {
        const bool player = npc.GetType() == npc_type_player;
        if (!m_HasBarrier || player != m_BarrierPlayer || npc.GetTemplateId() != m_BarrierTemplate) {
            m_HasBarrier = true;
            m_BarrierPlayer = player;
            m_BarrierTemplate = npc.GetTemplateId();
            m_Barrier = npc.GetBarrierType();
        }
        return m_Barrier;
    }
    // An actor of barrier type 2 is hit by the shape of its barrier, not by its radius.
    bool IsShaped(const SNpc& npc) { return GetBarrierType(npc) == kBarrierShape; }

private:
    static constexpr int32_t kBarrierShape = 2;

    struct SFigure {
        int32_t id = 0;
        int32_t r = 0;
        int32_t h = 0;
    };
    const SFigure& Figure(const SNpc& npc) {
        if (!m_HasFigure || npc.GetCurResId() != m_Figure.id) {
            m_HasFigure = true;
            m_Figure = {npc.GetCurResId(), npc.GetR(), npc.GetH()};
        }
        return m_Figure;
    }

    bool m_HasFigure = false;
    SFigure m_Figure;
    bool m_HasBarrier = false;
    bool m_BarrierPlayer = false;
    uint32_t m_BarrierTemplate = 0;
    int32_t m_Barrier = 0;
};
