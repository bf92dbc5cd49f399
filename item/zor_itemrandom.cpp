// The rolled parts of an item: base percentage and values, random batches, the random
// skill and element, the pending rerolls and batch inheritance.
#include <algorithm>

#include "item/zor_item.h"
#include "item/zor_itemcfg.h"
#include "item/zor_itemmgr.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centershrdata.h"
#include "server/zor_logicrand.h"
#include "server/zor_servercore.h"

namespace {

// Batch and skill chances count out of 1000; only the draw in SelRandomBatchId is out of 10000.
constexpr int kFullChance = 1000;
constexpr int kColourBonusTask = 103;  // shared task value of colour c: 103 + c
constexpr int kResetBonusTask = 41;    // added to the reset key number for colours 2..5
constexpr int kItemLogLvBatchCnt0 = 0;
// Bits of m_ResetFlags, telling which pending reroll waits to be accepted or dropped.
constexpr uint32_t kResetBitBase = 1u << item_reset_baseattr;
constexpr uint32_t kResetBitBatch = 1u << item_reset_batch;
constexpr uint32_t kResetBitOneBatch = 1u << item_reset_onebatch;
constexpr uint32_t kResetBitInherit = 1u << item_inherit_batch;

// roll(b): b + 1 .. 100 drawn evenly, b itself at 100 and above.
int32_t RollP(int32_t b) {
    // A base of 60 draws 0..39 and gives 61..100, so a roll beats its base unless the base is
    // already 100 or more.
    if (b >= 100) return 100;
    const int32_t p = b + SLogicRand(100 - b) + 1;
    return p > 100 ? 100 : p;
}

// The pending percentage of a one-batch reset: b1 capped at 100 when nothing is left to
// roll, else roll(b1).
int32_t OneBatchP(int32_t b1) {
    return 100 - b1 < 1 ? std::min(b1, 100) : RollP(b1);
}

}  // namespace

int32_t SItem::BaseP0() const {
    return SItemCfgInt(kItemCommonVar, kItemRandomBasePDef);
}

// The base used for rerolls and inherited batches: BaseP0 plus a server-wide bonus per colour.
// Colour 3 reads shared value 106.
int32_t SItem::BaseP1() const {
    return BaseP0() + SGetGlobalTaskShrData(uint32_t(m_Colour + kColourBonusTask));
}

// Rolls the parts in sequence. A nonzero fixed takes the base percentage without a roll, and
// leaves the element untouched.
void SItem::RandomGen(uint32_t fixed) {
    if (!RollsRandom()) return;
    RandomBaseAttr(fixed, 0);
    RandomBatchData(fixed, 0);
    const STabRowQueryer q = TemplateRow();
    const int32_t r = SLogicRand(kFullChance);
    for (int k = 0; k < 3; ++k) {
        // The last column above the draw wins, since the loop does not stop. With 1000, 500 and
        // 200, a draw of 300 selects 1 and a draw of 100 selects 2. When no column exceeds the
        // draw, m_SkillIdx keeps its value.
        if (Cell(q, kItemRandomSkill0 + 2 * k + 1) > r) m_SkillIdx = k;
    }
    if (fixed != 0) return;
    // -1 in the template asks for a random element 0..4; any other value is taken as it is.
    const int32_t elem = Cell(q, kItemAttrActiveElem);
    m_ActiveElem = elem == -1 ? SLogicRand(5) : elem;
}

// A colour outside 0..5 is not an error: ChkCfgColor is called instead. The colour has to stand
// before RandomGen, because the quality factor and batch chances are looked up by it.
void SItem::SysRandGen(int colour) {
    if (colour >= 0 && colour < kItemColours) {
        m_Colour = colour;
    } else {
        ChkCfgColor();
    }
    RandomGen(0);
}

void SItem::DropRandGen() {
    ChkCfgColor();
    RandomGen(0);
}

