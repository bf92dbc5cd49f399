// The headless renderer of the builder's drawings: SNavDrawRecorder keeps what the
// collector keeps (points, lines, triangle chunks) and also the quads the collector drops;
// SNavDrawText writes the lists as text, one vertex a row; SNavDrawRaster paints them into
// a top view (x right, z down) or a side view (x right, height up) with a depth test,
// colour lane 0 red, 1 green, 2 blue, alpha ignored; SNavWritePng and SNavReadPng store and
// read such a picture. A recorder belongs to one thread.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "navbuild/zor_navdebugdraw.h"

class SNavDrawRecorder : public SDUDebugDraw {
public:
    void Vertex(const float* p, unsigned int col) override { Vertex(p[0], p[1], p[2], col); }
    void Vertex(float x, float y, float z, unsigned int col) override;
    void Vertex(const int* p, unsigned int col) override { Vertex(p[0], p[1], p[2], col); }
    void Vertex(int x, int y, int z, unsigned int col) override;

    const std::vector<SNavDBVertex>& GetQuads() const { return m_Quads; }
    // The triangle vertices of every chunk, in order.
    std::vector<SNavDBVertex> GetTris() const;

private:
    std::vector<SNavDBVertex> m_Quads;  // consecutive fours are quads
};

// "points n", "lines n", "tris n", "quads n", each followed by its vertices as
// "x y z colour" (three decimals, eight hex digits).
std::string SNavDrawText(const SNavDrawRecorder& r);

enum class SNavDrawView { kTop, kSide };

struct SNavDrawImage {
    int width = 0;
    int height = 0;
    float origin[2] = {0, 0};  // navigation floats at the left and top edges
    float pixel = 1;           // navigation floats per pixel
    std::vector<uint8_t> rgb;  // rows from the top, 3 bytes a pixel

    const uint8_t* At(int px, int py) const { return &rgb[(static_cast<size_t>(py) * width + px) * 3]; }
    // The pixel of a point of the view's plane (x and z, or x and height).
    bool PixelOf(float u, float v, int& px, int& py) const;
};

// The recorder's drawing over its bounds at pixel navigation floats a pixel; at most 4096
// pixels a side (the pixel grows to fit).
SNavDrawImage SNavDrawRaster(const SNavDrawRecorder& r, SNavDrawView view, float pixel);
bool SNavWritePng(const std::string& path, const SNavDrawImage& image);
bool SNavReadPng(const std::string& path, SNavDrawImage& image);
