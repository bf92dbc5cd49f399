#include "zor_motionwriter.h"

#include <cstring>

#include "skill/zor_skillhitkey.h"

namespace motiontest {

namespace {

void PutBytes(std::vector<uint8_t>& out, const void* p, size_t n) {
    const size_t at = out.size();
    out.resize(at + n);
    if (n != 0) memcpy(out.data() + at, p, n);
}

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    PutBytes(out, b, 4);
}

void PutName(std::vector<uint8_t>& out, const std::string& name, uint32_t count) {
    uint8_t field[64] = {};
    memcpy(field, name.data(), name.size() < 63 ? name.size() : 63);
    PutBytes(out, field, sizeof(field));
    Put32(out, count);
}

template <class T>
void PutRecords(std::vector<uint8_t>& out, const std::vector<T>& list, size_t size) {
    Put32(out, uint32_t(list.size()));
    for (const T& r : list) PutBytes(out, &r, size);
}

}  // namespace

SActDesc MakeAct(const std::string& name, uint32_t frames) {
    SActDesc act;
    act.name = name;
    act.frames = frames;
    return act;
}

std::vector<uint8_t> SWriteMotionDetail(const SActDesc& act, uint32_t version) {
    const uint8_t head[3] = {act.moveType, act.barrier, act.envCtrl};
    std::vector<uint8_t> out;
    PutBytes(out, head, sizeof(head));
    Put32(out, act.frames);
    const uint8_t flags = uint8_t(act.mix << 4 | (act.low & 0xF));
    PutBytes(out, &flags, 1);
    PutRecords(out, act.trans, sizeof(SMotionTransKeyFrame));
    PutRecords(out, act.ctrl, sizeof(SMotionCtrlKeyFrame));
    PutRecords(out, act.hits, version == 1 ? kMotionDmgKeyV1Size : kMotionDmgKeySize);
    PutRecords(out, act.tail, 4);
    return out;
}

std::vector<uint8_t> SWriteMotionFile(const SMotionFileDesc& file) {
    std::vector<uint8_t> out;
    Put32(out, file.version);
    Put32(out, uint32_t(file.groupCount.value_or(int32_t(file.groups.size()))));
    for (const SGroupDesc& g : file.groups) {
        PutName(out, g.name, g.pairCount.value_or(uint32_t(g.acts.size())));
        for (const SActDesc& a : g.acts) {
            const std::vector<uint8_t> detail = SWriteMotionDetail(a, file.version);
            PutName(out, a.name, a.declaredSize.value_or(uint32_t(detail.size())));
            PutBytes(out, detail.data(), detail.size());
        }
    }
    return out;
}

SMotionTransKeyFrame Trans(int32_t frame, int32_t x, int32_t y, int32_t z) {
    return SMotionTransKeyFrame{frame, {x, y, z}, {0, 0, 0}};
}

SMotionCtrlKeyFrame Ctrl(int32_t key, int32_t cond, int32_t param, int32_t kind, int32_t value,
                         int32_t speedX, int32_t accX) {
    return SMotionCtrlKeyFrame{key, cond, param, kind, value, 0, {speedX, 0, 0}, {accX, 0, 0}};
}

SMotionSkillDmgKeyFrame Hit(int32_t start, int32_t end, uint32_t react, int32_t a, int32_t b, int32_t c) {
    SMotionSkillDmgKeyFrame h{};
    h.SetI32(SMotionSkillDmgKeyFrame::kStartFrame, start);
    h.SetI32(SMotionSkillDmgKeyFrame::kEndFrame, end);
    h.SetI32(SMotionSkillDmgKeyFrame::kReactKind, int32_t(react));
    h.SetI32(SMotionSkillDmgKeyFrame::kReactValue, a);
    h.SetI32(SMotionSkillDmgKeyFrame::kFlyHeight, b);
    h.SetI32(SMotionSkillDmgKeyFrame::kGravity, c);
    h.bytes[50] = 1;    // the hit causes a hurt reaction
    h.bytes[87] = 100;  // full damage rate
    return h;
}

