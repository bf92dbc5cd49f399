/*
 * Turns packed motion files into act records and answers lookups by figure, act and group. Reload
 * drives it: ReadFiles walks the figure table, ReadMotionSet fills one figure's slots, collision
 * handles are loaded beside them, ReadComMotion reads the common moves, and ApplyHitEdits then
 * rewrites hit keys. Slots hold bare pointers into m_Records, which owns the records. The parsers
 * move a cursor by each pair's parsed or declared size and stop when the bytes run out, keeping
 * what was read.
 */
#include "npc/zor_npcmotionset.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "actor/zor_npcfigureset.h"
#include "config/zor_cfgfile.h"
#include "config/zor_pakfile.h"
#include "config/zor_pakfilemgr.h"
#include "nav/zor_dcollision.h"
#include "nav/zor_navinit.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_tabfile.h"

SNpcMotionSetCreator SNpcMotionSet::m_Creator;

namespace {

// Edits queued for the next build of the set.
std::mutex g_HitEditLock;
std::vector<SMotionHitEdit> g_QueuedHitEdits;

constexpr uint32_t kFileHeader = 8;   // version, group count
constexpr uint32_t kNameHeader = 68;  // a NUL-terminated name in 64 bytes, then a u32 count or size
constexpr uint32_t kNameField = 64;
constexpr uint32_t kComCountAt = 72;  // the first group's pair count in the common file
// Three single bytes, the i32 frame count and the mix byte: 3 + 4 + 1 = 8. The frame count
// therefore sits at offset 3, where ReadMotionSet peeks at it before parsing.
constexpr uint32_t kDetailHeader = 8;
constexpr int64_t kEfMoveSum = 500;
constexpr const char* kFigurePath = "./settings/npc/npcfigures.txt";
constexpr const char* kComMovePath = "./settings/npc/motion/moveline.sct";

// Appends n packed records of T read from in; the caller checked the bytes.
template <class T>
void Append(std::vector<T>& list, SByteReader& in, uint32_t n) {
    const size_t at = list.size();
    list.resize(at + n);
    in.Bytes(list.data() + at, size_t(n) * sizeof(T));
}

// A hit key in the server's layout: a version-1 key is widened with zero bytes.
SMotionSkillDmgKeyFrame Widen(const SMotionSkillDmgKeyFrameV1& v1) {
    SMotionSkillDmgKeyFrame key{};
    std::memcpy(key.bytes, v1.bytes, sizeof v1.bytes);
    return key;
}
const SMotionSkillDmgKeyFrame& Widen(const SMotionSkillDmgKeyFrame& key) {
    return key;
}

// One act record from its detail bytes, with hit keys stored in the file as Key: what fits is
// stored even when a later part runs short. The parsed size, or -1 when the bytes fail; ef
// gets the record's EF flag.
template <class Key>
int64_t ReadMotionDetailOf(SMotionData& d, const uint8_t* p, uint32_t len, uint8_t& ef) {
    const uint32_t keySize = sizeof(Key);
    SByteReader in(p, len);
    // Whether n records of size bytes follow.
    auto fits = [&](uint64_t n, uint64_t size) { return in.Ok() && n * size <= in.Left(); };
    if (!fits(1, kDetailHeader)) return -1;
    d.moveType = in.U8();
    d.barrierFlags = in.U8();
    d.envCtrl = in.U8();
    d.frameCount = in.I32();
    // The last frame is the count less one: a count with none below it is refused, the act absent.
    if (d.frameCount == INT32_MIN) {
        // Subtracting one from this value would overflow int32 in the last-frame step below.
        d.frameCount = 0;
        return -1;
    }
    const uint8_t mix = in.U8();
    // High and low half of one byte: 0x53 gives mixLevel 5 and lowNibble 3.
    d.mixLevel = mix >> 4;
    d.lowNibble = mix & 0xF;
    ef = 0;

    const uint32_t t = in.U32();
    if (!fits(t, sizeof(SMotionTransKeyFrame))) return -1;
    // A second pair for the same act lands in the same record: its keys go behind the earlier ones
    // while the header fields are overwritten. Starting at firstTrans counts just the new keys, so
    // ef describes the pair being read.
    const size_t firstTrans = d.trans.size();
    Append(d.trans, in, t);
    // 64 bits, because the absolute value of INT32_MIN does not fit in 32. Signs do not cancel:
    // speeds of 300 and -250 sum to 550 and set the flag, while a sum of exactly 500 does not.
    int64_t moved = 0;
    for (size_t i = firstTrans; i < d.trans.size(); ++i) {
        for (int32_t v : d.trans[i].speed) moved += v < 0 ? -int64_t(v) : int64_t(v);
    }
    if (moved > kEfMoveSum) ef |= kMotionEfMoves;

    const uint32_t c = in.U32();
    if (!fits(c, sizeof(SMotionCtrlKeyFrame))) return -1;
    const size_t firstCtrl = d.ctrl.size();
    Append(d.ctrl, in, c);
    for (size_t i = firstCtrl; i < d.ctrl.size(); ++i) {
        if (d.ctrl[i].kind == motion_ctrl_loop) ef |= kMotionEfMoves;
    }

    const uint32_t h = in.U32();
    if (!fits(h, keySize)) return -1;
    for (uint32_t i = 0; i < h; ++i) {
        Key stored{};
        in.Bytes(stored.bytes, keySize);
        SMotionSkillDmgKeyFrame key = Widen(stored);
        // The file holds the knock-up per second and per second squared; frames are used.
        const uint32_t kind = uint32_t(key.GetI32(SMotionSkillDmgKeyFrame::kReactKind));
        if (kind == 2) {
            // The first two values are divided by 20 and gravity by 400, which is 20 * 20, so a
            // second is 20 frames: 100 becomes 5, and a gravity of 800 becomes 2. Integer division
            // drops the remainder, so 19 / 20 becomes 0.
            key.SetI32(SMotionSkillDmgKeyFrame::kReactValue,
                       key.GetI32(SMotionSkillDmgKeyFrame::kReactValue) / 20);
            key.SetI32(SMotionSkillDmgKeyFrame::kFlyHeight,
                       key.GetI32(SMotionSkillDmgKeyFrame::kFlyHeight) / 20);
            key.SetI32(SMotionSkillDmgKeyFrame::kGravity,
                       key.GetI32(SMotionSkillDmgKeyFrame::kGravity) / 400);
        } else if (kind == 1 && key.bytes[SMotionSkillDmgKeyFrame::kReactValue] >= 2) {
            key.bytes[SMotionSkillDmgKeyFrame::kReactValue] = 0;
        }
        d.hits.push_back(key);
    }

    const uint32_t e = in.U32();
    if (!fits(e, 4)) return -1;
    // e frame pairs, of which the first is kept.
    SByteReader frames(in.Take(size_t(e) * 4), size_t(e) * 4);
    // Taking all e pairs from in moves its position past them, so the returned size also covers
    // the pairs that are not kept.
    d.doneFrame = frames.U16();
    d.freeFrame = frames.U16();
    if (d.doneFrame == 0) {
        // A zero done frame becomes the last frame: frameCount 30 gives 29. The value passes
        // through 16 bits, so a count of 0 gives -1 and 40001 gives a negative number as well;
        // both end as 0.
        const int16_t last = int16_t(uint16_t(d.frameCount - 1));
        d.doneFrame = last < 0 ? 0 : uint16_t(last);
    }
    return int64_t(in.Pos());
}

int64_t ReadMotionDetailV1(SMotionData& d, const uint8_t* p, uint32_t len, uint8_t& ef) {
    return ReadMotionDetailOf<SMotionSkillDmgKeyFrameV1>(d, p, len, ef);
}

int64_t ReadMotionDetailV2(SMotionData& d, const uint8_t* p, uint32_t len, uint8_t& ef) {
    return ReadMotionDetailOf<SMotionSkillDmgKeyFrame>(d, p, len, ef);
}

// An act record by the file's version; any version but 1 and 2 fails (-1).
int64_t ReadMotionDetail(SMotionData& d, uint32_t version, const uint8_t* p, uint32_t len, uint8_t& ef) {
    switch (version) {
        case 1:
            return ReadMotionDetailV1(d, p, len, ef);
        case 2:
            return ReadMotionDetailV2(d, p, len, ef);
        default:
            return -1;
    }
}

// The bytes a pair takes when it is passed over by its declared size; -1 when that reaches
// beyond the bytes left.
int64_t SkipPair(uint32_t declared, uint32_t left) {
    // The sum is 64-bit, since a declared size near 2^32 would wrap to a small step. Declared 100
    // takes 168 bytes: with 168 left the result is 168, with 167 it is -1.
    const uint64_t n = uint64_t(declared) + kNameHeader;
    return n <= left ? int64_t(n) : -1;
}

// Where a pair whose detail failed to parse ends: its declared size, never past the bytes.
int64_t FailedPair(uint32_t declared, uint32_t left) {
    // Reaching the end of the bytes is not an error here: the cursor lands on the end and the
    // caller's next size check stops the loop.
    return int64_t(std::min<uint64_t>(uint64_t(declared) + kNameHeader, left));
}

}  // namespace

