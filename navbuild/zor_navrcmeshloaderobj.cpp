#include "navbuild/zor_navrcmeshloaderobj.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <new>

#include "nav/zor_navgeom.h"

namespace {

int FlagEntries(int vertCap) {
    return (vertCap + 2) / 3;
}

// Remakes arr with n * cap entries, the first n * used copied and the rest zero.
template <typename T>
bool Remake(T*& arr, int used, int cap, int n) {
    T* next = new (std::nothrow) T[static_cast<size_t>(cap) * n]();
    if (!next) return false;
    if (arr) std::memcpy(next, arr, sizeof(T) * static_cast<size_t>(used) * n);
    delete[] arr;
    arr = next;
    return true;
}

}  // namespace

SRCMeshLoaderObj::~SRCMeshLoaderObj() {
    delete[] m_Verts;
    delete[] m_Tris;
    delete[] m_Normals;
    delete[] m_Flags;
}

bool SRCMeshLoaderObj::ReserveVerts(int cap) {
    if (!Remake(m_Verts, m_VertCount, cap, 3)) return false;
    if (!Remake(m_Flags, FlagEntries(m_VertCount), FlagEntries(cap), 1)) return false;
    m_VertCap = cap;
    return true;
}

bool SRCMeshLoaderObj::ReserveTris(int cap) {
    if (!Remake(m_Tris, m_TriCount, cap, 3)) return false;
    if (!Remake(m_Normals, m_TriCount, cap, 3)) return false;
    m_TriCap = cap;
    return true;
}

int SRCMeshLoaderObj::GrowFor(int count, int cap, int n) {
    int next = cap ? cap * 2 : 8;
    if (next < count + n) next = (cap + n) * 2;
    return next < 8 ? 8 : next;
}

bool SRCMeshLoaderObj::addVer(float x, float y, float z, int& cap) {
    if (m_VertCount + 1 > cap) {
        if (!ReserveVerts(cap ? cap * 2 : 8)) return false;
        cap = m_VertCap;
    }
    float* v = &m_Verts[m_VertCount * 3];
    v[0] = x;
    v[1] = y;
    v[2] = z;
    ++m_VertCount;
    return true;
}

bool SRCMeshLoaderObj::addTri(int a, int b, int c, int& cap) {
    if (m_TriCount + 1 > cap) {
        if (!ReserveTris(cap ? cap * 2 : 8)) return false;
        cap = m_TriCap;
    }
    int* t = &m_Tris[m_TriCount * 3];
    t[0] = a;
    t[1] = b;
    t[2] = c;
    ++m_TriCount;
    return true;
}

void SRCMeshLoaderObj::AddIndex(int a, int b, int c) {
    int cap = m_TriCap;
    if (!addTri(a, b, c, cap)) return;
    CalcNormals(m_TriCount - 1);
}

void SRCMeshLoaderObj::EnableFrom(int first) {
    for (int i = first / 3; i < FlagEntries(m_VertCount); ++i) m_Flags[i] = 1;
}

void SRCMeshLoaderObj::CalcNormals(int from) {
    for (int i = from; i < m_TriCount; ++i) {
        const int* t = &m_Tris[i * 3];
        const float* v0 = &m_Verts[t[0] * 3];
        const float* v1 = &m_Verts[t[1] * 3];
        const float* v2 = &m_Verts[t[2] * 3];
        float e0[3], e1[3];
        for (int j = 0; j < 3; ++j) {
            e0[j] = v1[j] - v0[j];
            e1[j] = v2[j] - v0[j];
        }
        float* n = &m_Normals[i * 3];
        n[0] = e0[1] * e1[2] - e0[2] * e1[1];
        n[1] = e0[2] * e1[0] - e0[0] * e1[2];
        n[2] = e0[0] * e1[1] - e0[1] * e1[0];
        const float d = SNavSqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
        if (d > 0) {
            const float inv = 1.0f / d;
            n[0] *= inv;
            n[1] *= inv;
            n[2] *= inv;
        }
    }
}

void SRCMeshLoaderObj::AddTriangle(const float* a, const float* b, const float* c, unsigned int scaled,
                                   unsigned int flag) {
    if (m_VertCount + 3 > m_VertCap && !ReserveVerts(m_VertCap ? m_VertCap * 2 : 8)) return;
    const int first = m_VertCount;
    for (const float* p : {a, b, c}) {
        float* v = &m_Verts[m_VertCount * 3];
        if (scaled)
            TansToRealWorl(v, p);
        else
            std::memcpy(v, p, sizeof(float) * 3);
        ++m_VertCount;
    }
    m_Flags[first / 3] = flag;
    AddIndex(first, first + 1, first + 2);
}

template <typename Index>
void SRCMeshLoaderObj::AppendIndexed(const float* verts, int nverts, const Index* tris, int ntris,
                                     bool scaled) {
    if (nverts < 0 || ntris < 0) return;
    if (m_VertCount + nverts > m_VertCap && !ReserveVerts(GrowFor(m_VertCount, m_VertCap, nverts))) return;
    if (m_TriCount + ntris > m_TriCap && !ReserveTris(GrowFor(m_TriCount, m_TriCap, ntris))) return;
    const int base = m_VertCount;
    const int firstTri = m_TriCount;
    for (int i = 0; i < nverts; ++i) {
        float* v = &m_Verts[(base + i) * 3];
        if (scaled)
            TansToRealWorl(v, &verts[i * 3]);
        else
            std::memcpy(v, &verts[i * 3], sizeof(float) * 3);
    }
    m_VertCount += nverts;
    EnableFrom(base);
    for (int i = 0; i < ntris; ++i) {
        const Index* t = &tris[i * 3];
        if (t[0] >= static_cast<unsigned>(nverts) || t[1] >= static_cast<unsigned>(nverts) ||
            t[2] >= static_cast<unsigned>(nverts))
            continue;
        int* dst = &m_Tris[m_TriCount * 3];
        dst[0] = base + static_cast<int>(t[0]);
        dst[1] = base + static_cast<int>(t[1]);
        dst[2] = base + static_cast<int>(t[2]);
        ++m_TriCount;
    }
    CalcNormals(firstTri);
}

