#include "skill/zor_skillmgr.h"

#include "server/zor_stringres.h"
#include "social/zor_worldchatmgr.h"

namespace {

// The chat channel of skill system messages.
constexpr int32_t kSkillSysMsgType = 6;

}  // namespace

// The one out-of-line member keeps the class's virtual table in this file.
SSkillMgr::~SSkillMgr() = default;

void SWorldSendSkillMsg(int32_t playerIndex, SSkillStringResIdx message) {
    const SStringRes* res = SGetStringRes();
    const uint32_t stringId = res != nullptr ? res->SkillResStringID(message) : 0;
    if (SWorldChatMgr* chat = SGetWorldChatMgr())
        chat->SysMsgIdTo(playerIndex, stringId, message, kSkillSysMsgType, 0);
}
