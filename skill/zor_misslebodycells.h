// SMissleBodyCells: the table cells a missile's collision check reads for every actor it
// looks at (radius and height of the actor's figure, barrier type of its template), looked up
// once per figure and per template within one check: the actors of a zone share a few of
// them, and each lookup walks the core's table list. It answers from an actor's record or from
// the copy of its place that its zone keeps. It holds values only for the actors of one check
// and is made anew for each, so a table reload between checks is never missed.
// Called on the owning world core's thread only.
#pragma once

#include <cstdint>

#include "actor/zor_npc.h"
#include "map/zor_zone.h"

class SMissleBodyCells {
public:
    // The cells of one figure and template: what the check tests an actor's place with.
    struct SBody {
        int32_t r = 0;
        int32_t h = 0;
        bool shaped = false;  // barrier type 2: hit by the shape of its barrier, not by its radius
    };
    // Which places a body belongs to.
    struct SBodyKey {
        bool taken = false;
        int32_t figure = 0;
        uint32_t templateId = 0;
        uint32_t type = 0;

        bool Holds(const SZoneNpc& place) const {
            return taken && place.figure == figure && place.templateId == templateId && place.type == type;
        }
    };

    int32_t GetR(const SNpc& npc) { return Figure(npc.GetCurResId()).r; }
    int32_t GetH(const SNpc& npc) { return Figure(npc.GetCurResId()).h; }
    // Whether Body holds the cells of a listed actor's place (its zone's copy); Take looks them
    // up when not. Apart, so that a scan of many places calls nothing while they share one.
    bool Holds(const SZoneNpc& place) const { return m_Key.Holds(place); }
    const SBodyKey& Key() const { return m_Key; }
    const SBody& Body() const { return m_Body; }
    // Looks the body of a place up, the barrier type only when the kind or template changed.
    void Take(const SZoneNpc& place) {
        const SFigure& f = Figure(place.figure);
        const bool player = place.type == npc_type_player;
        if (!m_Key.taken || player != (m_Key.type == npc_type_player) || place.templateId != m_Key.templateId)
            m_Body.shaped = SNpc::BarrierTypeOf(SNpcType(place.type), place.templateId) == kBarrierShape;
        m_Body.r = f.r;
        m_Body.h = f.h;
        m_Key = {true, place.figure, place.templateId, place.type};
    }

private:
    static constexpr int32_t kBarrierShape = 2;

    struct SFigure {
        int32_t id = 0;
        int32_t r = 0;
        int32_t h = 0;
    };
    const SFigure& Figure(int32_t id) {
        if (!m_HasFigure || id != m_Figure.id) {
            m_HasFigure = true;
            m_Figure = {id, SNpc::FigureR(id), SNpc::FigureH(id)};
        }
        return m_Figure;
    }
    bool m_HasFigure = false;
    SFigure m_Figure;
    SBodyKey m_Key;
    SBody m_Body;
};
