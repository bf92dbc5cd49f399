// The stored commands of SCPlayerOfflineMsg and the waiting private messages of the center
// friend facet.
#include "social/zor_cplayerofflinemsg.h"

#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "social/zor_centerchatmgr.h"
#include "social/zor_cplayerfriends.h"

using namespace frdproto;

// Passes the caller's context on unchanged, unlike LoadPrivateMsg, which packs its own.
bool SCPlayerOfflineMsg::Load(uint8_t* ctx, uint32_t length) {
    return m_Owner != nullptr &&
           SDBGetGMCmd(m_Owner->GetRoleName(), ctx, length, m_Owner->GetAccount().dbSelector) != 0;
}

void SCPlayerOfflineMsg::OnLoad(IProcResult* result) {
    // A return code of 0 ends here just like an execution error, so no command runs unless the
    // procedure reports success.
    if (result == nullptr || result->GetRetCode() == 0 || result->GetExeCode() != 0) return;
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        const char* command = nullptr;
        // A row without text is skipped and the rows after it still run. What DoString returns is
        // not looked at.
        if (result->GetData(row, 0, command) != 0 && command != nullptr) env->DoString(command);
    }
}

bool SCPlayerFriends::LoadPrivateMsg() {
    if (m_Owner == nullptr) return false;
    // Set before the call, so that ActiveSyncOflMsg stays idle until OnLoadPrivateMsg has filled
    // the list.
    m_OflState = kOflQuerying;
    uint8_t ctx[kDbHead];
    SByteWriter(ctx, sizeof ctx).U8(kDbId).U8(kDbOflQuery).U32(m_Owner->GetID());
    return SDBQueryOfflineOp(m_Owner->GetRoleName(), kOflPrivateChat, kOflQueryRows, kOflQueryFrom,
                             kOflQueryTake, ctx, sizeof ctx, m_Owner->GetAccount().dbSelector) != 0;
}

void SCPlayerFriends::OnLoadPrivateMsg(IProcResult* result) {
    // Delivery asks for more each time the list runs dry, and this is where the cycle stops: a
    // failed or empty result moves the state to done.
    if (result == nullptr || result->GetExeCode() != 0 || result->GetRowCount() == 0) {
        m_OflState = kOflDone;
        return;
    }
    m_OflMsgs.clear();
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        const unsigned char* record = nullptr;
        const uint32_t length = result->GetData(row, 3, const_cast<unsigned char*&>(record));
        // A shorter record may lack the fixed fields read below, so it is passed over.
        if (record == nullptr || length < kOflRecordLen) continue;
        SPrivateMsgBuff msg;
        SByteReader in(record, length);
        in.Seek(kOflSenderAt).Text(msg.sender, sizeof msg.sender);
        in.Seek(kOflTextAt).Text(msg.text, sizeof msg.text);
        // A message without sender or text can never be shown.
        if (msg.sender[0] == '\0' || msg.text[0] == '\0') continue;
        result->GetData(row, 4, msg.sendTime);
        m_OflMsgs.push_back(msg);
    }
    m_OflState = kOflWaiting;
}

void SCPlayerFriends::ActiveSyncOflMsg() {
    if (m_OflState != kOflWaiting || m_Owner == nullptr) return;
    SCenterChatMgr* chat = SGetCenterChatMgr();
    // One call sends at most kOflBatch messages. A refusal ends the call with the message still in
    // front, so the next call tries it again and the order is kept.
    for (size_t i = 0; i < kOflBatch && !m_OflMsgs.empty(); ++i) {
        const SPrivateMsgBuff& msg = m_OflMsgs.front();
        // A message leaves the list only once the receiver's world has it.
        if (chat == nullptr || !chat->PrivateOflMsgTo(msg.sender, m_Owner, msg.text, msg.sendTime)) return;
        m_OflMsgs.pop_front();
    }
    // Also reached when the rows of a result were all skipped and the list was empty from the
    // start.
    if (m_OflMsgs.empty()) LoadPrivateMsg();
}
