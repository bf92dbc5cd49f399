// The persistence of the input geometry's editor objects: the link and volume block of a
// main navigation file (links, volumes, link triangles, find-path points; little-endian,
// no padding) and the text side file (mesh file name, links, volumes). Every count of a
// block is checked in 64 bits against its size before anything changes.
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "navbuild/zor_navinputgeom.h"
#include "runtime/zor_bytecodec.h"

namespace {

// Moves the editor objects between memory and two stored forms. The binary pair, GetConAndMeshDate
// and LoadConAndMeshDate, must agree field by field on order and width, and both take their sizes
// from BlockSize. The text pair, Save and Load, shares one letter per row kind: f for the mesh, c
// for a link, v for a volume followed by its point rows. Both loaders gather or check their input
// before they replace the object's lists.
constexpr uint32_t kLinkRecord = 40;
// 36 floats of points (144 bytes), hmin, hmax, the point count and the area: 144 + 4 * 4 = 160.
// Unused point slots are stored as well, so the record's size is fixed.
constexpr uint32_t kVolumeRecord = 160;
constexpr uint32_t kTriangleRecord = 40;
constexpr uint32_t kPointRecord = 16;
constexpr uint32_t kCountsOld = 12;  // link, volume and link triangle counts
constexpr uint32_t kCountsNew = 16;  // and the find-path point count, from version 11
constexpr unsigned int kPointsFromVersion = 11;
constexpr int kRowSize = 512;

// The 64-bit parameters keep the products from wrapping even for the largest 32-bit counts. With a
// 16-byte header, 2 links, 1 volume, 3 triangles and 1 point: 16 + 80 + 160 + 120 + 16 = 392.
uint64_t BlockSize(uint64_t header, uint64_t links, uint64_t volumes, uint64_t tris, uint64_t points) {
    return header + kLinkRecord * links + kVolumeRecord * volumes + kTriangleRecord * tris +
           kPointRecord * points;
}

// Copies the next row of buf..bufEnd into row (at most len - 1 characters and a zero):
// blanks before its first character skipped, carriage returns dropped, a newline ending it.
char* parseRow(char* buf, char* bufEnd, char* row, int len) {
    bool start = true;
    bool done = false;
    int n = 0;
    while (buf < bufEnd && !done) {
        const char c = *buf++;
        switch (c) {
            case '\n':
                // A newline before any character is skipped, so empty lines never come back as
                // rows. For "\r\n  c 1\r\n" the row is "c 1".
                if (start) break;
                done = true;
                break;
            case '\r':
                break;
            case '\t':
            case ' ':
                if (start) break;
                [[fallthrough]];
            default:
                start = false;
                row[n++] = c;
                // A full row stops here without consuming the rest of its line, which the next
                // call returns as a row of its own.
                if (n >= len - 1) done = true;
                break;
        }
    }
    // n is at most len - 1, so the zero always fits. Input with nothing but blanks gives an empty
    // row.
    row[n] = '\0';
    return buf;
}

}  // namespace

// On success the caller owns data and must free it with delete[]; on false, data and size are left
// as they were.
bool SInputGeom::GetConAndMeshDate(unsigned char*& data, unsigned int& size) const {
    // A count equal to its limit is refused too, the same bound LoadConAndMeshDate applies.
    if (m_OffMeshConCount >= kNavMaxOffMeshCons || m_VolumeCount >= kNavMaxVolumes) return false;
    const uint64_t total =
        BlockSize(kCountsNew, m_OffMeshConCount, m_VolumeCount, m_LinkTris.size(), m_FindPathPoints.size());
    // The size goes back through an unsigned int, so a larger total could not be reported whole.
    if (total > UINT32_MAX) return false;
    unsigned char* out = new (std::nothrow) unsigned char[total];
    if (!out) return false;
    SByteWriter w(out, total);
    w.Put<uint32_t>(static_cast<uint32_t>(m_OffMeshConCount))
        .Put<uint32_t>(static_cast<uint32_t>(m_VolumeCount));
    w.Put<uint32_t>(static_cast<uint32_t>(m_LinkTris.size()));
    w.Put<uint32_t>(static_cast<uint32_t>(m_FindPathPoints.size()));
    for (int i = 0; i < m_OffMeshConCount; ++i) {
        for (int k = 0; k < 6; ++k) w.Put<float>(m_OffMeshConVerts[i * 6 + k]);
        w.Put<float>(m_OffMeshConRads[i]);
        w.Put<uint32_t>(m_OffMeshConDirs[i])
            .Put<uint32_t>(m_OffMeshConAreas[i])
            .Put<uint32_t>(m_OffMeshConFlags[i]);
    }
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        for (float f : v.verts) w.Put<float>(f);
        w.Put<float>(v.hmin).Put<float>(v.hmax).Put<int32_t>(v.nverts).Put<int32_t>(v.area);
    }
    for (const STriangles& t : m_LinkTris) {
        for (const float* p : {t.a, t.b, t.c}) w.Put<float>(p[0]).Put<float>(p[1]).Put<float>(p[2]);
        w.Put<uint32_t>(t.flag);
    }
    for (const SFindPathPoint& p : m_FindPathPoints) {
        w.Put<float>(p.pos[0]).Put<float>(p.pos[1]).Put<float>(p.pos[2]).Put<uint32_t>(p.value);
    }
    if (!w.Ok()) {
        delete[] out;
        return false;
    }
    data = out;
    size = static_cast<unsigned int>(total);
    return true;
}

