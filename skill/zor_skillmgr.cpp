/*
 * Turns client skill requests into calls on the player or its body, and serves skill objects,
 * template answers and hit-key edits to other code. A request passes from ProcessClientMsg to
 * ProcessAutoCast, which unpacks it and picks the call by operation. Skills from CreateSkill live
 * in the shared pool and must end in DestorySkill, while GetDescSkill lends slots of the module's
 * own ring. The attacked list and its flags change together, and EndCalcAttacked has to close each
 * round. Both hit-key editors pack four integers and leave lookup and publishing to
 * PublishHitEdit.
 */
#include "skill/zor_skillmgr.h"

#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcset.h"
#include "config/zor_logiccfg.h"
#include "npc/zor_npcanicfgset.h"
#include "npc/zor_npcmotionset.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillcfgs.h"
#include "skill/zor_skillproto.h"
#include "skill/zor_skillseries.h"
#include "social/zor_worldchatmgr.h"

SSkillStore g_SkillStore;

namespace {

// The chat channel of skill system messages.
constexpr int32_t kSkillSysMsgType = 6;

// The request of family 17.
enum SAutoCastOp : uint8_t {
    // These values are the second byte of the request. ProcessAutoCast refuses anything above
    // auto_cast_env, so an operation added after it must move that bound too.
    auto_cast_none = 0,
    auto_cast_cast = 1,
    auto_cast_turn = 2,
    auto_cast_cancel = 3,
    auto_cast_turn_pos = 4,
    auto_cast_env = 5
};
constexpr int32_t kParamTargetId = -1;
// The player flag that puts the body under server control: requests are ignored meanwhile.
constexpr int32_t kPlayerFlagSvrCtrl = 1;

// Hurt-away is the reaction kind of hit keys that knock the victim flying.
constexpr int32_t kReactHurtaway = 2;
// Offset of the hurt-away air rate in a hit key.
constexpr uint32_t kHitKeyAirRate = 82;

// The capacity of the pool and of the attacked flags by the player count.
int32_t StoreCapacity(int32_t maxPlayers) {
    // Comes to 384 blocks per player plus a fixed 80000: 1000 players give 464000.
    return (maxPlayers + 2 * maxPlayers) * 128 + 80000;
}
size_t AttackedFlagCount() {
    return size_t(SGetMaxPlayerNum()) * 16 + 10000;
}

// Frames at 30 per second to frames at 20 per second, as the tools give them.
int32_t Frames30To20(float f) {
    // Adding 0.5 before the truncating cast rounds non-negative input to the nearest frame: 10
    // becomes 7.17 and then 7, 30 becomes exactly 20.
    return int32_t(f * 2.0f / 3.0f + 0.5f);
}

// Takes v as start frame, end frame and pause; the pause keeps only its low 16 bits, and v[3] is
// not read.
void ApplyDmgParam(SMotionSkillDmgKeyFrame& key, const int32_t* v) {
    key.SetI32(SMotionSkillDmgKeyFrame::kStartFrame, v[0]);
    key.SetI32(SMotionSkillDmgKeyFrame::kEndFrame, v[1]);
    SByteWriter(key.bytes, sizeof key.bytes).PutAt(SMotionSkillDmgKeyFrame::kAttackPause, uint16_t(v[2]));
}

void ApplyHurtaway(SMotionSkillDmgKeyFrame& key, const int32_t* v) {
    // A key of another reaction kind stays as it is, although the set is still rebuilt and
    // published.
    if (key.GetI32(SMotionSkillDmgKeyFrame::kReactKind) != kReactHurtaway) return;
    key.SetI32(SMotionSkillDmgKeyFrame::kReactValue, v[0]);
    key.SetI32(SMotionSkillDmgKeyFrame::kFlyHeight, v[1]);
    key.SetI32(SMotionSkillDmgKeyFrame::kGravity, v[2]);
    key.SetI32(kHitKeyAirRate, v[3]);
}

// Resolves the act of figure and act names on the calling core's set and queues the edit of
// one of its hit keys, then builds and publishes the edited set as a reload does; the cores
// take it at their next table switch. Nothing for an unknown act or a hit out of range.
void PublishHitEdit(const char* figure, const char* act, int hit,
                    void (*apply)(SMotionSkillDmgKeyFrame&, const int32_t*), const int32_t* values) {
    const SNpcMotionSet* set = GetNpcMotionSet();
    const SNpcFigureSet* figures = SGetNpcFigureSet();
    const SNpcAnimationNameSet* names = SGetNpcAnimationNameSet();
    if (set == nullptr || figures == nullptr || names == nullptr || figure == nullptr || act == nullptr)
        return;
    SMotionHitEdit edit;
    edit.figure = figures->GetFigureIDByName(figure);
    SNpcClientAction actId = 0;
    // Zero counts as unknown for both the figure and the act, so a name that resolves to 0 ends
    // here with nothing queued.
    if (edit.figure == 0 || !names->AniName2CDoing(act, actId) || actId == 0) return;
    edit.act = actId;
    const SMotionData* data = set->GetNpcActData(edit.figure, edit.act, 0);
    if (data == nullptr || hit < 0 || size_t(hit) >= data->hits.size()) return;
    edit.hit = hit;
    edit.apply = apply;
    // Copies the full size of edit.values, so the caller's array must be at least that large; both
    // callers pass four integers.
    memcpy(edit.values, values, sizeof(edit.values));
    // Queued before the writer starts its update, so that the rebuild below finds the edit
    // waiting.
    SQueueMotionHitEdit(edit);
    if (g_CfgMgr == nullptr) return;
    SSmtPtr<ILogicCfgWriter> writer(g_CfgMgr->AquireCfgWriter("MotionCfg"));
    if (!writer) return;
    writer->PreUpdate();
    if (writer->BeginUpdate()) writer->EndUpdate();
}

}  // namespace

