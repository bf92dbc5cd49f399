// SSkillMgr: the world's skill module (client family 17). It keeps every default of its interface: ready at
// once, nothing handled. SWorldSendSkillMsg shows a player an entry of the skill string table. World core
// thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"

// Entries of the skill string table the player rules show (skill_string_*).
enum SSkillStringResIdx : int32_t { skill_string_faraway = 10 };

class SSkillMgr : public IWorldLogicModule {
public:
    ~SSkillMgr() override;
};

// The calling world core's module; null off the world threads.
SSkillMgr* SGetSkillMgr();

// The skill message as a system message to the player of this world.
void SWorldSendSkillMsg(int32_t playerIndex, SSkillStringResIdx message);