void SItem::RandomBaseAttr(uint32_t fixed, uint32_t sync) {
    if (!RollsRandom()) return;
    const int32_t b0 = BaseP0();
    // A configured base outside 1..100 leaves the percentage and the values as they were.
    if (b0 < 1 || b0 > 100) return;
    const int32_t p = fixed != 0 ? b0 : RollP(b0);
    ChgBaseRandP(p);
    if (sync != 0) SyncScriptMsg("RplBaseAttr", p);
}

// Derives the values from percentage p, and the maxima as the same formula at p = 100. With q 120,
// t 50 and p 80 the value is 480000 / 10000 = 48 and the maximum 6000 / 100 = 60. The 64-bit
// factors keep the product from overflowing before the division.
void SItem::ChgBaseRandP(int32_t p) {
    m_BaseRandP = p;
    const int64_t q = SItemCfgInt(kItemCommonVar, kItemRandomQualityGenParam0 + m_Colour);
    const STabRowQueryer row = TemplateRow();
    for (int i = 0; i < kItemBaseRandomAttrs; ++i) {
        const int64_t t = Cell(row, kItemRandomAttr0 + 2 * i + 1);
        m_BaseVals[i] = int32_t(q * t * p / 10000);
        m_BaseMax[i] = int32_t(q * t / 100);
    }
}

void SItem::RandomBatchData(uint32_t fixed, uint32_t sync) {
    if (!RollsRandom()) return;
    for (SRandomBatchData& b : m_Batches) b = SRandomBatchData();
    const int32_t b0 = BaseP0();
    int32_t last = b0;
    const SItemCfg* cfg = SGetItemCfg();
    const STabRowQueryer q = TemplateRow();
    for (int b = 0; b < kItemBatches; ++b) {
        int32_t chance = Cell(q, kItemAttrBatchRand0 + 2 * b + 1);
        // A template chance of 0 defers to the configured chance of this colour and batch: colour
        // 3, batch 2 reads key 32. A 0 there closes the batch, and the -1 used without a
        // configuration loses against any draw.
        if (chance == 0) chance = cfg != nullptr ? cfg->GetInt(kItemRandBatch, 10 * m_Colour + b) : -1;
        if (chance == 0) continue;
        const uint32_t fixedId = uint32_t(Cell(q, kItemAttrBatchRand0 + 2 * b));
        if (fixed != 0) {
            if (chance == kFullChance) m_Batches[b].p = last;
            continue;
        }
        if (chance < SLogicRand(kFullChance)) continue;
        // The template may name the batch id itself; otherwise one is drawn. A draw that finds
        // nothing leaves the batch empty although its chance came up.
        const uint32_t id = fixedId != 0 ? fixedId : SelRandomBatchId();
        if (id == 0) continue;
        m_Batches[b].id = id;
        m_Batches[b].p = last = RollP(b0);
    }
    // Needed after each change of m_Batches, since m_BatchVals and m_BatchCount are derived from
    // it.
    RefreshBatchAttrs();
    if (sync != 0) SyncReplaceBatchData(m_Owner, 1);
}

// Fills the empty batches of first..last and leaves filled ones alone. Unlike ResetBatchData it
// rolls no chance: the configured value only opens (nonzero) or closes (0) a batch. An invalid
// range changes nothing.
void SItem::DoRandomBatchData(int first, int last) {
    if (first < 0 || last >= kItemBatches) return;
    bool tried = false;
    for (int b = first; b <= last; ++b) {
        if (m_Batches[b].id != 0) continue;
        if (SItemCfgInt(kItemResetRandBatch, kItemResetColorBatch0 + 10 * m_Colour + b) == 0) continue;
        tried = true;
        const uint32_t fixedId = uint32_t(Col(kItemAttrBatchRand0 + 2 * b));
        const uint32_t id = fixedId != 0 ? fixedId : SelRandomBatchId();
        if (id == 0) continue;
        m_Batches[b].id = id;
        m_Batches[b].p = RollP(BaseP1());
    }
    RefreshBatchAttrs();
    // Sent as soon as one open, empty batch was found, even if no id could be drawn for it.
    if (tried) SyncReplaceBatchData(m_Owner, 1);
}