SNpcMotionSet::SMotionSet::SMotionSet() {
    std::fill(std::begin(barrier), std::end(barrier), -1);
}

SNpcMotionSet::~SNpcMotionSet() {
    for (const std::unique_ptr<SMotionSet>& f : m_Figures) {
        for (int32_t handle : f->barrier) {
            if (handle != -1) SUnLoadDCollision(uint32_t(handle));
        }
    }
}

SMotionData* SNpcMotionSet::NewRecord() {
    // Adding at the end of a deque leaves existing elements where they are; in a vector, growth
    // would leave the pointers in the slots dangling.
    return &m_Records.emplace_back();
}

void SNpcMotionSet::ResetFigures(unsigned int count) {
    m_Figures.clear();
    for (unsigned int i = 0; i < count; ++i) m_Figures.push_back(std::make_unique<SMotionSet>());
}

void SNpcMotionSet::ReadMotionSet(SMotionSet& set, const uint8_t* buf, uint32_t len,
                                  const SNpcAniCfgSet& ani) {
    if (len < kFileHeader) return;
    SByteReader file(buf, len);
    const uint32_t version = file.At<uint32_t>(0);
    const int32_t groups = file.At<int32_t>(4);
    if (groups < 1 || len - kFileHeader < kNameHeader) return;
    uint32_t at = kFileHeader;
    // at never passes len, which keeps the unsigned len - at from wrapping: each step added below
    // is at most left.
    for (int32_t g = 0; g < groups && len - at >= kNameHeader; ++g) {
        const int group = ani.GetGroupSet().AniGroup2Id(std::string(file.TextAt(at, kNameField)).c_str());
        const uint32_t pairs = file.At<uint32_t>(at + kNameField);
        at += kNameHeader;
        for (uint32_t i = 0; i < pairs; ++i) {
            // ReadMotionPair: the pair header, then its detail into the slot of its act.
            const uint32_t left = len - at;
            if (left < kNameHeader) return;
            const uint8_t* p = buf + at;
            const uint32_t declared = file.At<uint32_t>(at + kNameField);
            SNpcClientAction act = 0;
            int64_t used = 0;
            if (group < 0 || group >= kMotionGroupNum ||
                !ani.GetNameSet().AniName2CDoing(std::string(file.TextAt(at, kNameField)).c_str(), act)) {
                // An unknown group or act does not end the file: the pair is stepped over by its
                // declared size, so the pairs and groups behind it are still read.
                used = SkipPair(declared, left);
            } else if (left - kNameHeader < kDetailHeader) {
                used = -1;
            } else {
                SActSlot& slot = set.slots[size_t(group) * kNpcActNum + act];
                // A frame count of zero marks the act as absent in this group. The mark stops
                // GetNpcActData from falling back to group 0, and the detail is skipped unparsed.
                if (file.At<uint32_t>(at + kNameHeader + 3) == 0) {
                    slot.absent = 1;
                    used = SkipPair(declared, left);
                } else {
                    // The record is attached before parsing, so a detail that runs short still
                    // leaves the parts already read in the slot.
                    if (slot.data == nullptr) slot.data = NewRecord();
                    uint8_t ef = 0;
                    const int64_t parsed =
                        ReadMotionDetail(*slot.data, version, p + kNameHeader, left - kNameHeader, ef);
                    slot.ef = ef;
                    used = parsed >= 0 ? parsed + kNameHeader : FailedPair(declared, left);
                }
            }
            if (used < 0) return;
            at += uint32_t(used);
        }
    }
}