// ---- the pool

bool SSkillStore::Init(int32_t maxPlayers) {
    return maxPlayers >= 1 && InitCapacity(StoreCapacity(maxPlayers));
}

bool SSkillStore::InitCapacity(int32_t capacity) {
    // The old pool goes before the new one is made, so no skill taken earlier may still be in use,
    // and a failed Create does not bring the old pool back.
    m_Pool.Clear();
    return m_Pool.Create(int32_t(sizeof(SSkill)), capacity);
}

SSkill* SSkillStore::Require() {
    void* block = m_Pool.Alloc();
    // The pool hands out raw memory, so the object is constructed in place; DestorySkill runs the
    // matching destructor by hand.
    return block != nullptr ? new (block) SSkill() : nullptr;
}

// ---- the module

SSkillMgr::~SSkillMgr() = default;

bool SSkillMgr::Init() {
    IScriptEnv* env = SGetScriptEnv();
    // The order matters: the pushed object is what SetGlobal names, and the preload script runs
    // last so that it can already use the global. A failure returns before the flags are sized.
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SSkillMgr"}) || !env->SetGlobal("SkillMgr") ||
        !ReloadScripts())
        return false;
    m_DescCursor = 0;
    m_Attacked.clear();
    m_Attacked.reserve(128);
    m_AttackedFlags.assign(AttackedFlagCount(), 0);
    return true;
}

void SSkillMgr::Unit() {
    // With no flags left, AddAttacked finds every index out of range and records nothing until
    // Init sizes them again.
    m_AttackedFlags.clear();
    m_AttackedFlags.shrink_to_fit();
    m_Attacked.clear();
}

bool SSkillMgr::ReloadScripts() {
    IScriptEnv* env = SGetScriptEnv();
    return env != nullptr && env->DoFile(kPreloadScript);
}

void SSkillMgr::ProcessClientMsg(int playerIndex, const unsigned char* data, int length) {
    if (data == nullptr || length < 1) return;
    // One handler, for family 17; the router lets no other family reach the module.
    if (data[0] == kIds.firstFamily) ProcessAutoCast(playerIndex, data, length);
}

void SSkillMgr::ProcessAutoCast(int playerIndex, const unsigned char* data, int length) {
    // The exact length covers all reads below: family 1, op 1, skill 2, parameters 12, position
    // 12, value 4 and flag 1 make 33 bytes.
    if (data == nullptr || length != kSkillAutoCastLength) return;
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid() ||
        (player->GetSyncAttr(kSyncFlags) & kPlayerFlagSvrCtrl) != 0)
        return;
    const uint8_t op = data[1];
    if (op > auto_cast_env) return;
    // Op, u16 skill, three parameters, the position, a value and a flag.
    SByteReader in(data, size_t(length));
    in.Skip(2);
    const uint16_t skill = in.U16();
    const int32_t p1 = in.I32();
    const int32_t p2 = in.I32();
    const int32_t p3 = in.I32();
    SLogicVectorBase pos;
    pos.x = in.I32();
    pos.y = in.I32();
    pos.z = in.I32();
    const int32_t value = in.I32();
    const uint8_t flag = in.U8();
    int32_t target = p2;
    // With -1 in the first parameter the second is an NPC id and is turned into an index here;
    // otherwise it is passed on unchanged. Only the cast uses the result, the turn operations take
    // p2 itself.
    if (p1 == kParamTargetId) {
        const SNpcSet* set = SGetNpcSet();
        target = set != nullptr ? set->FindNpcIdxByID(uint32_t(p2)) : -1;
    }
    SNpc* body = player->GetNpc();
    switch (op) {
        case auto_cast_cast:
            player->ForceCast(skill, p1, target, p3, pos, flag, value);
            break;
        case auto_cast_turn:
            // The raw second parameter is the pitch here, never a target looked up.
            if (body != nullptr) body->ChkUpdateCastDir(p1, p2, p3);
            break;
        case auto_cast_cancel:
            if (body != nullptr) body->GetAction().ChkCancelCurSkill();
            break;
        case auto_cast_turn_pos:
            if (body != nullptr) body->ChkUpdatePosCastDir(pos, p1, p2, p3);
            break;
        case auto_cast_env:
            // Uses only x and y of the position and goes to the player, so it needs no body.
            player->ChkUpdateEnv(pos.x, pos.y);
            break;
        default:
            break;
    }
}