// Maps a draw over the filled batches to a batch index, counting from 0. With batches 0, 3 and 7
// filled, k = 1 gives 3. The count goes down at filled batches only; -1 when there are too few.
int SItem::NthBatchWithId(int k) const {
    for (int b = 0; b < kItemBatches; ++b) {
        if (m_Batches[b].id != 0 && k-- == 0) return b;
    }
    return -1;
}

void SItem::RandomOneBatchData() {
    // m_BatchCount must match the ids in m_Batches, as RefreshBatchAttrs leaves it, or the choice
    // is no longer even.
    const int b = NthBatchWithId(SLogicRand(m_BatchCount));
    if (b >= 0) {
        // The batch is replaced even when no id is found: it then becomes empty with percentage 0.
        const uint32_t id = SelRandomBatchId();
        m_Batches[b].id = id;
        m_Batches[b].p = id != 0 ? RollP(BaseP0()) : 0;
    }
    RefreshBatchAttrs();
    SyncReplaceBatchData(m_Owner, 2);
}

void SItem::ClearRandomBatchData(int batch) {
    if (!InBatch(batch) || m_Batches[batch].id == 0) return;
    m_Batches[batch] = SRandomBatchData();
    RefreshBatchAttrs();
    SyncReplaceBatchData(m_Owner, 1);
}

// Draws once in 0..9999 and takes the first row whose range holds the draw and whose level
// requirement the template meets. The upper bound is exclusive, so ranges 0..500 and 500..900 do
// not share 500. A row refused for its level does not end the search. Ids are row + 1, which keeps
// 0 free for "no batch".
uint32_t SItem::SelRandomBatchId() const {
    const SItemRandomBatchSet* table = SGetItemRandomBatch(m_TemplateId);
    if (table == nullptr) return 0;
    const int32_t r = SLogicRand(10000);
    const int32_t lvReq = Col(kItemAttrLvReq);
    for (int row = 0; row < table->GetRowNum(); ++row) {
        if (table->GetInt(row, kBatchProbMin) > r || r >= table->GetInt(row, kBatchProbMax)) continue;
        const int32_t need = table->GetInt(row, kBatchItemLvReq);
        if (need == -1 || need <= lvReq) return uint32_t(row + 1);
    }
    return 0;
}

// Rebuilds m_BatchVals and m_BatchCount from the ids and percentages. An enabled item is switched
// off while the old values still stand and on again once the new ones are complete, so the two
// calls each see one consistent set.
void SItem::RefreshBatchAttrs() {
    const bool wasOn = m_Enabled != 0;
    if (wasOn) Enable(0);
    m_BatchCount = 0;
    const SItemRandomBatchSet* table = SGetItemRandomBatch(m_TemplateId);
    for (int b = 0; b < kItemBatches; ++b) {
        for (int k = 0; k < kItemBatchEntries; ++k) m_BatchVals[b][k] = 0;
        if (m_Batches[b].id == 0) continue;
        ++m_BatchCount;
        // The stored value is the batch's percentage of the full value: full 250 at 60 gives 150.
        // The product is formed in 64 bits.
        for (int k = 0; k < kItemBatchEntries; ++k)
            m_BatchVals[b][k] =
                int32_t(int64_t(BatchFullVal(table, m_Batches[b].id, k)) * m_Batches[b].p / 100);
    }
    if (wasOn) Enable(1);
    // The configured count for this colour marks the item as operated once that many batches are
    // filled; below 1 it switches the marking off. The flag is not taken back here when batches
    // are lost.
    const int32_t logAt = SItemCfgInt(kItemLogLevel, kItemLogLvBatchCnt0 + m_Colour);
    if (logAt >= 1 && logAt <= m_BatchCount) ChgSpecialFlag(item_sflag_operated, 1);
}

int32_t SItem::GetBatchAttrFullVal(uint32_t id, int entry) const {
    return BatchFullVal(SGetItemRandomBatch(m_TemplateId), id, entry);
}