// Returns false only before the first member changes. Bytes after the last record are allowed, as
// the block's size is compared with a lower bound.
bool SInputGeom::LoadConAndMeshDate(const unsigned char* data, unsigned int size, unsigned int version) {
    if (!data) return false;
    const bool withPoints = version >= kPointsFromVersion;
    SByteReader r(data, size);
    const uint32_t links = r.U32(), volumes = r.U32(), tris = r.U32();
    const uint32_t points = withPoints ? r.U32() : 0;
    if (!r.Ok() || links >= kNavMaxOffMeshCons || volumes >= kNavMaxVolumes) return false;
    // This also bounds the memory taken below: the triangle and point lists are sized from counts
    // that the block's own bytes must cover.
    if (BlockSize(withPoints ? kCountsNew : kCountsOld, links, volumes, tris, points) > size) return false;
    // A volume record holds 3 to 12 points; a block with any other count is refused whole.
    const size_t volumesAt = r.Pos() + size_t{kLinkRecord} * links;
    for (uint32_t i = 0; i < volumes; ++i) {
        // The point count lies after 36 floats, hmin and hmax: 36 * 4 + 8 = 152. Peeking with At
        // leaves the reader at the first link for the copying below.
        const int32_t n = r.At<int32_t>(volumesAt + size_t{kVolumeRecord} * i + 152);
        if (n < kNavMinVolumePoints || n > kNavMaxVolumePoints) return false;
    }

    m_OffMeshConCount = static_cast<int32_t>(links);
    m_VolumeCount = static_cast<int32_t>(volumes);
    m_LinkTris.assign(tris, STriangles{});
    // Before version 11 the block carries no points, and the present list stays as it is.
    if (withPoints) m_FindPathPoints.assign(points, SFindPathPoint{});
    for (uint32_t i = 0; i < links; ++i) {
        for (int k = 0; k < 6; ++k) m_OffMeshConVerts[i * 6 + k] = r.F32();
        m_OffMeshConRads[i] = r.F32();
        // Stored in 32 bits but kept in a byte, so only the low 8 bits survive: 257 becomes 1.
        m_OffMeshConDirs[i] = static_cast<unsigned char>(r.U32());
        m_OffMeshConAreas[i] = static_cast<unsigned char>(r.U32());
        m_OffMeshConFlags[i] = static_cast<unsigned short>(r.U32());
    }
    for (uint32_t i = 0; i < volumes; ++i) {
        SConvexVolume& v = m_Volumes[i];
        for (float& f : v.verts) f = r.F32();
        v.hmin = r.F32();
        v.hmax = r.F32();
        v.nverts = r.I32();
        v.area = r.I32();
    }
    for (STriangles& t : m_LinkTris) {
        for (float* p : {t.a, t.b, t.c}) r.Read(p[0]).Read(p[1]).Read(p[2]);
        t.flag = r.U32();
    }
    for (size_t i = 0; withPoints && i < m_FindPathPoints.size(); ++i) {
        SFindPathPoint& p = m_FindPathPoints[i];
        r.Read(p.pos[0]).Read(p.pos[1]).Read(p.pos[2]);
        p.value = r.U32();
    }
    return true;
}

// Needs a mesh, because the first row holds its file name. After a failed write the later ones are
// skipped, but the file is still closed.
bool SInputGeom::Save(const char* path) const {
    if (!m_Mesh || !path) return false;
    std::FILE* fp = std::fopen(path, "w");
    if (!fp) return false;
    bool ok = std::fprintf(fp, "f %s\n", m_Mesh->getFileName()) >= 0;
    for (int i = 0; i < m_OffMeshConCount; ++i) {
        const float* v = &m_OffMeshConVerts[i * 6];
        ok = ok && std::fprintf(fp, "c %f %f %f  %f %f %f  %f %d %d %d\n", v[0], v[1], v[2], v[3], v[4], v[5],
                                m_OffMeshConRads[i], m_OffMeshConDirs[i], m_OffMeshConAreas[i],
                                m_OffMeshConFlags[i]) >= 0;
    }
    for (int i = 0; i < m_VolumeCount; ++i) {
        const SConvexVolume& v = m_Volumes[i];
        ok = ok && std::fprintf(fp, "v %d %d %f %f\n", v.nverts, v.area, v.hmin, v.hmax) >= 0;
        for (int j = 0; j < v.nverts; ++j) {
            ok = ok &&
                 std::fprintf(fp, "%f %f %f\n", v.verts[j * 3], v.verts[j * 3 + 1], v.verts[j * 3 + 2]) >= 0;
        }
    }
    // fclose comes first so that it runs whatever ok says; it can also report a failure to write
    // buffered text.
    return std::fclose(fp) == 0 && ok;
}

