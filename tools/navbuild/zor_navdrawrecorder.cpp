/*
 * Records debug drawing as lists of coloured vertices and turns them into text or into a picture
 * that can be saved and read as PNG. Quads go to a list of the recorder's own, and the other
 * primitives go to the base class. For a picture, all vertices are projected first to find the
 * bounds, which fix origin, scale and size; then triangles, quads, lines and points are painted in
 * that order, with a depth for each pixel deciding what stays visible. Origin and scale exist only
 * in memory, so whoever reads a PNG must restore them before using PixelOf.
 */
#include "zor_navdrawrecorder.h"

#include <png.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

namespace {

// The longest side of a picture in pixels; a larger drawing is made coarser, not cut off.
constexpr int kMaxSide = 4096;

// u runs to the right, v runs down the picture, and a greater depth is nearer to the viewer.
struct SProjected {
    float u, v, depth;
};

// Picture rows grow downwards, so the side view negates the height: a point 64 up gets v -64 and
// lands above the floor at 0.
SProjected Project(const SNavDBVertex& p, SNavDrawView view) {
    // Top: looking down, the higher point in front. Side: looking along +z, the nearer in front.
    return view == SNavDrawView::kTop ? SProjected{p.x, p.z, p.y} : SProjected{p.x, -p.y, -p.z};
}

// Keeps a reference to the image, whose size, origin, scale and pixel buffer must be set before
// the canvas is made. Depths start at the lowest float, so the first thing plotted on a pixel
// shows.
class SCanvas {
public:
    SCanvas(SNavDrawImage& image)
        : m_Image(image), m_Depth(static_cast<size_t>(image.width) * image.height, -FLT_MAX) {}

    void Plot(float fx, float fy, float depth, unsigned int col) {
        // floor and not a plain cast, which would round -0.5 to 0 and draw things left of the
        // picture in its first column.
        const int x = static_cast<int>(std::floor(fx)), y = static_cast<int>(std::floor(fy));
        if (x < 0 || y < 0 || x >= m_Image.width || y >= m_Image.height) return;
        const size_t i = static_cast<size_t>(y) * m_Image.width + x;
        // Equal depth passes, so the later of two things at the same depth wins. That lets an edge
        // line show on the face it borders.
        if (depth < m_Depth[i]) return;
        m_Depth[i] = depth;
        uint8_t* px = &m_Image.rgb[i * 3];
        // Red is the lowest byte, and the top byte is ignored: 0x400070ff becomes 255, 112, 0.
        px[0] = static_cast<uint8_t>(col & 0xff);
        px[1] = static_cast<uint8_t>((col >> 8) & 0xff);
        px[2] = static_cast<uint8_t>((col >> 16) & 0xff);
    }
    void Line(const SProjected& a, const SProjected& b, unsigned int col) {
        const float ax = X(a), ay = Y(a), bx = X(b), by = Y(b);
        // One step for each pixel along the longer axis leaves no gaps: (0, 0) to (10, 4) takes 10
        // steps and 11 plots. At least one step avoids dividing by zero when both ends are the
        // same.
        const int steps =
            std::max(1, static_cast<int>(std::ceil(std::max(std::fabs(bx - ax), std::fabs(by - ay)))));
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(steps);
            Plot(ax + (bx - ax) * t, ay + (by - ay) * t, a.depth + (b.depth - a.depth) * t, col);
        }
    }
    // Fills the pixels whose centres the triangle covers; nothing for one seen edge-on.
    void Triangle(const SProjected& a, const SProjected& b, const SProjected& c, unsigned int col) {
        const float x0 = X(a), y0 = Y(a), x1 = X(b), y1 = Y(b), x2 = X(c), y2 = Y(c);
        // Twice the signed area. The weights below are divided by it, so the sign cancels and
        // triangles of either winding are filled.
        const float area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (std::fabs(area) < 1e-6f) return;
        // The box around the triangle, cut to the picture so that the loops visit no pixel outside
        // it.
        const int lx = std::max(0, static_cast<int>(std::floor(std::min({x0, x1, x2}))));
        const int hx = std::min(m_Image.width - 1, static_cast<int>(std::ceil(std::max({x0, x1, x2}))));
        const int ly = std::max(0, static_cast<int>(std::floor(std::min({y0, y1, y2}))));
        const int hy = std::min(m_Image.height - 1, static_cast<int>(std::ceil(std::max({y0, y1, y2}))));
        for (int y = ly; y <= hy; ++y) {
            for (int x = lx; x <= hx; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                // Each weight is the share of one corner, and together they make 1. For (0, 0),
                // (4, 0), (0, 4) the area is 16, and pixel (1, 0) with its centre at (1.5, 0.5)
                // gets 0.5, 0.375 and 0.125. The same weights blend the depth.
                const float w0 = ((x1 - px) * (y2 - py) - (x2 - px) * (y1 - py)) / area;
                const float w1 = ((x2 - px) * (y0 - py) - (x0 - px) * (y2 - py)) / area;
                const float w2 = 1.0f - w0 - w1;
                // A weight of exactly 0 counts as covered, so a pixel centre on an edge shared by
                // two triangles is not left open.
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                Plot(px, py, a.depth * w0 + b.depth * w1 + c.depth * w2, col);
            }
        }
    }

private:
    float X(const SProjected& p) const { return (p.u - m_Image.origin[0]) / m_Image.pixel; }
    float Y(const SProjected& p) const { return (p.v - m_Image.origin[1]) / m_Image.pixel; }

