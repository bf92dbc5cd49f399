// The input triangle soup of the navigation builder: vertices (x, y up, z), triangles of
// three vertex indices, one unit normal per triangle and one enable flag per three vertex
// slots (a triangle's flag is the entry at its first vertex index / 3; 0 leaves it out of
// builds). Filled from OBJ text, from vertex and index arrays, or piece by piece from the
// editor host's scene triangles. The object owns its four arrays; its readers (the tile
// build, the chunky index, the drawing) use them directly. Called on the builder's thread
// only.
#pragma once

#include <cstddef>
#include <cstdint>

class SRCMeshLoaderObj {
public:
    static constexpr int kMaxFileName = 260;
    static constexpr int kMaxRow = 511;         // characters of one text row
    static constexpr int kMaxFaceIndices = 32;  // indices read from one face row

    SRCMeshLoaderObj() = default;
    ~SRCMeshLoaderObj();
    SRCMeshLoaderObj(const SRCMeshLoaderObj&) = delete;
    SRCMeshLoaderObj& operator=(const SRCMeshLoaderObj&) = delete;

    // Appends the OBJ text mesh of the file at path and records its name; false when the
    // file cannot be opened or read into memory. Rows it cannot use are dropped.
    bool Load(const char* path);
    // Appends OBJ text as the file load does, without a file name; false when memory runs out.
    bool LoadText(const char* text, size_t size);
    // Appends nverts vertices (3 floats each) and ntris index triples as given; triples that
    // index past the vertices are dropped. False for a null array or when memory runs out.
    bool Load(const float* verts, int nverts, const unsigned int* tris, int ntris);
    // Appends a triangle of three new vertices, divided by the world scale when scaled is
    // not 0, whose triple gets flag.
    void AddTriangle(const float* a, const float* b, const float* c, unsigned int scaled, unsigned int flag);
    // Append nverts vertices, enabled, and ntris index triples relative to them; triples
    // that index past them are dropped. The 32-bit form divides by the world scale when
    // scaled is not 0.
    void AddVertex(const float* verts, int nverts, const unsigned short* tris, int ntris);
    void AddVertex(const float* verts, int nverts, const unsigned int* tris, int ntris, unsigned int scaled);
    // Appends the triangle a, b, c (indices unchecked) with its normal.
    void AddIndex(int a, int b, int c);

    const char* getFileName() const { return m_FileName; }
    const float* getVerts() const { return m_Verts; }
    const int* getTris() const { return m_Tris; }
    const float* getNormals() const { return m_Normals; }
    // The builder's stages read the flags and the driver rewrites them.
    unsigned int* getFlags() { return m_Flags; }
    const unsigned int* getFlags() const { return m_Flags; }
    int getVertCount() const { return m_VertCount; }
    int getTriCount() const { return m_TriCount; }
    int getVertCap() const { return m_VertCap; }
    int getTriCap() const { return m_TriCap; }

private:
    // Append one entry during a load, doubling cap (8 from 0) when it is full; false when
    // memory runs out.
    bool addVer(float x, float y, float z, int& cap);
    bool addTri(int a, int b, int c, int& cap);
    // Remake the vertex and flag arrays, resp. the triangle and normal arrays, at cap.
    bool ReserveVerts(int cap);
    bool ReserveTris(int cap);
    // The capacity AddVertex grows to for n more entries beyond count.
    static int GrowFor(int count, int cap, int n);
    // Read one text row, resp. the indices of a face row; false when memory runs out.
    bool ReadRow(const char* row);
    bool ReadFace(const char* text);
    // Enables every triple from the one holding vertex first to the last vertex.
    void EnableFrom(int first);
    void CalcNormals(int from);
    template <typename Index>
    void AppendIndexed(const float* verts, int nverts, const Index* tris, int ntris, bool scaled);

    char m_FileName[kMaxFileName] = {};
    float* m_Verts = nullptr;         // 3 per vertex of capacity
    int* m_Tris = nullptr;            // 3 per triangle of capacity
    float* m_Normals = nullptr;       // 3 per triangle of capacity
    unsigned int* m_Flags = nullptr;  // one per started triple of vertex capacity
    int m_VertCount = 0;
    int m_TriCount = 0;
    int m_VertCap = 0;
    int m_TriCap = 0;
};