SSkill* SSkillMgr::CreateSkill(unsigned int id, int status) {
    // The status range is checked before the cast to the enum, and a bad status or unknown id is
    // refused before a block is taken. Null can also mean that the pool had no free block.
    if (status < skill_status_inactive || status > skill_status_usable || !SSkillAttrQueryer(id).IsValid())
        return nullptr;
    SSkill* skill = g_SkillStore.Require();
    if (skill != nullptr) skill->Init(id, SSkillStatus(status));
    return skill;
}

// For skills from CreateSkill only: those of GetDescSkill are members of the module, not pool
// blocks. Free comes last because another thread may receive the block at once.
void SSkillMgr::DestorySkill(SSkill* skill) {
    if (skill == nullptr) return;
    skill->Unit();
    skill->~SSkill();
    g_SkillStore.Free(skill);
}

// ---- describe skills

SSkill* SSkillMgr::GetDescSkill(unsigned int id) {
    // An unknown id returns before the cursor moves, so it uses up no slot.
    if (!SSkillAttrQueryer(id).IsValid()) return nullptr;
    SSkill& s = m_DescSkills[m_DescCursor];
    m_DescCursor = (m_DescCursor + 1) % kDescSkillNum;
    // The slot may still hold the skill of an earlier call, which is released before the new id is
    // set. After slot 31 the cursor wraps to 0.
    s.Unit();
    s.Init(id, skill_status_usable);
    return &s;
}

// Each call takes a slot of the describe ring, so cost queries also shorten the life of pointers
// from GetDescSkill. The base level is set to 0 first, so the getter starts from there whatever
// Init left. An unknown id gives 0, the same as no cost.
int SSkillMgr::LearnCost(unsigned int id, int (SSkill::*getter)(int) const) {
    SSkill* s = GetDescSkill(id);
    if (s == nullptr) return 0;
    s->SetBaseLevel(0);
    return (s->*getter)(1);
}

// ---- template questions

int SSkillMgr::GetSkillInitStatus(unsigned int id) {
    const SSkillAttrQueryer row(id);
    // An unknown id is reported as active, not as an error.
    return row.IsValid() && row.GetInt(skill_attr_initusable) != 0 ? skill_status_usable
                                                                   : skill_status_active;
}

bool SSkillMgr::IsLifeSkill(unsigned int id) {
    const int style = SSkillAttrQueryer(id).GetInt(skill_attr_act_style);
    return style == 2 || style == 3;
}

bool SSkillMgr::IsProduceSkill(unsigned int id) {
    return SSkillAttrQueryer(id).GetInt(skill_attr_act_style) == 3;
}

bool SSkillMgr::IsCate(unsigned int id, int category) {
    const SSkillAttrQueryer row(id);
    if (!row.IsValid()) return false;
    for (int i = 0; i < 3; ++i)
        if (row.GetInt(skill_attr_category_0 + i) == category) return true;
    return false;
}

bool SSkillMgr::LearnCostOnlyUnbind(unsigned int id) {
    return SSkillAttrQueryer(id).GetInt(skill_attr_learntype) == 3;
}

int SSkillMgr::GetLearnOriginalMax(unsigned int id) {
    const SSkillAttrQueryer row(id);
    return row.IsValid() ? row.GetInt(skill_attr_original_lv_max) : 0;
}

bool SSkillMgr::IsSameSubSkill(unsigned int a, unsigned int b) {
    // Equal ids match before any lookup, even when the table is not loaded. Different ids need a
    // base id from 1 to kSkillIdMax, so two skills that both give base 0 do not match.
    if (a == b) return true;
    const SSkillLvInfoSet* levels = SGetSkillLvInfoSet();
    if (levels == nullptr) return false;
    const unsigned int baseA = levels->GetBaseLvId(a);
    const unsigned int baseB = levels->GetBaseLvId(b);
    if (baseA == 0 || baseA > kSkillIdMax) return false;
    return baseB >= 1 && baseB <= kSkillIdMax && baseA == baseB;
}

