// SLogicMath: lookup tables (sine, cosine, tangent and their inverses), a square root
// refined from the hardware root, and the integer operations built on them, so that every
// core computes the same result.
// Angles count 65536 steps per turn from +x towards +y; 65536 stands for 1.0.
// The instance owns its tables between Init and UnInit. Init and UnInit run before and
// after the other threads; in between every operation only reads and is safe from any thread.
#pragma once

#include <cmath>
#include <cstdint>

#include "runtime/zor_logicvector.h"

struct SNavBaseShape;

class SLogicMath {
public:
    SLogicMath() = default;

    // (direct root range, angle steps per turn, fixed-point unit) -> 1 on success, 0 on failure.
    // A unit of 0 fails before anything is freed. Only (65535, 65536, 65536) is supported.
    int32_t Init(uint32_t sqrtLen, uint32_t steps, uint32_t unit);
    void UnInit();

    // Root guess refined by one Newton step; can be one above floor(sqrt(v)). Inline: the
    // path search takes one per edge it weighs.
    int32_t Sqrt(int64_t v) const {
        if (v <= 0) return 0;
        if (v < m_N) return Root(v);
        // The guess: the root of v scaled down by the least power of 16 that brings it below
        // the root range, scaled back up (the range length past 16^7).
        int64_t g = m_N;
        for (int k = 2; k <= 14; k += 2) {
            if ((v >> (2 * k)) < m_N) {
                g = int64_t{static_cast<uint32_t>(Root(v >> (2 * k))) << k};
                break;
            }
        }
        if (g == 0) return 0;  // no tables built
        return static_cast<int32_t>(static_cast<uint32_t>((Quotient(v, g) + g) >> 1));
    }

    int32_t AngleSin(const int32_t& angle) const { return m_Sin[TurnIndex(angle)]; }
    int32_t AngleCos(const int32_t& angle) const { return m_Cos[TurnIndex(angle)]; }
    int32_t AngeleTan(const int32_t& angle) const { return m_Tan[TurnIndex(angle)]; }
    int32_t AngleASin(int32_t v) const;
    int32_t AngleACos(int32_t v) const;
    // Angle of a fixed-point tangent, covering the half turn -16384..16384 wrapped to [0, 65536).
    int32_t AngleAtan(int32_t t) const;
    // AngleAtan(y / x); 0 when x is 0.
    int32_t AngleAtan(int32_t x, int32_t y) const;

    // Direction angle of (x, y) in [0, 65536).
    int32_t RotByZAxis(int32_t x, int32_t y) const;
    int32_t RotByZAxis(const SLogicVectorBase& v) const { return RotByZAxis(v.x, v.y); }
    void RotVectorByZAxis(const SLogicVectorBase& v, const int32_t& angle, SLogicVectorBase& out) const;
    void TransDeltaLocalToWorld(int32_t dx, int32_t dy, int32_t angle, int32_t& outX, int32_t& outY) const;
    // Rotates a local offset about X by angleX, then Y by angleY, then Z by angleZ.
    void TransDeltaLocalToWorld(int32_t x, int32_t y, int32_t z, int32_t angleZ, int32_t angleY,
                                int32_t angleX, int32_t& outX, int32_t& outY, int32_t& outZ) const;

    // Vertical start speed with which a body moving horizontally at speed under the vertical
    // acceleration accel reaches the height of to.
    int32_t CaluLastSpeed(const SLogicVectorBase& from, const SLogicVectorBase& to, int32_t speed,
                          int32_t accel) const;
    // Projection of b onto a; (0, 0, 0) when a is zero.
    void ProjectVector(const SLogicVectorBase& a, const SLogicVectorBase& b, SLogicVectorBase& out) const;
    // Angle between the two lines in 0..32768; 0 when either is zero.
    int32_t AngleBetweenLine(const SLogicVectorBase& a, const SLogicVectorBase& b) const;
    // Mirrors dir on the surface with the given normal; a zero normal leaves dir as it is.
    SLogicVectorBase ReflectDir(const SLogicVectorBase& dir, const SLogicVectorBase& normal) const;

    double Pow(double a, double b) const;
    double Pow(int a, double b) const;
    double Pow(double a, int b) const;

    // 1 when the point lies in the shape. Both shape tests are defined with the shapes in
    // nav/zor_navbaseshape.cpp: they consult the navigation's dynamic collision objects.
    int32_t PointIntersetShape(const SLogicVectorBase& point, const SNavBaseShape& shape) const;
    // 1 when b touches a; not symmetric.
    int32_t ShapeIntersetShape(const SNavBaseShape& a, const SNavBaseShape& b) const;

private:
    // floor(sqrt(i)) for 0 <= i < m_N: the correctly rounded single-precision root,
    // truncated. Computed rather than looked up: a 256 KB table costs a cache miss per root.
    static int32_t Root(int64_t i) { return static_cast<int32_t>(std::sqrt(static_cast<float>(i))); }
    // floor(v / g) for v > 0 and 0 < g < 2^31 by the quickest exact division: 32 bits when
    // both fit, else a double quotient, exact below 2^52 (the error stays under 1 / g).
    static int64_t Quotient(int64_t v, int64_t g) {
        if (v < (int64_t{1} << 32)) return static_cast<uint32_t>(v) / static_cast<uint32_t>(g);
        if (v < (int64_t{1} << 52))
            return static_cast<int64_t>(static_cast<double>(v) / static_cast<double>(g));
        return v / g;
    }
    int32_t TurnIndex(int32_t angle) const { return angle >= 0 ? angle % m_S : m_S + angle % m_S - 1; }
    void FreeTables();

    int32_t m_N = 0;     // length of the range of direct roots
    int32_t m_S = 0;     // angle steps per turn
    int32_t m_H = 0;     // half turn, also the arctangent table length
    int32_t m_P = 1000;  // fixed-point unit
    int32_t* m_Sin = nullptr;
    int32_t* m_Cos = nullptr;
    int32_t* m_Tan = nullptr;
    int32_t* m_ASin = nullptr;  // 2P entries, input i at i + P
    int32_t* m_ACos = nullptr;  // same indexing
    int32_t* m_ATan = nullptr;  // H ascending tangents of the angles -S/4 .. S/4 - 1
};

// The process-wide instance; start-up builds it with Init(65535, 65536, 65536).
extern SLogicMath g_MathUtility;
