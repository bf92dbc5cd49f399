/*
 * Fills six fixed-point tables from single-precision trigonometry, then answers angle, rotation
 * and projection queries with wide integer arithmetic. Init must succeed first, because the
 * lookups index the tables without a null test. Direction queries reduce a vector to a cosine or
 * tangent in units of m_P and turn that into an angle through AngleACos or AngleAtan; rotations
 * read sine and cosine and divide the unit out again. ReflectDir and Pow compute in floating point
 * and use no table. The SLogicVector methods work through the shared g_MathUtility.
 */
#include "runtime/zor_logicmath.h"

#include <cmath>
#include <new>

#include "runtime/zor_logicint.h"

using namespace zor_logicint;

SLogicMath g_MathUtility;

namespace {

constexpr float kTwoPi = 6.2831855f;

// Float to integer as the hardware converts: toward zero, and -2^31 for anything out of range.
int32_t Trunc(float f) {
    // The negated test sends NaN to INT32_MIN as well. The upper bound is 2^31 itself because
    // INT32_MAX has no exact float, and casting a value outside the range would be undefined.
    if (!(f >= -2147483648.0f && f < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(f);
}

int32_t* NewTable(int64_t n) {
    return n > 0 ? new (std::nothrow) int32_t[n] : nullptr;
}

void FreeTable(int32_t*& t) {
    delete[] t;
    t = nullptr;
}

}  // namespace

void SLogicMath::FreeTables() {
    FreeTable(m_Sin);
    FreeTable(m_Cos);
    FreeTable(m_Tan);
    FreeTable(m_ASin);
    FreeTable(m_ACos);
    FreeTable(m_ATan);
}

int32_t SLogicMath::Init(uint32_t sqrtLen, uint32_t steps, uint32_t unit) {
    m_N = static_cast<int32_t>(sqrtLen);
    m_S = static_cast<int32_t>(steps);
    m_H = static_cast<int32_t>(steps >> 1);
    m_P = static_cast<int32_t>(unit);
    if (unit == 0) return 0;
    // A repeated Init would leak the earlier tables without this. When an allocation below fails,
    // the tables that succeeded stay owned until UnInit or a later Init frees them.
    FreeTables();
    m_Sin = NewTable(m_S);
    m_Cos = NewTable(m_S);
    m_Tan = NewTable(m_S);
    m_ASin = NewTable(2 * int64_t{m_P});
    m_ACos = NewTable(2 * int64_t{m_P});
    m_ATan = NewTable(m_H);
    if (!m_Sin || !m_Cos || !m_Tan || !m_ASin || !m_ACos || !m_ATan) return 0;

    const float fp = static_cast<float>(m_P);
    const float fs = static_cast<float>(m_S);
    for (int32_t i = 0; i < m_S; ++i) {
        float x = (kTwoPi * static_cast<float>(i)) / fs;
        m_Sin[i] = Trunc(fp * std::sin(x));
        m_Cos[i] = Trunc(fp * std::cos(x));
        m_Tan[i] = Trunc(fp * std::tan(x));
        int32_t j = i / 2;
        if (j < m_H) {
            float y = (static_cast<float>(j - m_H / 2) * kTwoPi) / fs;
            // Entry 0 stands for minus a quarter turn, where the product leaves the int32 range
            // and Trunc gives INT32_MIN. It is thus the lowest entry whatever sign the float
            // tangent has there, which keeps the table ascending for the search in AngleAtan.
            m_ATan[j] = Trunc(fp * std::tan(y));
        }
    }
    const float k = static_cast<float>(m_S - 1) / kTwoPi;
    for (int32_t i = -m_P; i < m_P; ++i) {
        float x = static_cast<float>(i) / fp;
        m_ASin[i + m_P] = Trunc(k * std::asin(x));
        m_ACos[i + m_P] = Trunc(k * std::acos(x));
    }
    return 1;
}

void SLogicMath::UnInit() {
    FreeTables();
}

int32_t SLogicMath::AngleACos(int32_t v) const {
    if (v < -m_P) return m_S / 2;
    if (v >= m_P) return 0;
    int32_t a = m_ACos[v + m_P];
    return a < 0 ? a + m_S : a;
}

int32_t SLogicMath::AngleASin(int32_t v) const {
    if (v < -m_P) return -m_S / 4 + m_S;
    if (v >= m_P) return m_S / 4;
    // Negative arcsines wrap into the upper part of the turn: v = -32768 is a sine of -0.5, the
    // table holds -5461 and the result is 60075.
    int32_t a = m_ASin[v + m_P];
    return a < 0 ? a + m_S : a;
}

int32_t SLogicMath::AngleAtan(int32_t t) const {
    if (t < m_ATan[0]) return 65536 - m_H / 2;
    if (t > m_ATan[m_H - 1]) return m_H / 2;
    if (t <= m_ATan[1]) return -m_H / 2 + m_S;
    int32_t lo = 0;
    // Stops one short of the last index because the loop reads mid + 1. The lower entry of the
    // matching pair gives the angle: t = -3 lies between entries 16383 (-6) and 16384 (0), so a is
    // -1, wrapped to 65535.
    int32_t hi = m_H - 2;
    int32_t mid = 0;
    while (lo <= hi) {
        mid = lo + (hi - lo) / 2;
        if (t >= m_ATan[mid] && t <= m_ATan[mid + 1]) break;
        if (t >= m_ATan[mid]) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    int32_t a = mid - m_H / 2;
    return a < 0 ? a + m_S : a;
}

int32_t SLogicMath::AngleAtan(int32_t x, int32_t y) const {
    if (x == 0) return 0;
    return AngleAtan(Div64To32(static_cast<__int128>(m_P) * y, x));
}

int32_t SLogicMath::RotByZAxis(int32_t x, int32_t y) const {
    if (y == 0) return x >= 0 ? 0 : m_S / 2;
    // 128-bit intermediates: the same result as 64 bits wherever those do not overflow.
    __int128 xx = static_cast<__int128>(x) * x;
    // Squared cosine in units of m_P squared. With y nonzero the quotient stays below m_P; the
    // root loses the sign of x, which is put back afterwards. For (1, 1) the quotient is 32768, q
    // is 2^31, c is 46340 and the angle 8192.
    __int128 q = (xx * m_P) / (xx + static_cast<__int128>(y) * y) * m_P;
    int32_t c = Sqrt(static_cast<int64_t>(q));
    if (x < 0) c = -c;
    int32_t a = AngleACos(c);
    // The arccosine covers only half a turn, so y < 0 mirrors it. The extra - 1 keeps an arccosine
    // of 0 below m_S; (1, -1) gives 65535 - 8192 = 57343.
    if (y < 0) a = m_S - 1 - a;
    return a < 0 ? a + m_S : a;
}

void SLogicMath::RotVectorByZAxis(const SLogicVectorBase& v, const int32_t& angle,
                                  SLogicVectorBase& out) const {
    int32_t x = 0;
    int32_t y = 0;
    TransDeltaLocalToWorld(v.x, v.y, angle, x, y);
    out.x = x;
    out.y = y;
    out.z = v.z;
}

void SLogicMath::TransDeltaLocalToWorld(int32_t dx, int32_t dy, int32_t angle, int32_t& outX,
                                        int32_t& outY) const {
    int64_t s = AngleSin(angle);
    int64_t c = AngleCos(angle);
    int32_t x = Div64To32(c * dx - s * dy, m_P);
    int32_t y = Div64To32(s * dx + c * dy, m_P);
    outX = x;
    outY = y;
}

void SLogicMath::TransDeltaLocalToWorld(int32_t x, int32_t y, int32_t z, int32_t angleZ, int32_t angleY,
                                        int32_t angleX, int32_t& outX, int32_t& outY, int32_t& outZ) const {
    // Each stage works on the rounded result of the one before, so the order matters. Positive
    // angles turn y towards z, z towards x and x towards y: angleY 16384 alone takes (0, 0, 100)
    // to (100, 0, 0).
    int64_t s1 = AngleSin(angleX), c1 = AngleCos(angleX);
    int32_t y1 = Div64To32(c1 * y - s1 * z, m_P);
    int32_t z1 = Div64To32(s1 * y + c1 * z, m_P);
    int64_t s2 = AngleSin(angleY), c2 = AngleCos(angleY);
    int32_t x2 = Div64To32(s2 * z1 + c2 * x, m_P);
    int32_t z2 = Div64To32(c2 * z1 - s2 * x, m_P);
    int64_t s3 = AngleSin(angleZ), c3 = AngleCos(angleZ);
    outX = Div64To32(c3 * x2 - s3 * y1, m_P);
    outY = Div64To32(s3 * x2 + c3 * y1, m_P);
    outZ = z2;
}

int32_t SLogicMath::CaluLastSpeed(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t speed,
                                  int32_t accel) const {
    if (speed == 0) return 0;
    int32_t dx = Sub32(from.x, to.x);
    int32_t dy = Sub32(from.y, to.y);
    int32_t d = Sqrt(SqSum64(dx, dy, 0));
    if (d == 0) return 0;
    // The flight lasts d / speed, so the first term is the mean climb rate and the second removes
    // half of what accel adds in that time. Equal heights, d 1000, speed 100 and accel -10 give 0
    // - (-50) = 50.
    return Sub32(Div32(Mul32(Sub32(to.z, from.z), speed), d), Div32(Mul32(d, accel), Mul32(2, speed)));
}

void SLogicMath::ProjectVector(const SLogicVectorBase& a, const SLogicVectorBase& b,
                               SLogicVectorBase& out) const {
    __int128 len = static_cast<__int128>(Sq64(a.x)) + Sq64(a.y) + Sq64(a.z);
    if (len == 0) {
        out = SLogicVectorBase{};
        return;
    }
    __int128 k = static_cast<__int128>(int64_t{a.x} * b.x) + int64_t{a.y} * b.y + int64_t{a.z} * b.z;
    // Multiplies before dividing to keep the fraction: a (1, 1, 0) and b (4, 0, 0) have k 4 and
    // len 2, giving (2, 2, 0). The result is complete before out is written, so out may be a or b.
    SLogicVectorBase r{Div64To32(k * a.x, len), Div64To32(k * a.y, len), Div64To32(k * a.z, len)};
    out = r;
}

int32_t SLogicMath::AngleBetweenLine(const SLogicVectorBase& a, const SLogicVectorBase& b) const {
    int64_t m = int64_t{Sqrt(SqSum64(a.x, a.y, a.z))} * Sqrt(SqSum64(b.x, b.y, b.z));
    if (m == 0) return 0;
    __int128 dot = static_cast<__int128>(int64_t{a.x} * b.x) + int64_t{a.y} * b.y + int64_t{a.z} * b.z;
    // Truncated roots can push the ratio past m_P, which AngleACos clamps: (1, 1, 0) against
    // itself has m = 1 and dot = 2, so 131072 becomes angle 0.
    return AngleACos(Div64To32(dot * m_P, m));
}

SLogicVectorBase SLogicMath::ReflectDir(const SLogicVectorBase& dir, const SLogicVectorBase& normal) const {
    float nx = static_cast<float>(normal.x), ny = static_cast<float>(normal.y),
          nz = static_cast<float>(normal.z);
    float len = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(len > 0.0f)) return dir;
    float r = 1.0f / len;
    float ux = nx * r, uy = ny * r, uz = nz * r;
    float dot =
        static_cast<float>(dir.x) * ux + static_cast<float>(dir.y) * uy + static_cast<float>(dir.z) * uz;
    float k = dot + dot;
    return SLogicVectorBase{Sub32(dir.x, Trunc(ux * k)), Sub32(dir.y, Trunc(uy * k)),
                            Sub32(dir.z, Trunc(uz * k))};
}

double SLogicMath::Pow(double a, double b) const {
    return std::pow(a, b);
}
double SLogicMath::Pow(int a, double b) const {
    return std::pow(static_cast<double>(a), b);
}
double SLogicMath::Pow(double a, int b) const {
    return std::pow(a, static_cast<double>(b));
}

void SLogicVector::Normalize() {
    int32_t l = g_MathUtility.Sqrt(SqSum64(x, y, z));
    if (l == 0) return;
    x = Div64To32(int64_t{x} * 65536, l);
    y = Div64To32(int64_t{y} * 65536, l);
    z = Div64To32(int64_t{z} * 65536, l);
}

void SLogicVector::Extend(const SLogicVector& dir, int32_t dist) {
    int32_t l = g_MathUtility.Sqrt(SqSum64(dir.x, dir.y, dir.z));
    if (l == 0) return;
    // The three offsets are computed before x changes, so dir may be this vector itself.
    int32_t ex = Div64To32(int64_t{dir.x} * dist, l);
    int32_t ey = Div64To32(int64_t{dir.y} * dist, l);
    int32_t ez = Div64To32(int64_t{dir.z} * dist, l);
    x = Add32(x, ex);
    y = Add32(y, ey);
    z = Add32(z, ez);
}

void SLogicVector::ExtendByAngle(int32_t angle, int32_t dist) {
    // The shift by 16 stands in for a division by m_P and holds only while the unit is 65536.
    x = Add32(x, Wrap32((int64_t{g_MathUtility.AngleCos(angle)} * dist) >> 16));
    y = Add32(y, Wrap32((int64_t{g_MathUtility.AngleSin(angle)} * dist) >> 16));
}
