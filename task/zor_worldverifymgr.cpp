/*
 * Checks each center message, copies its picture into an allocator block and queues the pointer.
 * The queue holds bare pointers into the allocator, so the two must be emptied together, and Init
 * has to create the allocator before messages arrive.
 */
#include "task/zor_worldverifymgr.h"

#include <new>

#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"

using namespace quizproto;

SWorldVerifyMgr::~SWorldVerifyMgr() = default;

bool SWorldVerifyMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldVerifyMgr"}) ||
        !env->SetGlobal("VerifyMgr"))
        return false;
    m_Alloc.Create(int32_t(sizeof(SVerifyBmpInfo)), kBlockLimit);
    return true;
}

void SWorldVerifyMgr::Unit() {
    m_Bmps.clear();
    m_Alloc.Clear();
}

void SWorldVerifyMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    if (data != nullptr && length >= 2 && data[1] == kSubBmp) ProcessC2WSyncBmpInfo(data, uint32_t(length));
}

void SWorldVerifyMgr::ProcessC2WSyncBmpInfo(const uint8_t* data, uint32_t length) {
    SVerifyBmpInfo bmp;
    if (!SReadVerifyBmp(data, length, bmp)) return;
    void* block = m_Alloc.Alloc();
    if (block == nullptr) return;
    SVerifyBmpInfo* stored = new (block) SVerifyBmpInfo(bmp);
    // The new block is taken before the oldest is given back, so 101 blocks can be in use for a
    // moment; kBlockLimit must stay above kMaxBmps.
    if (m_Bmps.size() >= kMaxBmps) {
        m_Alloc.Free(m_Bmps.front());
        m_Bmps.pop_front();
    }
    m_Bmps.push_back(stored);
}

const SVerifyBmpInfo* SWorldVerifyMgr::GetVerifyBmpInfo(uint32_t i) const {
    // With a full queue, each new picture frees the oldest and moves the others down one index, so
    // neither index nor pointer should be kept.
    return i < m_Bmps.size() ? m_Bmps[i] : nullptr;
}