void SNpcMotionSet::ReadComMotion(const uint8_t* buf, uint32_t len) {
    m_ComMoves.clear();
    m_ComNames.clear();
    m_ComLoaded = 0;
    if (len < kComCountAt + 4) return;
    SByteReader file(buf, len);
    const uint32_t version = file.At<uint32_t>(0);
    // A record needs a pair header at least: a count beyond that cannot be in the bytes.
    const uint32_t count = std::min(file.At<uint32_t>(kComCountAt), (len - kComCountAt - 4) / kNameHeader);
    // Sized once from the clamped count: 1000 bytes allow (1000 - 76) / 68 = 13 records at most,
    // whatever the file claims. m_ComLoaded never exceeds i, so indexing with it stays inside.
    m_ComMoves.resize(count);
    uint32_t at = kComCountAt + 4;
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t left = len - at;
        if (left < kNameHeader) return;
        const uint8_t* p = buf + at;
        const std::string name(file.TextAt(at, kNameField));
        const uint32_t declared = file.At<uint32_t>(at + kNameField);
        int64_t used = 0;
        // The first record that parsed under a name wins; a later one is skipped by its declared
        // size. A name whose record failed is not in the map, so a later pair may still supply it.
        if (m_ComNames.count(name) != 0) {
            used = SkipPair(declared, left);
        } else {
            uint8_t ef = 0;
            const int64_t parsed =
                ReadMotionDetail(m_ComMoves[m_ComLoaded], version, p + kNameHeader, left - kNameHeader, ef);
            if (parsed >= 0) {
                m_ComNames.emplace(name, int(m_ComLoaded));
                ++m_ComLoaded;
                used = parsed + kNameHeader;
            } else {
                // The next pair reuses this element, and Append adds to its lists, so keys left by
                // the failed parse would mix into the next record.
                m_ComMoves[m_ComLoaded] = SMotionData();
                used = FailedPair(declared, left);
            }
        }
        if (used < 0) return;
        at += uint32_t(used);
    }
}

