// zornavdraw: draws a main navigation file headless. It loads the file through the editor
// (so the links, volumes and find-path points of its editor block come along), draws the
// tiles and bricks near a point and the editor objects, and writes the vertex lists as
// text (<out>.txt) and as top and side views (<out>_top.png, <out>_side.png).
//
//   zornavdraw <main.SNav> <out> [x y z range [pixel]]   (navigation floats)
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "nav/zor_navmesh.h"
#include "nav/zor_navmeshtypes.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "navbuild/zor_naveditor.h"
#include "navbuild/zor_navinputgeom.h"
#include "runtime/zor_logicmath.h"
#include "zor_navdrawrecorder.h"

namespace {

constexpr float kDefaultPixel = 8.0f;

int Usage() {
    std::fprintf(stderr, "usage: zornavdraw <main.SNav> <out> [x y z range [pixel]]\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 7 && argc != 8) return Usage();
    if (!g_MathUtility.Init(65535, 65536, 65536)) {
        std::fprintf(stderr, "zornavdraw: the math tables could not be made\n");
        return 1;
    }
    INavMeshEditor* editor = SCreatNavMeshEditor();
    if (!editor || !editor->Init() || !editor->LoadNavMesh(argv[1])) {
        std::fprintf(stderr, "zornavdraw: cannot load '%s'\n", argv[1]);
        if (editor) editor->Release();
        return 1;
    }
    SNavEditorHelper* engine = SGetNavEditorEngine(editor);
    const SDTNavMesh* mesh = engine->GetNavMesh();
    int32_t lo[3], hi[3];
    mesh->GetMapBox(lo, hi);
    float centre[3] = {(lo[0] + hi[0]) * 0.5f, (lo[1] + hi[1]) * 0.5f, (lo[2] + hi[2]) * 0.5f};
    float range = static_cast<float>(hi[0] - lo[0] + hi[2] - lo[2]);
    float pixel = kDefaultPixel;
    if (argc >= 7) {
        for (int i = 0; i < 3; ++i) centre[i] = std::strtof(argv[3 + i], nullptr);
        range = std::strtof(argv[6], nullptr);
    }
    if (argc == 8) pixel = std::strtof(argv[7], nullptr);

    SNavDrawRecorder r;
    SDUDebugDrawNavMesh(&r, mesh, kNavDrawOffMeshCons, kNavDrawTiles | kNavDrawBricks, 0xFFFFFFFFu, centre,
                        range);
    const SInputGeom* geom = engine->GetInputGeom();
    geom->DrawConvexVolumes(&r, 0);
    geom->DrawOffMeshConnections(&r, 0);
    geom->DrawFindPathPoint(&r);
    geom->DrawLinkTriangle(&r);

    const std::string out = argv[2];
    std::ofstream(out + ".txt") << SNavDrawText(r);
    const bool top = SNavWritePng(out + "_top.png", SNavDrawRaster(r, SNavDrawView::kTop, pixel));
    const bool side = SNavWritePng(out + "_side.png", SNavDrawRaster(r, SNavDrawView::kSide, pixel));
    editor->Release();
    if (!top || !side) {
        std::fprintf(stderr, "zornavdraw: nothing drawn or the pictures could not be written\n");
        return 1;
    }
    std::printf("zornavdraw: %zu points, %zu lines, %zu triangles, %zu quads\n", r.GetPoints().size(),
                r.GetLines().size() / 2, r.GetTris().size() / 3, r.GetQuads().size() / 4);
    return 0;
}
