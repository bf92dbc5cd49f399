#include "tools/bot/zor_botmissle.h"

#include <cstring>

namespace bot {

namespace {

// Reads little-endian fields in order from a body whose length was checked.
class SFieldReader {
public:
    explicit SFieldReader(const Bytes& b) : m_B(b) {}
    template <class T>
    void operator()(T& v) {
        std::memcpy(&v, m_B.data() + m_At, sizeof v);
        m_At += sizeof v;
    }
    template <class T, size_t N>
    void operator()(T (&v)[N]) {
        for (T& e : v) (*this)(e);
    }

private:
    const Bytes& m_B;
    size_t m_At = 1;
};

}  // namespace

bool ReadMissle(const SServerMsg& msg, SMissleMsg& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.empty()) return false;
    const size_t want = b[0] == kMsgMissleAll         ? 47
                        : b[0] == kMsgMissleAllLine   ? 52
                        : b[0] == kMsgMissleBasicLine ? 27
                        : b[0] == kMsgMissleBasic     ? 22
                        : b[0] == kMsgMissleRmv       ? 6
                                                      : 0;
    if (want == 0 || b.size() != want) return false;
    out = SMissleMsg{};
    out.kind = b[0];
    SFieldReader r(b);
    r(out.missleId);
    switch (out.kind) {
        case kMsgMissleAll: {
            uint16_t age = 0;
            r(out.templateId), r(out.skillId), r(out.pos), r(out.dir), r(out.speed), r(out.zSpeed);
            r(out.launcherId), r(out.targetId), r(age);
            out.age = age;
            break;
        }
        case kMsgMissleAllLine:
            r(out.templateId), r(out.skillId), r(out.launcherId), r(out.targetId), r(out.age), r(out.scale);
            r(out.rotation), r(out.pos), r(out.condVel), r(out.cond), r(out.frame), r(out.speedBoundsValid);
            break;
        case kMsgMissleBasicLine:
            r(out.pos), r(out.condVel), r(out.cond), r(out.frame), r(out.speedBoundsValid);
            break;
        case kMsgMissleBasic:
            r(out.pos), r(out.speed), r(out.zSpeed), r(out.speedBoundsValid);
            break;
        default:
            r(out.rmvKind);
            break;
    }
    return true;
}

bool ReadMissleLaunch(const SServerMsg& msg, SMissleLaunchMsg& out) {
    const Bytes& b = msg.body;
    if (msg.kind != SMsgKind::kWorld || b.empty()) return false;
    const size_t want = b[0] == kMsgMissleLaunch       ? 29
                        : b[0] == kMsgMissleLaunchPos  ? 41
                        : b[0] == kMsgMissleFromMissle ? 32
                                                       : 0;
    if (want == 0 || b.size() != want) return false;
    out = SMissleLaunchMsg{};
    out.kind = b[0];
    SFieldReader r(b);
    if (out.kind == kMsgMissleFromMissle) {
        r(out.carrierId), r(out.pos), r(out.p), r(out.seed), r(out.launchKind);
        return true;
    }
    r(out.casterId), r(out.skillId), r(out.p);
    if (out.kind == kMsgMissleLaunchPos) r(out.pos);
    r(out.hitIndex), r(out.castTime), r(out.seed), r(out.pursuitDir), r(out.launchKind);
    return true;
}

}  // namespace bot