namespace {

// Acts both sample figures share: standing, running in a loop, being hurt and dying.
std::vector<SActDesc> CommonActs(int32_t runSpeed) {
    SActDesc stand = MakeAct("stand", 20);
    stand.tail = {0};
    SActDesc run = MakeAct("run", 10);
    run.envCtrl = 1;
    run.mix = 1;
    run.ctrl = {Ctrl(9, motion_cond_always, 0, motion_ctrl_loop, 0, runSpeed)};
    run.tail = {0};
    SActDesc hurt = MakeAct("hurt", 8);
    hurt.tail = {7 | 4u << 16};
    SActDesc death = MakeAct("death", 20);
    return {stand, run, hurt, death};
}

}  // namespace

SMotionFileDesc SampleHuman() {
    std::vector<SActDesc> acts = CommonActs(20);
    SActDesc attack = MakeAct("attack1", 16);
    attack.trans = {Trans(2, 30, 0, 0), Trans(3, 30, 0, 0), Trans(4, 30, 0, 0), Trans(5, 30, 0, 0)};
    attack.hits = {Hit(6, 8, 1, 1)};
    attack.tail = {12 | 10u << 16};
    SActDesc cast = MakeAct("cast", 12);
    cast.hits = {Hit(4, 6)};
    cast.tail = {0 | 8u << 16};
    SActDesc shoot = MakeAct("shoot", 14);
    SMotionSkillDmgKeyFrame arrow = Hit(5, 7);
    arrow.bytes[111] = 26;  // missile slot 0: the skill's own missile
    shoot.hits = {arrow};
    shoot.tail = {0 | 9u << 16};  // done frame 0: the last frame
    SActDesc jump = MakeAct("jump", 20);
    jump.moveType = 2;
    jump.envCtrl = 1;
    jump.barrier = 3;
    jump.ctrl = {Ctrl(10, motion_cond_air, 0, motion_ctrl_loop, 5)};
    SActDesc heal = MakeAct("heal", 14);
    heal.hits = {Hit(5, 7)};
    heal.tail = {10 | 10u << 16};
    SActDesc quake = MakeAct("quake", 24);
    quake.trans = {Trans(3, 200, 0, 0), Trans(4, 200, 0, 0), Trans(5, 200, 0, 0)};
    quake.hits = {Hit(10, 12, 2, 2000, 1000, 4000), Hit(16, 18, 3, 200, 50)};
    quake.tail = {20 | 18u << 16};
    SActDesc walk = MakeAct("walk", 10);
    walk.mix = 2;
    for (int32_t f = 0; f < 10; ++f) walk.trans.push_back(Trans(f, 10, 0, 0));
    walk.tail = {0};
    for (const SActDesc& a : {attack, cast, shoot, jump, heal, quake, walk}) acts.push_back(a);

    SActDesc heavy = MakeAct("attack1", 12);
    heavy.trans = {Trans(3, 40, 0, 0)};
    heavy.hits = {Hit(4, 6, 1, 1)};
    SActDesc noRun = MakeAct("run", 0);  // armed, the figure has no run of its own: absent
    SMotionFileDesc file;
    file.version = 2;
    file.groups = {{"default", acts, {}}, {"weapon", {heavy, noRun}, {}}};
    return file;
}

SMotionFileDesc SampleWolf() {
    std::vector<SActDesc> acts = CommonActs(30);
    SActDesc bite = MakeAct("attack1", 10);
    bite.trans = {Trans(2, 60, 0, 0)};
    bite.hits = {Hit(3, 5, 3, 150, 100)};
    bite.tail = {8 | 6u << 16};
    acts.push_back(bite);
    // Slash (act 69), which the sample's stalker strikes with: one hit that makes the target
    // flinch.
    SActDesc slash = MakeAct("slash", 16);
    slash.hits = {Hit(6, 8, 1, 10, 0, 0)};
    slash.tail = {12 | 10u << 16};
    acts.push_back(slash);
    // Knocked away (act 18): airborne until it lands, where the ground takes its speed (barrier
    // flags stop and land), so that it lies where it fell.
    SActDesc away = MakeAct("act18", 20);
    away.barrier = 3;
    away.tail = {0};
    acts.push_back(away);
    SActDesc howl = MakeAct("cast", 12);
    SMotionFileDesc file;
    file.version = 1;
    // A group the animation table does not know is passed over by its sizes.
    file.groups = {{"mounted", {howl}, {}}, {"default", acts, {}}};
    return file;
}

