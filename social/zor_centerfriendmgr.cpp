#include "social/zor_centerfriendmgr.h"

#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_stringres.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_chatproto.h"

namespace {

// The result kind of a stored private message: [3][3][u32 sender][receiver 17][text 256].
constexpr uint8_t kDbOflStored = 3;
constexpr size_t kOflStoredCtx = 6 + chatproto::kNameField + chatproto::kOflCtxText;
constexpr int32_t kFriendType = 2;
// The store's answers 2, 3 and 4 as friend codes; any other failure is code 1.
constexpr int32_t kStoreRefusals[] = {21, 22, 23};
constexpr int32_t kFriendFailed = 1;

}  // namespace

SCenterFriendMgr::~SCenterFriendMgr() = default;

void SCenterFriendMgr::ProcessDbRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    if (ctx == nullptr || length != kOflStoredCtx || ctx[1] != kDbOflStored) return;
    SByteReader in(ctx, length);
    in.Skip(2);
    const uint32_t senderId = in.U32();
    char receiver[chatproto::kNameField];
    char text[chatproto::kOflCtxText];
    in.Text(receiver, sizeof receiver).Text(text, sizeof text);
    SCenterPlayerMgr* players = SGetCenterPlayerMgr();
    SCPlayer* sender = players != nullptr ? players->FindPlayer(senderId) : nullptr;
    if (sender == nullptr) return;
    const int32_t code = result->GetExeCode() == 0 ? result->GetRetCode() : 0;
    if (code == 1) {
        if (SCenterChatMgr* chat = SGetCenterChatMgr()) chat->ToSenderP2PMsg(sender, receiver, text, 0);
        return;
    }
    SCenterSendFriendMsg(sender, code >= 2 && code <= 4 ? kStoreRefusals[code - 2] : kFriendFailed);
}

void SCenterSendFriendMsg(SCPlayer* player, int32_t code) {
    const SStringRes* res = SGetStringRes();
    if (player != nullptr && res != nullptr)
        player->GetChater().SysMsgID(res->FriendResStringID(code), code, kFriendType, 0, 0);
}
