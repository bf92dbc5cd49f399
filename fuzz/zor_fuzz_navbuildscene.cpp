// The map build from outside files: the bytes are a scene (parameters, bounds, flags,
// accurate triangles, points, links and volumes) and, after a line "--- floor.obj", the
// OBJ text of the mesh it names (without that line a small floor with a wall). A scene that
// loads is built through the editor interface when its grids are small: parameters out of
// their ranges never build, a refused build says why, and a built mesh saves a main file
// that the runtime loads.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/zor_fuzzsupport.h"
#include "nav/zor_navgeom.h"
#include "nav/zor_navmesh.h"
#include "navbuild/zor_naveditor.h"
#include "navbuild/zor_navinputgeom.h"
#include "navbuild/zor_navmeshparameter.h"
#include "navbuild/zor_navrcheightfield.h"
#include "navbuild/zor_navscene.h"

namespace {

constexpr char kSplit[] = "--- floor.obj\n";
constexpr char kFloor[] =
    "v 0 0 0\nv 0 0 8\nv 8 0 8\nv 8 0 0\nv 4 0 2\nv 4 2 2\nv 4 2 6\nv 4 0 6\n"
    "f 1 2 3\nf 1 3 4\nf 5 6 7\nf 5 7 8\n";
// Builds past these are left out: they take long, not differently.
constexpr double kMaxCells = 512.0 * 512.0;
constexpr double kMaxCubes = 4096.0;

struct SReleaser {
    void operator()(INavMeshEditor* e) const { e->Release(); }
};

// Whether the build of the scene stays small: the cells of its tiles and the cubes of the
// mesh's box clipped by the bounds. A box that is no number is left to the build to refuse.
bool Small(SNavEditorHelper& engine) {
    const SRCMeshLoaderObj* mesh = engine.GetInputGeom()->GetMesh();
    const SNavMeshParameter& p = *engine.GetParameter();
    if (!mesh || mesh->getVertCount() == 0) return true;
    float lo[3], hi[3];
    SRCCalcBounds(mesh->getVerts(), mesh->getVertCount(), lo, hi);
    double extent[3];
    for (int a = 0; a < 3; ++a) {
        extent[a] = std::min<double>(hi[a], TansToRealWorl(p.boundsMax[a])) -
                    std::max<double>(lo[a], TansToRealWorl(p.boundsMin[a]));
        extent[a] = std::max(extent[a], 0.0);
    }
    // Every tile's heightfield with its border on both sides.
    const double tileSide = double{p.tileSize} * p.cellSize;
    const double border = std::ceil(p.agentRadius / p.cellSize) + 3;
    const double tileCells = (p.tileSize + 2 * border) * (p.tileSize + 2 * border);
    const double cells = (extent[0] / tileSide + 1) * (extent[2] / tileSide + 1) * tileCells;
    const double side = double{p.brickSize} * p.cubeSize;
    const double cubes = (extent[0] / side + 1) * (extent[1] / side + 1) * (extent[2] / side + 1);
    return !(cells > kMaxCells) && !(cubes > kMaxCubes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::UseLogicMath();
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const size_t split = bytes.find(kSplit);
    const std::string scene = bytes.substr(0, split);
    const std::string obj =
        split == std::string::npos ? std::string(kFloor) : bytes.substr(split + sizeof(kSplit) - 1);
    zorfuzz::PutFile("floor.obj", reinterpret_cast<const uint8_t*>(obj.data()), obj.size());
    const std::string path =
        zorfuzz::PutFile("map.scene", reinterpret_cast<const uint8_t*>(scene.data()), scene.size());

    std::unique_ptr<INavMeshEditor, SReleaser> e(SCreatNavMeshEditor());
    if (!e || !e->Init()) __builtin_trap();
    SNavEditorHelper& engine = *SGetNavEditorEngine(e.get());
    std::string error;
    if (!SNavLoadScene(path, engine, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    std::string why;
    const bool fits = SNavCheckParameters(*engine.GetParameter(), why);
    if (!fits && why.empty()) __builtin_trap();
    if (fits && !Small(engine)) return 0;
    e->CleanLogMessage();
    const bool built = e->BuildNavmesh();
    if (!fits && built) __builtin_trap();
    if (!built) {
        if (e->GetLogMessageCount() == 0) __builtin_trap();
        return 0;
    }
    const std::string saved = zorfuzz::ScratchDir() + "/built.SNav";
    if (!e->SaveNavmesh(saved.c_str())) __builtin_trap();
    SDTNavMesh* loaded = new SDTNavMesh;
    if (loaded->Load(saved.c_str(), nullptr) != 1) __builtin_trap();
    loaded->Release();
    return 0;
}