void SRCMeshLoaderObj::AddVertex(const float* verts, int nverts, const unsigned short* tris, int ntris) {
    AppendIndexed(verts, nverts, tris, ntris, false);
}

void SRCMeshLoaderObj::AddVertex(const float* verts, int nverts, const unsigned int* tris, int ntris,
                                 unsigned int scaled) {
    AppendIndexed(verts, nverts, tris, ntris, scaled != 0);
}

bool SRCMeshLoaderObj::Load(const float* verts, int nverts, const unsigned int* tris, int ntris) {
    if (!verts || !tris) return false;
    const int firstVert = m_VertCount;
    const int firstTri = m_TriCount;
    int vcap = m_VertCap;
    for (int i = 0; i < nverts; ++i)
        if (!addVer(verts[i * 3], verts[i * 3 + 1], verts[i * 3 + 2], vcap)) return false;
    int tcap = m_TriCap;
    for (int i = 0; i < ntris; ++i) {
        const unsigned int* t = &tris[i * 3];
        const unsigned int count = static_cast<unsigned>(m_VertCount);
        if (t[0] >= count || t[1] >= count || t[2] >= count) continue;
        if (!addTri(static_cast<int>(t[0]), static_cast<int>(t[1]), static_cast<int>(t[2]), tcap))
            return false;
    }
    EnableFrom(firstVert);
    CalcNormals(firstTri);
    return true;
}

bool SRCMeshLoaderObj::ReadFace(const char* text) {
    long long face[kMaxFaceIndices];
    int nface = 0;
    const char* p = text;
    while (*p && nface < kMaxFaceIndices) {
        while (*p == ' ' || *p == '\t') ++p;
        const char* start = p;
        while (*p && *p != ' ' && *p != '\t') ++p;
        char token[kMaxRow + 1];
        size_t len = static_cast<size_t>(p - start);
        const void* slash = std::memchr(start, '/', len);
        if (slash) len = static_cast<size_t>(static_cast<const char*>(slash) - start);
        if (len == 0) continue;
        std::memcpy(token, start, len);
        token[len] = 0;
        const long long n = std::strtol(token, nullptr, 10);
        face[nface++] = n > 0 ? n - 1 : n < 0 ? m_VertCount + n : -1;
    }
    if (nface < 3) return true;
    auto valid = [this](long long i) { return i >= 0 && i < m_VertCount; };
    int cap = m_TriCap;
    for (int i = 2; i < nface; ++i) {
        if (!valid(face[0]) || !valid(face[i - 1]) || !valid(face[i])) continue;
        if (!addTri(static_cast<int>(face[0]), static_cast<int>(face[i - 1]), static_cast<int>(face[i]), cap))
            return false;
    }
    return true;
}

bool SRCMeshLoaderObj::ReadRow(const char* row) {
    if (row[0] == 'v') {
        if (row[1] == 'n' || row[1] == 't') return true;
        float x = 0, y = 0, z = 0;
        std::sscanf(row + 1, "%f %f %f", &x, &y, &z);
        int cap = m_VertCap;
        return addVer(x, y, z, cap);
    }
    if (row[0] == 'f') return ReadFace(row + 1);
    return true;
}

bool SRCMeshLoaderObj::LoadText(const char* text, size_t size) {
    const int firstVert = m_VertCount;
    const int firstTri = m_TriCount;
    char row[kMaxRow + 1];
    int len = 0;
    for (size_t i = 0; i <= size; ++i) {
        const bool end = i == size;
        const char c = end ? 0 : text[i];
        if (c == '\r' || c == '\\') continue;
        if (!end && len == 0 && (c == ' ' || c == '\t' || c == '\n')) continue;
        if (!end && c != '\n') {
            row[len++] = c;
            if (len < kMaxRow) continue;
        }
        row[len] = 0;
        if (len > 0 && !ReadRow(row)) return false;
        len = 0;
    }
    EnableFrom(firstVert);
    CalcNormals(firstTri);
    return true;
}

bool SRCMeshLoaderObj::Load(const char* path) {
    FILE* fp = std::fopen(path, "rb");
    if (!fp) return false;
    std::fseek(fp, 0, SEEK_END);
    const long size = std::ftell(fp);
    std::fseek(fp, 0, SEEK_SET);
    char* buf = size >= 0 ? new (std::nothrow) char[static_cast<size_t>(size) + 1] : nullptr;
    if (!buf) {
        std::fclose(fp);
        return false;
    }
    const size_t got = std::fread(buf, 1, static_cast<size_t>(size), fp);
    std::fclose(fp);
    const bool ok = LoadText(buf, got);
    delete[] buf;
    std::snprintf(m_FileName, sizeof(m_FileName), "%s", path);
    return ok;
}
