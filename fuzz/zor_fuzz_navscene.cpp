// The map build tool's scene file: the bytes are read as a scene beside a small mesh
// ("f floor.obj" names it). A scene that loads holds that mesh, parameters of its rows,
// accurate triangles that are mesh triangles and whole find-path flags; a refused one says
// which row.
#include <cstring>

#include "fuzz/zor_fuzzsupport.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navinputgeom.h"
#include "navbuild/zor_navscene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zorfuzz::UseLogicMath();
    static const char kObj[] = "v 0 0 0\nv 0 0 4\nv 4 0 4\nv 4 0 0\nf 1 2 3\nf 1 3 4\n";
    zorfuzz::PutFile("floor.obj", reinterpret_cast<const uint8_t*>(kObj), sizeof(kObj) - 1);
    const std::string path = zorfuzz::PutFile("map.scene", data, size);
    SNavEditorHelper engine;
    std::string error;
    if (!SNavLoadScene(path, engine, error)) {
        if (error.empty()) __builtin_trap();
        return 0;
    }
    const SInputGeom* geom = engine.GetInputGeom();
    if (!geom || !geom->GetMesh()) __builtin_trap();
    if (geom->GetAccurateTris().size() != geom->GetAccurateFlags().size()) __builtin_trap();
    for (uint32_t flag : geom->GetAccurateFlags()) {
        if ((flag >> 20) == 0) __builtin_trap();
    }
    return 0;
}