// Takes the table as an argument so that RefreshBatchAttrs looks it up once for all entries.
// Returns 0 for id 0, no table or an entry out of range.
int32_t SItem::BatchFullVal(const SItemRandomBatchSet* table, uint32_t id, int entry) const {
    if (id == 0 || table == nullptr || entry < 0 || entry >= kItemBatchEntries) return 0;
    const int row = int(id) - 1;
    switch (table->GetInt(row, kBatchValChoiceType)) {
        case 0:
            return table->GetInt(row, kBatchAttr0 + 2 * entry + 1);
        case 1:
            // This kind grows with the template's level requirement: level 60 with parameter 250
            // gives 60 * 250 / 100 = 150, the same for each entry of the batch.
            return int32_t(int64_t(Col(kItemAttrLvReq)) * table->GetInt(row, kBatchValChoiceParam) / 100);
        default:
            return 0;
    }
}

int32_t SItem::GetRandomBatchAttrFullVal(int batch, int entry) const {
    return InBatch(batch) ? GetBatchAttrFullVal(m_Batches[batch].id, entry) : 0;
}

// The attribute type sits in the column just before the value that BatchFullVal reads. -1 means no
// attribute, as 0 is not reserved for that here.
int32_t SItem::GetRandomBatchAttrType(int batch, int entry) const {
    const SItemRandomBatchSet* table = SGetItemRandomBatch(m_TemplateId);
    if (!InBatch(batch) || entry < 0 || entry >= kItemBatchEntries || m_Batches[batch].id == 0 ||
        table == nullptr)
        return -1;
    return table->GetInt(int(m_Batches[batch].id) - 1, kBatchAttr0 + 2 * entry);
}

int32_t SItem::GetRandomBatchAttrVal(int batch, int entry) const {
    return InBatch(batch) && entry >= 0 && entry < kItemBatchEntries ? m_BatchVals[batch][entry] : 0;
}

int32_t SItem::GetRandomBatchStatus(int batch) const {
    const SItemRandomBatchSet* table = SGetItemRandomBatch(m_TemplateId);
    if (!InBatch(batch) || m_Batches[batch].id == 0 || table == nullptr) return 0;
    const int32_t status = table->GetInt(int(m_Batches[batch].id) - 1, kBatchStatus0);
    return status == -1 ? 0 : status;
}

int SItem::CalcBatchRandomResultCnt() const {
    int n = 0;
    for (const SRandomBatchData& b : m_Batches) n += b.id != 0 ? 1 : 0;
    return n;
}

// Must count exactly the batches ResetOneBatchAttrP walks through, because that method draws its
// index from this number.
int SItem::GetNotMaxBatchCnt() const {
    int n = 0;
    for (const SRandomBatchData& b : m_Batches) n += b.id != 0 && b.p != 100 ? 1 : 0;
    return n;
}

// Eight batches, plus one for each upgrade limit reached in turn. With limits 10 and 20, upgrade
// 15 gives 9. The first limit that is unset or not reached ends the count.
int SItem::GetAvailableBatchNum() const {
    int n = 8;
    for (int i = 0; i < 2; ++i) {
        const int32_t level = SItemCfgInt(kItemResetRandBatch, kItemResetUpgradeLvLimit0 + i);
        if (level < 1 || level > GetUpgrade()) break;
        ++n;
    }
    return n;
}

int32_t SItem::GetActivateSkillID() const {
    return m_SkillIdx >= 0 && m_SkillIdx <= 2 ? Col(kItemRandomSkill0 + 2 * m_SkillIdx) : 0;
}

// Rolls a new percentage but only stores it as pending; the item's values stay until
// ReplaceBaseAttr accepts it.
void SItem::ResetBaseAttr() {
    if (!RollsRandom()) return;
    const int32_t b0 = BaseP0();
    if (b0 < 1 || b0 > 100) return;
    m_PendingBaseRandP = RollP(b0);
    m_ResetFlags |= kResetBitBase;
    SyncScriptMsg("RstBaseAttr", m_PendingBaseRandP);
}

