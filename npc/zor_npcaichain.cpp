// SNpcAI's action chains (up to 12 script acts run one after another through "ExeDefFunc"),
// its action selection (up to 20 weighted choices whose weights adapt after each draw) and its
// two statistics triggers (threat total and anger, "OnStscNoti" when an increase is reached).
#include <algorithm>

#include "npc/zor_npcai.h"
#include "npc/zor_npcaicall.h"
#include "runtime/zor_time.h"
#include "server/zor_logicrand.h"

namespace {

// PushOneAct silently ignores a thirteenth act.
constexpr size_t kChainActs = 12;
constexpr int kActSelEntries = 20;
constexpr int kStscNum = int(SNpcAI::ai_stsc_num);

// An act's text as the script gets it: nil when not given.
const char* TextOrNil(const std::string& s) {
    // PushOneAct stores a null text as an empty string, and this turns it back into null. The
    // pointer borrows from s, so it holds only while s is unchanged.
    return s.empty() ? nullptr : s.c_str();
}

}  // namespace

// ---- building a chain

void SNpcAI::BegCrtActChain(unsigned chainId, unsigned forced, unsigned interruptible) {
    // Opens a new chain that PushOneAct fills and StartActChain runs. Id 0 is refused because
    // GetCurActChainId uses it for "none running".
    if (chainId == 0) return;
    // Only a running chain can refuse its replacement; one that is built but not started is always
    // dropped.
    if (forced == 0 && m_ChainRunning != 0 && (m_ChainFlags & kChainInterruptible) == 0) return;
    // This has to come before the flags are set, since StopActChain zeroes them.
    StopActChain();
    if (forced != 0) m_ChainFlags |= kChainForced;
    m_ChainId = chainId;
    if (interruptible != 0) m_ChainFlags |= kChainInterruptible;
}

// Appends an act while the chain is not running. Wait kind 0 means that ActiveActChain polls
// checkId to learn when the act is over; kind 1 means that the chain waits for an atom operation.
// Other kinds and function id 0 are ignored.
void SNpcAI::PushOneAct(int functionId, int waitKind, int checkId, const char* arg1, const char* arg2,
                        const char* arg3) {
    if (m_ChainRunning != 0 || m_Chain.size() >= kChainActs) return;
    if (functionId == 0 || (waitKind != 0 && waitKind != 1)) return;
    m_Chain.push_back({functionId, arg1 != nullptr ? arg1 : "", arg2 != nullptr ? arg2 : "",
                       arg3 != nullptr ? arg3 : "", waitKind, checkId});
    // The signed copy of the size lets ExeNextAct and the range tests compare it with m_ChainIdx,
    // which starts at -1.
    m_ChainCount = int32_t(m_Chain.size());
}

// Builds a chain of up to four acts without texts in one call, but does not start it. PushOneAct
// skips the acts with function id 0 and the rest close up: ids 5, 0, 7, 0 give a chain of two
// acts, 5 and 7.
void SNpcAI::CreateActChain(unsigned chainId, unsigned forced, unsigned interruptible, int f1, int w1, int c1,
                            int f2, int w2, int c2, int f3, int w3, int c3, int f4, int w4, int c4) {
    if (chainId == 0) return;
    if (forced == 0 && m_ChainRunning != 0 && (m_ChainFlags & kChainInterruptible) == 0) return;
    StopActChain();
    m_ChainId = chainId;
    const int acts[4][3] = {{f1, w1, c1}, {f2, w2, c2}, {f3, w3, c3}, {f4, w4, c4}};
    for (const auto& act : acts) PushOneAct(act[0], act[1], act[2], nullptr, nullptr, nullptr);
    if (forced != 0) m_ChainFlags |= kChainForced;
    if (interruptible != 0) m_ChainFlags |= kChainInterruptible;
}

// Drops the chain without telling the script; OnActChainEnd comes only from ProcActChainResult.
// m_ChainId keeps its old value, which is why GetCurActChainId looks at m_ChainRunning first.
void SNpcAI::StopActChain() {
    m_Chain.clear();
    m_ChainFlags = 0;
    m_ChainRunning = 0;
    m_ChainCount = 0;
    m_ChainIdx = -1;
}