bool SInputGeom::Load(const char* path) {
    return Load(path, nullptr);
}

// Replaces the mesh, links and volumes; the link triangles and find-path points are not part of
// the text and are not touched here.
bool SInputGeom::Load(const char* path, const char* meshFolder) {
    if (!path) return false;
    std::FILE* fp = std::fopen(path, "rb");
    if (!fp) return false;
    std::vector<char> text;
    char chunk[4096];
    for (size_t n; (n = std::fread(chunk, 1, sizeof(chunk), fp)) > 0;)
        text.insert(text.end(), chunk, chunk + n);
    // The error state has to be read before fclose, after which fp may no longer be used.
    const bool readOk = std::ferror(fp) == 0;
    std::fclose(fp);
    if (!readOk) return false;

    // The rows are read into lists first: a volume cut off before all its points refuses
    // the file with nothing changed.
    std::string meshPath;
    bool hasMesh = false;
    struct SLink {
        float v[6];
        float rad;
        int dir, area, flags;
    };
    std::vector<SLink> links;
    std::vector<SConvexVolume> volumes;
    char row[kRowSize];
    char* src = text.data();
    char* end = text.data() + text.size();
    while (src < end) {
        src = parseRow(src, end, row, kRowSize);
        if (row[0] == 'f') {
            const char* p = row + 1;
            while (*p == ' ' || *p == '\t') ++p;
            if (*p != '\0') {
                meshPath = p;
                hasMesh = true;
            }
        } else if (row[0] == 'c') {
            if (links.size() >= static_cast<size_t>(kNavMaxOffMeshCons)) continue;
            // Zeroed first, because sscanf leaves fields alone that a short row does not supply.
            SLink l{};
            std::sscanf(row + 1, "%f %f %f  %f %f %f %f %d %d %d", &l.v[0], &l.v[1], &l.v[2], &l.v[3],
                        &l.v[4], &l.v[5], &l.rad, &l.dir, &l.area, &l.flags);
            links.push_back(l);
        } else if (row[0] == 'v') {
            // The header's point rows are not consumed here. They come round as ordinary rows and,
            // starting with a digit or a minus sign, match no letter.
            if (volumes.size() >= static_cast<size_t>(kNavMaxVolumes)) continue;
            SConvexVolume v{};
            std::sscanf(row + 1, "%d %d %f %f", &v.nverts, &v.area, &v.hmin, &v.hmax);
            const int n = v.nverts;
            for (int j = 0; j < n; ++j) {
                if (src >= end) return false;
                src = parseRow(src, end, row, kRowSize);
                float p[3] = {0, 0, 0};
                std::sscanf(row, "%f %f %f", &p[0], &p[1], &p[2]);
                // Points past the twelfth are read but not stored, which keeps the copy inside
                // verts while src still moves to the next object.
                if (j < kNavMaxVolumePoints) std::memcpy(&v.verts[j * 3], p, sizeof(p));
            }
            // More points than a volume holds: the volume is refused, its rows consumed.
            if (n >= 0 && n <= kNavMaxVolumePoints) volumes.push_back(v);
        }
    }

    // From here the old content is gone: if the mesh then fails to load, the call returns false
    // without bringing it back.
    m_OffMeshConCount = 0;
    m_VolumeCount = 0;
    m_ChunkyMesh.reset();
    m_Mesh.reset();
    // Only a relative name gets the folder: "maps" and "a.obj" give "maps/a.obj", while "/x/a.obj"
    // stays unchanged.
    if (hasMesh && meshFolder && *meshFolder && meshPath[0] != '/')
        meshPath = std::string(meshFolder) + "/" + meshPath;
    if (hasMesh && !LoadMesh(meshPath.c_str())) return false;
    // The lists were capped while reading, so these writes stay within the fixed arrays.
    for (const SLink& l : links) {
        const int i = m_OffMeshConCount++;
        std::memcpy(&m_OffMeshConVerts[i * 6], l.v, sizeof(l.v));
        m_OffMeshConRads[i] = l.rad;
        m_OffMeshConDirs[i] = static_cast<unsigned char>(l.dir);
        m_OffMeshConAreas[i] = static_cast<unsigned char>(l.area);
        m_OffMeshConFlags[i] = static_cast<unsigned short>(l.flags);
    }
    for (const SConvexVolume& v : volumes) m_Volumes[m_VolumeCount++] = v;
    return true;
}