void SItem::ResetBatchData() {
    if (!RollsRandom()) return;
    for (SRandomBatchData& b : m_PendingBatches) b = SRandomBatchData();
    const int n = std::min(GetAvailableBatchNum(), kItemBatches);
    for (int b = 0; b < n; ++b) {
        const int key = kItemResetColorBatch0 + 10 * m_Colour + b;
        int32_t chance = SItemCfgInt(kItemResetRandBatch, key);
        // Tested before the shared bonus is added, so a bonus cannot open a batch the
        // configuration closes.
        if (chance == 0) continue;
        if (m_Colour >= 2 && m_Colour <= 5) chance += SGetGlobalTaskShrData(uint32_t(key + kResetBonusTask));
        if (chance < SLogicRand(kFullChance)) continue;
        const uint32_t fixedId = uint32_t(Col(kItemAttrBatchRand0 + 2 * b));
        const uint32_t id = fixedId != 0 ? fixedId : SelRandomBatchId();
        if (id == 0) continue;
        m_PendingBatches[b].id = id;
        m_PendingBatches[b].p = RollP(BaseP1());
    }
    // A whole reset and a one-batch reset share m_PendingBatches, so setting one bit has to drop
    // the other.
    m_ResetFlags = (m_ResetFlags | kResetBitBatch) & ~kResetBitOneBatch;
    SyncResetBatchData(m_Owner, 1, -1);
}

int SItem::ResetOneBatchData() {
    // Accepting copies all ten pending batches over the item's, so the untouched ones must be
    // carried along.
    std::copy(std::begin(m_Batches), std::end(m_Batches), m_PendingBatches);
    int result = -1;
    const int b = NthBatchWithId(SLogicRand(m_BatchCount));
    if (b >= 0) {
        const uint32_t id = SelRandomBatchId();
        m_PendingBatches[b].id = id;
        m_PendingBatches[b].p = id != 0 ? OneBatchP(BaseP1()) : 0;
        // The result stays -1 when no id was drawn, although the chosen pending batch is then
        // empty and the reset can still be accepted.
        if (id != 0) result = b;
    }
    m_ResetFlags = (m_ResetFlags | kResetBitOneBatch) & ~kResetBitBatch;
    SyncResetBatchData(m_Owner, 2, result);
    return result;
}

// Rerolls the percentage of one batch below 100 and keeps its id. The new percentage depends on
// BaseP1 and not on the present one, so it can come out lower.
int SItem::ResetOneBatchAttrP() {
    std::copy(std::begin(m_Batches), std::end(m_Batches), m_PendingBatches);
    int k = SLogicRand(GetNotMaxBatchCnt());
    int result = -1;
    for (int b = 0; b < kItemBatches && result < 0; ++b) {
        // Only candidates lower k. With batches 1, 4 and 6 at 100, 70 and 80 and k = 1, batch 1 is
        // passed over, batch 4 brings k to 0 and batch 6 is chosen.
        if (m_Batches[b].id == 0 || m_Batches[b].p == 100 || k-- != 0) continue;
        m_PendingBatches[b].p = OneBatchP(BaseP1());
        result = b;
    }
    m_ResetFlags = (m_ResetFlags | kResetBitOneBatch) & ~kResetBitBatch;
    SyncResetBatchData(m_Owner, 2, result);
    return result;
}

void SItem::ReplaceBaseAttr() {
    if ((m_ResetFlags & kResetBitBase) == 0) return;
    const bool wasOn = m_Enabled != 0;
    if (wasOn) Enable(0);
    ChgBaseRandP(m_PendingBaseRandP);
    if (wasOn) Enable(1);
    SyncScriptMsg("RplBaseAttr", m_BaseRandP);
    // Clearing the value and its bit makes an accepted reroll count once; a second call returns at
    // the top.
    m_PendingBaseRandP = 0;
    m_ResetFlags &= ~kResetBitBase;
}

void SItem::ReplaceBatchData() {
    if (!IsResetType(item_reset_batch) && !IsResetType(item_reset_onebatch)) return;
    AcceptPendingBatches(1);
    // The pending set was just emptied, so its bits go too.
    m_ResetFlags &= ~(kResetBitBatch | kResetBitOneBatch);
}