unsigned SNpcAI::GetCurActChainId() const {
    return m_ChainRunning != 0 ? m_ChainId : 0;
}

// Replaces all the flags instead of adding to them. Since building a chain clears them, a wish for
// atom notices has to be set after BegCrtActChain or CreateActChain.
void SNpcAI::SetActChainFlag(unsigned notifyAtomEnds, unsigned forced, unsigned interruptible) {
    m_ChainFlags = (notifyAtomEnds != 0 ? kChainNotifyAtom : 0) | (forced != 0 ? kChainForced : 0) |
                   (interruptible != 0 ? kChainInterruptible : 0);
}

// ---- running a chain

int SNpcAI::CallAIFunction(int id, const char* arg1, const char* arg2, const char* arg3) {
    // One script function serves both the acts and their checks, told apart by id alone. The
    // answer is 1 only if Run succeeds; a null text reaches the script as nil.
    return SNpcAICall("ExeDefFunc", m_Type, m_NpcIndex).Val(id).Val(arg1).Val(arg2).Val(arg3).Run() ? 1 : 0;
}

void SNpcAI::StartActChain() {
    // An empty chain ends at once with result 0, so the script still gets its end notice.
    if (m_Chain.empty()) {
        ProcActChainResult(0);
        return;
    }
    m_ChainRunning = 1;
    // ExeNextAct increments first, so -1 makes it begin with act 0.
    m_ChainIdx = -1;
    ExeNextAct();
}

// Moves on to the next act and runs it. With three acts the index goes 0, 1, 2, and the step to 3
// ends the chain with result 1. An act whose call fails ends it with result 0, and the acts behind
// it do not run.
void SNpcAI::ExeNextAct() {
    ++m_ChainIdx;
    if (m_ChainIdx >= m_ChainCount) {
        ProcActChainResult(1);
        return;
    }
    const SNpcAIAction& act = m_Chain[size_t(m_ChainIdx)];
    if (CallAIFunction(act.func, TextOrNil(act.a), TextOrNil(act.b), TextOrNil(act.c)) == 0)
        ProcActChainResult(0);
}

// Polls the current act and advances by at most one act per call. Acts of wait kind 1 are left
// alone here, as their end is not found by polling.
void SNpcAI::ActiveActChain() {
    if (m_ChainRunning == 0 || m_ChainIdx < 0 || m_ChainIdx >= m_ChainCount) return;
    const SNpcAIAction& act = m_Chain[size_t(m_ChainIdx)];
    if (act.waitKind != 0) return;
    if (CallAIFunction(act.checkId, nullptr, nullptr, nullptr) != 0) ExeNextAct();
}

void SNpcAI::ProcActChainResult(int result) {
    const unsigned chainId = m_ChainId;
    // The chain is cleared before the script hears of its end, so OnActChainEnd can build and
    // start a new one. In the reverse order this line would wipe that new chain.
    StopActChain();
    if (m_Type != 0) SNpcAICall("OnActChainEnd", m_Type, m_NpcIndex).Val(int(chainId)).Val(result).Run();
}

bool SNpcAI::IsChainWaitingAtom() const {
    return m_ChainRunning != 0 && m_ChainIdx >= 0 && m_ChainIdx < m_ChainCount &&
           m_Chain[size_t(m_ChainIdx)].waitKind == 1;
}

// ---- action selection

void SNpcAI::BegCrtActSelSys() {
    std::fill(std::begin(m_ActSel), std::end(m_ActSel), SActSel{});
    m_ActSelCount = 0;
    m_ActSelTotal = 0;
}

// The index counts from 1. An index beyond the count raises the count by just one, so the entries
// have to be filled in the order 1, 2, 3 and so on.
void SNpcAI::SetActSel(int index, int weight, int factor) {
    if (index < 1 || index > kActSelEntries) return;
    if (index > m_ActSelCount) ++m_ActSelCount;
    m_ActSel[index - 1] = {weight, factor};
}

// Fixes the total that DoActSel draws from. Weights set later need another call of this, or the
// total no longer matches them.
void SNpcAI::EndCrtActSelSys() {
    m_ActSelTotal = 0;
    for (int i = 0; i < m_ActSelCount; ++i) m_ActSelTotal += m_ActSel[i].weight;
}