SMotionFileDesc SampleMoveLine() {
    SActDesc ripple = MakeAct("ripple", 40);
    for (int32_t f = 0; f < 40; ++f) ripple.trans.push_back(Trans(f, 40, (f / 5) % 2 == 0 ? 20 : -20, 0));
    ripple.tail = {0};
    SActDesc rise = MakeAct("rise", 20);
    for (int32_t f = 0; f < 20; ++f) rise.trans.push_back(Trans(f, 30, 0, 10));
    SMotionFileDesc file;
    file.version = 2;
    file.groups = {{"common", {ripple, rise}, {}}};
    return file;
}

SMotionFileDesc SampleMount() {
    std::vector<SActDesc> acts;
    // Jumps rise 320 in five frames, then fall 64 a frame in a loop while in the air, so that a
    // jump ends on the ground wherever that lies (a body placed high falls as a jump).
    const SMotionCtrlKeyFrame fall{8, motion_cond_air, 0, motion_ctrl_loop, 5, 0, {0, 0, -64}, {0, 0, 0}};
    for (const char* name : {"jump1", "jump2", "fjump2"}) {
        SActDesc jump = MakeAct(name, 12);
        jump.moveType = 2;
        jump.barrier = 3;
        for (int32_t f = 0; f < 5; ++f) jump.trans.push_back(Trans(f, 0, 0, 64));
        jump.ctrl = {fall};
        jump.tail = {11 | 11u << 16};
        acts.push_back(jump);
    }
    for (const char* name : {"dodge_f", "dodge_b", "dodge_l", "dodge_r"}) {
        SActDesc dodge = MakeAct(name, 10);
        dodge.tail = {8 | 6u << 16};
        acts.push_back(dodge);
    }
    // Slash (attack id 3, act 69): its hit on frame 7 knocks the target up and a little away, for
    // certain.
    SActDesc slash = MakeAct("slash", 16);
    SMotionSkillDmgKeyFrame away = Hit(6, 8, 2, 20, 60, 20);
    away.SetI32(skillhit::kHurtAwayProb, 100);
    away.SetI32(skillhit::kAirRate, 255);
    away.bytes[skillhit::kHitFlags] = skillhit::kFlagForceCtrl;
    slash.hits = {away};
    slash.tail = {12 | 10u << 16};
    acts.push_back(slash);
    // The acts of the other sample skills a player casts, named by their cast actions (attack
    // ids 5, 9 and 10 are acts 71, 75 and 76): the volley launches the skill's own missile on
    // frame 6, the mend takes hold on frame 6, the tremor knocks away within 400 of the point cast
    // at on frame 11 and strikes there again on frame 17.
    SActDesc volley = MakeAct("volley", 14);
    SMotionSkillDmgKeyFrame arrow = Hit(5, 7);
    arrow.bytes[111] = 26;  // missile slot 0: the skill's own missile
    volley.hits = {arrow};
    volley.tail = {0 | 9u << 16};
    SActDesc mend = MakeAct("mend", 14);
    SMotionSkillDmgKeyFrame hold = Hit(5, 7);
    hold.SetI32(skillhit::kTargetStatus, skillhit::kOwnStatus);  // the skill's own statuses on the target
    mend.hits = {hold};
    mend.tail = {10 | 10u << 16};
    SActDesc tremor = MakeAct("tremor", 24);
    tremor.hits = {Hit(10, 12, 2, 2000, 1000, 4000), Hit(16, 18, 3, 200, 50)};
    for (SMotionSkillDmgKeyFrame& h : tremor.hits) {
        h.SetI32(skillhit::kShapeKind, 3);  // a circle about the point cast at, of the skill's radius
        h.SetI32(skillhit::kShapeA, 400);
    }
    tremor.tail = {20 | 18u << 16};
    for (const SActDesc& a : {volley, mend, tremor}) acts.push_back(a);
    SMotionFileDesc file;
    file.version = 2;
    file.groups = {{"default", acts, {}}};
    return file;
}

}  // namespace motiontest
