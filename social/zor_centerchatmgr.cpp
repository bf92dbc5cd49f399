#include "social/zor_centerchatmgr.h"

#include "login/zor_cplayer.h"
#include "social/zor_cteam.h"

SCenterChatMgr::~SCenterChatMgr() = default;

void SCenterChatMgr::SysMsgToTeam(SCTeam* team, const char* text, uint32_t code, uint32_t type) {
    if (team == nullptr) return;
    team->ForEach([&](SCPlayer& member) { member.GetChater().SysMsg(text, code, type, 0, 0); });
}
