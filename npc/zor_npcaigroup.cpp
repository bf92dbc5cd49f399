#include "npc/zor_npcai.h"

int SNpcAI::FormationGrp(const char*, int, int, int, int, int) {
    return 0;
}
void SNpcAI::SendEventToSpawnGrp(const char*, int, int, int, int, int) {}
void SNpcAI::KillGrpNpc(const char*) {}
void SNpcAI::SetGrpNpcOwner(const char*, SNpc*) {}
void SNpcAI::AddStatusToMapPlayers(unsigned, int, int, int, int) {}
void SNpcAI::AddStatusToMapPlayersByCamp(int, unsigned, int, int, int, int) {}