// Checks no reset bit: call it only after DoBatchInherit returned true, as an empty pending set
// would wipe the batches.
void SItem::ReplaceInheritBatchData() {
    AcceptPendingBatches(3);
}

// The item goes off before the copy, so it is disabled under its old batches and enabled under the
// new. The pending set is emptied last.
void SItem::AcceptPendingBatches(int reason) {
    const bool wasOn = m_Enabled != 0;
    if (wasOn) Enable(0);
    std::copy(std::begin(m_PendingBatches), std::end(m_PendingBatches), m_Batches);
    RefreshBatchAttrs();
    if (wasOn) Enable(1);
    SyncReplaceBatchData(m_Owner, reason);
    for (SRandomBatchData& b : m_PendingBatches) b = SRandomBatchData();
}

// Drops pending batches without touching the item. A pending base percentage and its bit survive.
void SItem::ClearResetBatchData() {
    for (SRandomBatchData& b : m_PendingBatches) b = SRandomBatchData();
    m_ResetFlags &= ~(kResetBitBatch | kResetBitOneBatch | kResetBitInherit);
}

// Builds a pending set in which n of the c filled batches are replaced by source entries, taken in
// order, and the others kept. If n exceeds c, all c are replaced. On false nothing is sent, but
// the pending set may be partly written.
bool SItem::DoBatchInherit(const SRandomBatchData* source, int sourceCount, int n) {
    const int c = m_BatchCount;
    int kept = 0;
    int exchanged = 0;
    bool forced = false;
    bool full = false;
    for (int b = 0; b < kItemBatches; ++b) {
        if (m_Batches[b].id == 0) continue;
        bool replace = false;
        if (exchanged < n && !full) {
            // With c = 5 and n = 2 each batch is replaced on a draw of 0 or 1 out of 0..4. Once 3
            // are kept, the rest are forced, so exactly 2 are replaced.
            if (kept >= c - n) forced = true;
            replace = forced || n > SLogicRand(c);
            if (replace) {
                if (exchanged >= sourceCount || source == nullptr) {
                    SItemSysLog(kSysLogItem, "Replace BatchInherit Failed, nExchgedCnt overflow");
                    return false;
                }
                const SRandomBatchData& from = source[exchanged++];
                m_PendingBatches[b].id = from.id;
                // A source percentage of 0 asks for a fresh roll; any other is inherited
                // unchanged.
                m_PendingBatches[b].p = from.p != 0 ? from.p : RollP(BaseP1());
            }
        }
        if (exchanged >= n) full = true;
        if (!replace) {
            m_PendingBatches[b] = m_Batches[b];
            ++kept;
        }
    }
    SyncResetBatchData(m_Owner, 3, -1);
    return true;
}

void SItem::PackBatches(const SRandomBatchData (&batches)[kItemBatches], uint8_t (&out)[kItemBatchPackSize]) {
    SByteWriter w(out, sizeof out);
    // Three bytes a batch, percentage before id, in the order UnpackBatches reads. Ids are cut to
    // 16 bits, so they must not exceed 65535.
    for (const SRandomBatchData& batch : batches) w.U8(uint8_t(batch.p)).U16(uint16_t(batch.id));
}

void SItem::UnpackBatches(const uint8_t (&in)[kItemBatchPackSize],
                          SRandomBatchData (&batches)[kItemBatches]) {
    SByteReader r(in, sizeof in);
    for (SRandomBatchData& batch : batches) {
        batch.p = r.U8();
        batch.id = r.U16();
    }
}

void SItem::UnpackRandomData(const uint8_t (&in)[kItemBatchPackSize]) {
    UnpackBatches(in, m_Batches);
    // Only ids and percentages are packed, so the values come from the present table, and changing
    // it changes stored items.
    RefreshBatchAttrs();
}

// Tells whether the item holds any random batch; it compares nothing with an earlier state.
bool SItem::ChkRandomBatchInfoChged() const {
    return RollsRandom() && CalcBatchRandomResultCnt() > 0;
}