namespace {

// Reads at most kMotionFileMax bytes of a file through the pak layer into buf; false when it
// does not open.
bool ReadMotionFile(const char* path, std::vector<uint8_t>& buf) {
    buf.clear();
    SSmtPtr<IPakfile> file(SCreatePakfile());
    if (!file || !file->Open(path, nullptr, kPakfileRead, 1)) return false;
    unsigned int high = 0;
    const unsigned int size = file->GetFileSize(&high);
    // A file over the limit, or one whose size needs the high word, is cut to its first 1048576
    // bytes, and the parsers keep what fits.
    const uint32_t want = high != 0 || size > kMotionFileMax ? kMotionFileMax : size;
    buf.resize(want);
    unsigned int got = 0;
    // A failed read leaves an empty buffer but still returns true; both parsers return early on a
    // length of 0.
    if (want != 0 && !file->ReadFile(buf.data(), want, &got)) got = 0;
    buf.resize(got);
    file->Close();
    return true;
}

}  // namespace

bool SNpcMotionSet::Reload(const ILogicCfg* previous) {
    // Returning before ApplyHitEdits leaves the queued edits in place for the next build.
    if (!ReadFiles()) return false;
    ApplyHitEdits(previous);
    return true;
}

void SNpcMotionSet::ApplyHitEdits(const ILogicCfg* previous) {
    if (const auto* prev = dynamic_cast<const SNpcMotionSet*>(previous)) m_HitEdits = prev->m_HitEdits;
    {
        std::lock_guard<std::mutex> hold(g_HitEditLock);
        // Queued edits go behind the inherited ones because the list is replayed in order. The
        // lock covers just the hand-over, not the replay.
        m_HitEdits.insert(m_HitEdits.end(), g_QueuedHitEdits.begin(), g_QueuedHitEdits.end());
        g_QueuedHitEdits.clear();
    }
    for (const SMotionHitEdit& e : m_HitEdits) {
        // Edits address group 0 and see keys already converted to frames. One whose act or hit is
        // not in the new files is passed over but stays in m_HitEdits, so a later build tries it
        // again.
        SMotionData* data = GetNpcActDataToModify(e.figure, e.act, 0);
        if (data != nullptr && e.apply != nullptr && e.hit >= 0 && size_t(e.hit) < data->hits.size())
            e.apply(data->hits[size_t(e.hit)], e.values);
    }
}

void SQueueMotionHitEdit(const SMotionHitEdit& edit) {
    std::lock_guard<std::mutex> hold(g_HitEditLock);
    g_QueuedHitEdits.push_back(edit);
}

