/*
 * Checks the way from navigation data to finished pictures. Scenes are written to a temporary
 * folder, loaded through an editor and drawn into a recorder, whose vertex lists are compared with
 * golden text or rasterised, saved as PNG, read back and sampled at chosen points. The recorder
 * and the editor objects are also tried on hand-made input, with no file loaded. The fixture owns
 * the editor, and the mesh the tests draw is borrowed from it, so a scene must be loaded before
 * the mesh is asked for.
 */
#include "zor_navdrawrecorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "nav/zor_navmesh.h"
#include "navbuild/zor_navdtdebugdraw.h"
#include "navbuild/zor_naveditor.h"
#include "navbuild/zor_navinputgeom.h"
#include "runtime/zor_logicmath.h"
#include "tests/support/zor_tempdir.h"
#include "tests/support/zor_testfile.h"
#include "zor_navfilewriter.h"

namespace {

// Compares a drawing's text with its golden file; with ZOR_GOLDEN_OUT set, the text is
// also written there for review.
void ExpectGolden(const std::string& name, const std::string& text) {
    // Written before the golden file is read, so the new text is there even when the golden one is
    // missing or differs.
    if (const char* out = std::getenv("ZOR_GOLDEN_OUT"))
        zortest::WriteFile(std::string(out) + "/" + name, text);
    const std::string want = zortest::ReadFile(std::string(ZOR_NAVRENDER_DATA) + "/" + name);
    // A real golden file is never empty, since SNavDrawText prints its four headers even for a
    // drawing without vertices.
    ASSERT_FALSE(want.empty()) << name;
    EXPECT_EQ(text, want) << name;
}

class NavRender : public zortest::STempDirTest {
protected:
    void SetUp() override {
        // The static runs Init once for the whole test program; later tests reuse its result.
        static const bool math = g_MathUtility.Init(65535, 65536, 65536) != 0;
        ASSERT_TRUE(math);
    }
    // The sample scene (floor tiles, a wall and a pillar of bricks, a connection) written
    // and loaded through an editor.
    INavMeshEditor* LoadScene(SNavMeshDesc d) {
        const std::string path = Path("scene.SNav");
        // EXPECT is used here because ASSERT returns without a value and so cannot stand in a
        // function that returns one.
        EXPECT_TRUE(SWriteBytes(path, SWriteNavFile(d)));
        // Releases the editor of an earlier call, which ends the use of any mesh pointer taken
        // from it. The pointer returned below is borrowed; m_Editor stays the owner.
        m_Editor.reset(SCreatNavMeshEditor());
        EXPECT_TRUE(m_Editor->Init());
        EXPECT_TRUE(m_Editor->LoadNavMesh(path.c_str()));
        return m_Editor.get();
    }
    const SDTNavMesh* Mesh() { return SGetNavEditorEngine(m_Editor.get())->GetNavMesh(); }