int SNpcAI::GetActSelProb(int index) const {
    return index >= 1 && index <= kActSelEntries ? m_ActSel[index - 1].weight : 0;
}

// Draws an entry in proportion to the weights and returns its index from 1, or 0 when there is
// nothing to draw. Then the drawn weight is scaled by its factor in percent and the others share
// the rest. With weights 50, 30, 20 and factor 50, drawing the first leaves 25, (100 - 25) * 30 /
// 50 = 45, and 30 for the last.
int SNpcAI::DoActSel() {
    if (m_ActSelCount < 1 || m_ActSelTotal < 1) return 0;
    if (m_ActSelCount == 1) return 1;
    const int32_t r = SLogicRand(m_ActSelTotal);
    int chosen = 0;
    int32_t sum = 0;
    for (int i = 0; i < m_ActSelCount; ++i) {
        sum += m_ActSel[i].weight;
        if (sum >= r) {
            chosen = i;
            break;
        }
    }
    const int32_t total = m_ActSelTotal;
    const int32_t w = m_ActSel[chosen].weight;
    // If the drawn entry holds the whole total, the others have no weight to share by and the
    // division below would be by zero, so the weights stay as they are.
    if (total - w >= 1) {
        const int32_t chosenWeight = w * m_ActSel[chosen].factor / 100;
        m_ActSel[chosen].weight = chosenWeight;
        const int last = m_ActSelCount - 1;
        int32_t others = chosenWeight;
        for (int i = 0; i < last; ++i) {
            if (i == chosen) continue;
            // The product is formed in 64 bits because two large weights could overflow 32.
            m_ActSel[i].weight = int32_t(int64_t(total - chosenWeight) * m_ActSel[i].weight / (total - w));
            others += m_ActSel[i].weight;
        }
        // The last entry takes the remainder instead of a rounded share, which keeps the sum equal
        // to m_ActSelTotal.
        if (chosen != last) m_ActSel[last].weight = total - others;
    }
    return chosen + 1;
}

// ---- statistics triggers

void SNpcAI::SetStscInfo(int index, unsigned intervalMs, int threshold) {
    if (index < 0 || index >= kStscNum || intervalMs == 0) return;
    SStscTrig& t = m_Stsc[index];
    // Restarts the measurement but keeps the switch, so reconfiguring does not turn a trigger on
    // or off.
    t = SStscTrig{t.on};
    t.interval = intervalMs;
    t.threshold = uint32_t(threshold);
    t.lastTime = SGetMilliSecondes();
}

void SNpcAI::SetStscSwitch(int index, unsigned on) {
    if (index >= 0 && index < kStscNum) m_Stsc[index].on = on;
}

int SNpcAI::GetStscIncVal(int index) const {
    return index >= 0 && index < kStscNum ? m_Stsc[index].increase : 0;
}

// Takes the samples that are due, then notifies. The separate second pass means that both values
// are up to date before any script code runs. The increase stands until the next sample, so a
// reached threshold is reported on each call until then.
void SNpcAI::ActiveStsc() {
    const uint32_t now = SGetMilliSecondes();
    for (int i = 0; i < kStscNum; ++i) {
        SStscTrig& t = m_Stsc[i];
        if (t.on == 0 || now - t.lastTime < t.interval) continue;
        const uint32_t value = i == ai_stsc_threat ? GetThreatInUse().GetThreatTotal(0) : uint32_t(m_Anger);
        // The signed result lets a falling value show as negative: from 100 to 60 gives -40.
        t.increase = int32_t(value - t.lastValue);
        t.lastValue = value;
        t.lastTime = now;
    }
    for (int i = 0; i < kStscNum; ++i) {
        const SStscTrig& t = m_Stsc[i];
        // Threshold 0 means no notice. Comparing in 64 bits keeps the signs right: an increase of
        // -40 read as unsigned would exceed almost any threshold.
        if (t.on != 0 && t.threshold != 0 && int64_t(t.threshold) <= t.increase)
            OnStscInfoNoti(SAIStscType(i));
    }
}

void SNpcAI::OnStscInfoNoti(SAIStscType type) {
    if (m_Type != 0 && type < ai_stsc_num)
        SNpcAICall("OnStscNoti", m_Type, m_NpcIndex).Val(int(type)).Val(m_Stsc[type].increase).Run();
}