    SNavDrawImage& m_Image;
    std::vector<float> m_Depth;
};

// The header gives the number of vertices, not of primitives, and is printed for an empty list as
// well.
void AppendList(std::string& out, const char* name, const std::vector<SNavDBVertex>& list) {
    char row[96];
    std::snprintf(row, sizeof(row), "%s %zu\n", name, list.size());
    out += row;
    for (const SNavDBVertex& v : list) {
        std::snprintf(row, sizeof(row), "%.3f %.3f %.3f %08x\n", v.x, v.y, v.z, v.colour);
        out += row;
    }
}

}  // namespace

// The primitive set by Begin decides the list. Quads are kept whole here, four vertices each,
// instead of reaching the base class.
void SNavDrawRecorder::Vertex(float x, float y, float z, unsigned int col) {
    if (GetDrawPrimitives() == SDU_DRAW_QUADS) {
        m_Quads.push_back(NavVertex(x, y, z, col));
    } else {
        AddVertex(x, y, z, col);
    }
}

// Must sort exactly like the float overload, or quads given in whole numbers would end up in
// another list.
void SNavDrawRecorder::Vertex(int x, int y, int z, unsigned int col) {
    if (GetDrawPrimitives() == SDU_DRAW_QUADS) {
        m_Quads.push_back(NavVertex(x, y, z, col));
    } else {
        AddVertex(x, y, z, col);
    }
}

// Joins the chunks in order into a new vector, so a caller that needs pointers into it must keep
// the result.
std::vector<SNavDBVertex> SNavDrawRecorder::GetTris() const {
    std::vector<SNavDBVertex> all;
    for (const auto& chunk : GetTriChunks()) all.insert(all.end(), chunk.begin(), chunk.end());
    return all;
}

std::string SNavDrawText(const SNavDrawRecorder& r) {
    std::string out;
    AppendList(out, "points", r.GetPoints());
    AppendList(out, "lines", r.GetLines());
    AppendList(out, "tris", r.GetTris());
    AppendList(out, "quads", r.GetQuads());
    return out;
}

// Rounds as Plot does, so a point is looked up in the pixel it was painted to: with origin -1024
// and scale 8, u -700 gives 40.5 and column 40. px and py are set even when the result is false.
bool SNavDrawImage::PixelOf(float u, float v, int& px, int& py) const {
    px = static_cast<int>(std::floor((u - origin[0]) / pixel));
    py = static_cast<int>(std::floor((v - origin[1]) / pixel));
    return px >= 0 && py >= 0 && px < width && py < height;
}