    // Editors are given back through Release, not delete.
    struct SReleaser {
        void operator()(INavMeshEditor* e) const { e->Release(); }
    };
    std::unique_ptr<INavMeshEditor, SReleaser> m_Editor;
};

TEST_F(NavRender, TheRecorderKeepsTheQuadsTheCollectorDrops) {
    SNavDrawRecorder r;
    const unsigned int fcol[6] = {1, 2, 3, 4, 5, 6};
    r.Begin(SDU_DRAW_QUADS);
    // Six faces of four corners give the 24 vertices expected below, and each face takes one entry
    // of fcol, so the last vertex has colour 6.
    SDUAppendBox(&r, 0, 0, 0, 32, 32, 32, fcol);
    r.End();
    r.Begin(SDU_DRAW_LINES);
    SDUAppendCross(&r, 0.0f, 0.0f, 0.0f, 1.0f, 9);
    ASSERT_EQ(r.GetQuads().size(), 24u);
    EXPECT_FLOAT_EQ(r.GetQuads()[0].y, 32.0f) << "corner 7 of the top face first";
    EXPECT_EQ(r.GetQuads()[23].colour, 6u);
    // A cross is three lines of two ends each.
    EXPECT_EQ(r.GetLines().size(), 6u);
    EXPECT_TRUE(r.GetTriChunks().empty());
}

TEST_F(NavRender, GoldenDumpOfATileWithAConnection) {
    SNavMeshDesc d;
    d.params = SNavSampleParams();
    d.tiles.push_back(SNavSquareTile(d.params, 0, 0, 0));
    d.tiles[0].offMesh.push_back(SNavOffMeshDesc{{-900, 0, -900}, {-300, 0, -300}, 60, true});
    LoadScene(d);
    // The connection's ends lie about 549 and 300 from this centre, well within the range of 1000.
    const float centre[3] = {-512, 0, -512};
    SNavDrawRecorder r;
    SDUDebugDrawNavMesh(&r, Mesh(), kNavDrawOffMeshCons, kNavDrawTiles, 0, centre, 1000.0f);
    ExpectGolden("tile_connection.txt", SNavDrawText(r));
}

TEST_F(NavRender, GoldenDumpOfTheEditorObjects) {
    SInputGeom g;
    const float outline[] = {0, 0, 0, 200, 0, 0, 100, 0, 200};
    g.AddConvexVolume(outline, 3, 0, 100, 3);
    const float s[3] = {0, 0, 0}, e[3] = {300, 50, 0};
    g.AddOffMeshConnection(s, e, 0.25f, 0, 1, 1);
    // outline + 6 is the third corner of the volume, (100, 0, 200), used again as the third corner
    // of the link triangle.
    g.AddLinkTriangle(s, e, outline + 6, 4);
    SNavDrawRecorder r;
    // The golden text lists vertices in the order they were drawn, so changing the order of these
    // calls can change it.
    g.DrawConvexVolumes(&r, 0);
    g.DrawOffMeshConnections(&r, 0);
    g.DrawLinkTriangle(&r);
    ExpectGolden("editor_objects.txt", SNavDrawText(r));
}

TEST_F(NavRender, APictureShowsTheWallsBricksAndTheFloorInTheirColours) {
    LoadScene(SNavSampleScene());
    // Near the wall: cube (0, 1, 0) holds a slab of flag 1 bricks across x -1024..-512,
    // z -800..-768, height 0..128 over floor tile (0, 0), whose polygons have flag 1.
    const float centre[3] = {-768, 256, -768};
    SNavDrawRecorder r;
    SDUDebugDrawNavMesh(&r, Mesh(), 0, kNavDrawTiles | kNavDrawBricks, 0xFFFFFFFFu, centre, 10000.0f);
    const std::string top = Path("top.png"), side = Path("side.png");
    SNavDrawImage drawnTop = SNavDrawRaster(r, SNavDrawView::kTop, 8.0f);
    SNavDrawImage drawnSide = SNavDrawRaster(r, SNavDrawView::kSide, 8.0f);
    ASSERT_TRUE(SNavWritePng(top, drawnTop));
    ASSERT_TRUE(SNavWritePng(side, drawnSide));

    SNavDrawImage image;
    ASSERT_TRUE(SNavReadPng(top, image));
    ASSERT_EQ(image.width, drawnTop.width);
    ASSERT_EQ(image.height, drawnTop.height);
    // A PNG holds size and colours only. PixelOf needs the origin and scale too, so they are
    // copied from the drawn image.
    image.origin[0] = drawnTop.origin[0];
    image.origin[1] = drawnTop.origin[1];
    image.pixel = drawnTop.pixel;
    // The red byte is the lowest of a colour: 0x400070ff gives 255, 112, 0 and its top byte is
    // dropped. Shaded white is 255 * 250 / 256, cut to 249.
    const struct {
        const char* what;
        float x, z;
        uint8_t rgb[3];
    } topCases[] = {
        {"a wall brick's top face (white, shaded 250/256)", -700, -784, {249, 249, 249}},
        {"the floor of flag 1, 0x400070ff", -700, -300, {255, 112, 0}},
        {"the floor behind the wall", -900, -850, {255, 112, 0}},
        {"a second tile of the floor", 300, -300, {255, 112, 0}},
    };
    for (const auto& c : topCases) {
        int px = 0, py = 0;
        ASSERT_TRUE(image.PixelOf(c.x, c.z, px, py)) << c.what;
        const uint8_t* p = image.At(px, py);
        EXPECT_EQ(p[0], c.rgb[0]) << c.what;
        EXPECT_EQ(p[1], c.rgb[1]) << c.what;
        EXPECT_EQ(p[2], c.rgb[2]) << c.what;
    }

    SNavDrawImage sideImage;
    ASSERT_TRUE(SNavReadPng(side, sideImage));
    sideImage.origin[0] = drawnSide.origin[0];
    sideImage.origin[1] = drawnSide.origin[1];
    sideImage.pixel = drawnSide.pixel;
    int px = 0, py = 0;
    // The side view puts height on v with its sign turned, so -64 is half way up the wall of 128
    // and -200 is above it. The second point must still fall inside the picture, where the
    // untouched background is 0.
    ASSERT_TRUE(sideImage.PixelOf(-700, -64, px, py));
    const uint8_t* p = sideImage.At(px, py);
    EXPECT_EQ(p[0], 216) << "the wall's face towards -z, shaded 217/256";
    EXPECT_EQ(p[2], 216);
    ASSERT_TRUE(sideImage.PixelOf(-700, -200, px, py));
    EXPECT_EQ(sideImage.At(px, py)[0], 0) << "nothing above the wall";
}

}  // namespace
