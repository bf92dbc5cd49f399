// SNavVisitObstaclesAt: the shapes an obstacle table lists at a point, entry by entry of
// the three slots holding it. An entry counts when its head shape's mask meets the
// mover's mask; the last entry, which mixes masks, always counts. visit returns true to
// skip the rest of that entry's chain. On the table's core thread only.
#pragma once

#include "nav/zor_navquery.h"
#include "nav/zor_obstacletable.h"

template <class Visit>
void SNavVisitObstaclesAt(const SDObstacleTable& table, const SLogicVectorBase& pos, uint32_t moverMask,
                          Visit&& visit) {
    SDNodeSlot* slots[3] = {};
    table.GetCollision(pos, slots);
    for (SDNodeSlot* slot : slots) {
        if (!slot) continue;
        for (int e = 0; e < kObstacleEntries; ++e) {
            const SDNode* head =
                slot->entry[e] == kObstacleNoNode ? nullptr : table.GetPoolNode(slot->entry[e]);
            if (!head || !head->shape || (e != kObstacleEntries - 1 && !(head->shape->mask & moverMask)))
                continue;
            for (const SDNode* n = head; n; n = n->next) {
                if (n->shape && visit(*n->shape)) break;
            }
        }
    }
}