const char* SSkillMgr::GetTalentGroupName(unsigned int group) {
    const STalentGroupSet* set = SGetTalentGroupSet();
    // Groups count from 1 and rows from 0, so group 1 reads row 0; group 0 gives an empty string.
    return set != nullptr && group >= 1 ? set->GetStr(int(group) - 1, 1) : "";
}

bool SSkillMgr::IsSkillCanInsect(SSkill* current, SSkill* next, int count, unsigned int* raise) {
    if (current == nullptr || next == nullptr) return false;
    const SSkillAttrQueryer c(current->GetSkillId());
    if (!c.IsValid()) return false;
    const SSkillAttrQueryer n(next->GetSkillId());
    const int g = c.GetInt(skill_attr_insect_skill_group);
    if (g < 0) return false;
    // A negative group has already barred every insertion; 0 sets no group limit, and a positive
    // one must equal the group of next, unless the id of next is 0.
    if (g != 0 && next->GetSkillId() != 0 && (!n.IsValid() || g != n.GetInt(skill_attr_group))) return false;
    const int d = c.GetInt(skill_attr_direct_insect_skill);
    if (d != 0) {
        const bool countCond = c.GetInt(skill_attr_direct_insect_skill_cond) == 1;
        const int param = c.GetInt(skill_attr_direct_insect_skill_param);
        if (next->GetSkillId() == unsigned(d) && countCond) {
            // With param 3 the direct skill is refused at counts 0 to 2; from 3 on it still has to
            // pass the checks below.
            if (count < param) return false;
        } else if (next->GetSkillId() == current->GetSkillId() && countCond) {
            // Repeating the current skill is the reverse case: with param 3 it is accepted up to
            // count 3. It returns at once, so the parent group is not checked and raise is not
            // written.
            return param >= count;
        }
    }
    if (!n.IsValid()) return true;
    const int p = n.GetInt(skill_attr_parent_skill_group);
    if (p > 0 && p != c.GetInt(skill_attr_group)) return false;
    // Only ever written as 1, never cleared, so the caller must set it to 0 beforehand.
    if (current->GetContiLv() < next->GetContiLv() && raise != nullptr) *raise = 1;
    return true;
}

// ---- attacked accounting

void SSkillMgr::AddAttacked(int actorIndex, int value) {
    // The first record of an actor wins: adding actor 7 with 50 and then with 80 keeps one entry
    // of 50. Indices outside the flag array are dropped silently.
    if (actorIndex < 0 || size_t(actorIndex) >= m_AttackedFlags.size() ||
        m_AttackedFlags[size_t(actorIndex)] != 0)
        return;
    m_AttackedFlags[size_t(actorIndex)] = 1;
    m_Attacked.push_back({actorIndex, value});
}

void SSkillMgr::EndCalcAttacked() {
    // Resets only the flags named in the list, which is why the list is emptied afterwards. If a
    // round is not closed, its actors stay flagged and the next round skips them. Read GetAttacked
    // before this call.
    for (const SAttckedHelper& a : m_Attacked) m_AttackedFlags[size_t(a.index)] = 0;
    m_Attacked.clear();
}

// ---- hit-key edits

void SSkillMgr::ModifySkillDmgParam(const char* figure, const char* act, int hit, int value, float endFrame,
                                    float startFrame) {
    // The parameters give the end frame before the start frame, while ApplyDmgParam expects the
    // start first.
    const int32_t values[4] = {Frames30To20(startFrame), Frames30To20(endFrame), value, 0};
    PublishHitEdit(figure, act, hit, ApplyDmgParam, values);
}

void SSkillMgr::ModifyActHurtawayParam(const char* figure, const char* act, int hit, int dist, int height,
                                       int gravity, int airRate) {
    // Integer division drops the remainder: a dist of 110 becomes 5, and a gravity between 0 and
    // 399 becomes 0.
    const int32_t values[4] = {dist / 20, height / 20, gravity / 400, airRate};
    PublishHitEdit(figure, act, hit, ApplyHurtaway, values);
}

// ---- messages

void SWorldSendSkillMsg(int32_t playerIndex, SSkillStringResIdx message) {
    const SStringRes* res = SGetStringRes();
    // Without the string table the message still goes out, with string id 0 beside the message
    // index.
    const uint32_t stringId = res != nullptr ? res->SkillResStringID(message) : 0;
    if (SWorldChatMgr* chat = SGetWorldChatMgr())
        chat->SysMsgIdTo(playerIndex, stringId, message, kSkillSysMsgType, 0);
}