bool SNpcMotionSet::ReadFiles() {
    IPakfileMgr* paks = SGetGlobalPakfileMgr();
    if (paks == nullptr || g_CfgMgr == nullptr) {
        SSetCfgLoadCause("the motion set reads through the pak manager, and there is none");
        return false;
    }
    SSmtPtr<ILogicCfgReader> reader(g_CfgMgr->AquireCfgReader("Anicfgs"));
    const auto* ani = reader ? dynamic_cast<const SNpcAniCfgSet*>(reader->GetCfg()) : nullptr;
    if (ani == nullptr) {
        SSetCfgLoadCause("the table Anicfgs the motion set needs is not built");
        return false;
    }
    std::string figures;
    STabCtrl tab;
    if (!SPreloadCfgText(kFigurePath, figures) || tab.Load(figures.c_str()) == 0) return false;
    // The first two rows are not figures: a height of 5 gives 3 figures, read from rows 3 to 5.
    const int count = tab.GetHeight() - 2;
    // A table without figure rows makes a successful, empty set; the common move file is not read
    // then either.
    if (count < 1) return true;
    ResetFigures(unsigned(count));
    const int col = tab.FindColumn("npc_figure_res");
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> shapeBuffer(kMotionFileMax);
    char path[512];
    for (int r = 1; r <= count; ++r) {
        char name[256] = {};
        tab.GetVal(r + 2, col, "", name, sizeof(name));
        // A skipped row keeps its empty element, so the ids of later figures do not shift. A
        // figure whose motion file does not open gets no collision shapes either.
        if (name[0] == '\0') continue;
        snprintf(path, sizeof(path), "./settings/npc/motion/%s.sct", name);
        if (!ReadMotionFile(path, bytes)) continue;
        SMotionSet& set = *m_Figures[size_t(r - 1)];
        ReadMotionSet(set, bytes.data(), uint32_t(bytes.size()), *ani);
        snprintf(path, sizeof(path), "./settings/obstacle/%s.dnav", name);
        if (!paks->IsPathExist(path)) continue;
        for (unsigned int a = 0; a < kNpcActNum; ++a) {
            set.barrier[a] = SLoadDCollision(path, ani->GetNameSet().GetComAniName(a), shapeBuffer.data(),
                                             uint32_t(shapeBuffer.size()));
        }
    }
    if (ReadMotionFile(kComMovePath, bytes)) ReadComMotion(bytes.data(), uint32_t(bytes.size()));
    return true;
}

const SNpcMotionSet::SActSlot* SNpcMotionSet::Slot(unsigned int figure, unsigned int act, int group) const {
    if (act >= kNpcActNum || figure == 0 || figure > m_Figures.size()) return nullptr;
    if (group < 0 || group >= kMotionGroupNum) group = 0;
    return &m_Figures[figure - 1]->slots[size_t(group) * kNpcActNum + act];
}

const SMotionData* SNpcMotionSet::GetNpcActData(unsigned int figure, unsigned int act, int group) const {
    const SActSlot* slot = Slot(figure, act, group);
    if (slot == nullptr || slot->absent != 0) return nullptr;
    // The first Slot call has proved figure and act, and group 0 is valid, so this call cannot
    // return null.
    if (slot->data == nullptr) return Slot(figure, act, 0)->data;
    return slot->data->frameCount != 0 ? slot->data : nullptr;
}

const SMotionData* SNpcMotionSet::GetNpcActData(const char* figureName, const char* actName,
                                                int group) const {
    const SNpcFigureSet* figures = SGetNpcFigureSet();
    const SNpcAnimationNameSet* names = SGetNpcAnimationNameSet();
    if (figures == nullptr || names == nullptr) return nullptr;
    const unsigned int figure = figures->GetFigureIDByName(figureName);
    SNpcClientAction act = 0;
    if (figure == 0 || !names->AniName2CDoing(actName, act) || act == 0) return nullptr;
    return GetNpcActData(figure, act, group);
}

uint8_t SNpcMotionSet::GetNpcActEFFlag(unsigned int figure, unsigned int act, int group) const {
    const SActSlot* slot = Slot(figure, act, group);
    return slot != nullptr ? slot->ef : 0;
}

int32_t SNpcMotionSet::GetNpcActBarrier(unsigned int figure, unsigned int act, int) const {
    if (act >= kNpcActNum || figure == 0 || figure > m_Figures.size()) return -1;
    return m_Figures[figure - 1]->barrier[act];
}

const SMotionData* SNpcMotionSet::GetComMoveData(int index) const {
    // The bound is m_ComLoaded and not the vector's size, which may include unfilled elements at
    // the end.
    return index >= 0 && uint32_t(index) < m_ComLoaded ? &m_ComMoves[size_t(index)] : nullptr;
}

int SNpcMotionSet::ComMoveDataName2Idx(const char* name) const {
    if (name == nullptr || *name == '\0') return -1;
    const auto it = m_ComNames.find(name);
    return it != m_ComNames.end() ? it->second : -1;
}