SNavDrawImage SNavDrawRaster(const SNavDrawRecorder& r, SNavDrawView view, float pixel) {
    const std::vector<SNavDBVertex> tris = r.GetTris();
    const std::vector<SNavDBVertex>* lists[] = {&r.GetPoints(), &r.GetLines(), &tris, &r.GetQuads()};
    // The bounds start inside out and stay so when there are no vertices, which the test below
    // recognises.
    float lo[2] = {FLT_MAX, FLT_MAX}, hi[2] = {-FLT_MAX, -FLT_MAX};
    for (const auto* list : lists) {
        for (const SNavDBVertex& v : *list) {
            const SProjected p = Project(v, view);
            lo[0] = std::min(lo[0], p.u);
            lo[1] = std::min(lo[1], p.v);
            hi[0] = std::max(hi[0], p.u);
            hi[1] = std::max(hi[1], p.v);
        }
    }
    SNavDrawImage image;
    // Written as a negation so that a scale that is not a number is refused along with zero and
    // negative ones.
    if (lo[0] > hi[0] || !(pixel > 0)) return image;
    const float extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
    // Keeps the longer side within kMaxSide: an extent of 40950 at scale 8 is raised to 40950 /
    // 4095 = 10, which gives 4096 pixels.
    image.pixel = std::max(pixel, extent / (kMaxSide - 1));
    image.origin[0] = lo[0];
    image.origin[1] = lo[1];
    // The extra pixel holds the outermost vertex: an extent of 10 pixels puts it in column 10,
    // which needs a width of 11.
    image.width = static_cast<int>((hi[0] - lo[0]) / image.pixel) + 1;
    image.height = static_cast<int>((hi[1] - lo[1]) / image.pixel) + 1;
    image.rgb.assign(static_cast<size_t>(image.width) * image.height * 3, 0);
    SCanvas canvas(image);
    // The i + 3 form skips an incomplete triangle at the end without an unsigned subtraction that
    // could wrap. The first corner's colour fills the whole triangle.
    for (size_t i = 0; i + 3 <= tris.size(); i += 3) {
        canvas.Triangle(Project(tris[i], view), Project(tris[i + 1], view), Project(tris[i + 2], view),
                        tris[i].colour);
    }
    const auto& quads = r.GetQuads();
    for (size_t i = 0; i + 4 <= quads.size(); i += 4) {
        const SProjected q[4] = {Project(quads[i], view), Project(quads[i + 1], view),
                                 Project(quads[i + 2], view), Project(quads[i + 3], view)};
        // The quad is split along the diagonal from corner 0 to corner 2, so its corners must come
        // in order round the edge.
        canvas.Triangle(q[0], q[1], q[2], quads[i].colour);
        canvas.Triangle(q[2], q[3], q[0], quads[i].colour);
    }
    const auto& lines = r.GetLines();
    for (size_t i = 0; i + 2 <= lines.size(); i += 2) {
        canvas.Line(Project(lines[i], view), Project(lines[i + 1], view), lines[i].colour);
    }
    for (const SNavDBVertex& v : r.GetPoints()) {
        const SProjected p = Project(v, view);
        // A line from the point to itself paints its single pixel.
        canvas.Line(p, p, v.colour);
    }
    return image;
}

bool SNavWritePng(const std::string& path, const SNavDrawImage& image) {
    // An empty drawing yields an image without size, and this is where it turns into a failure.
    if (image.width <= 0 || image.height <= 0) return false;
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    // A row stride of 0 tells libpng that the rows follow each other without padding, as the
    // canvas lays them out.
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

bool SNavReadPng(const std::string& path, SNavDrawImage& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts the pixels to three bytes each.
    png.format = PNG_FORMAT_RGB;
    image.width = static_cast<int>(png.width);
    image.height = static_cast<int>(png.height);
    image.rgb.assign(PNG_IMAGE_SIZE(png), 0);
    if (!png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr)) {
        png_image_free(&png);
        return false;
    }
    return true;
}
