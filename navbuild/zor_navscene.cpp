/*
 * Parses the scene's own rows first, then has the geometry load the same path for the side-file
 * rows and the mesh, and last applies the gathered rows to the engine in file order. An own row
 * may therefore stand above the mesh row it refers to. A syntax error is reported before the
 * engine is touched, while an error met during applying leaves the earlier rows in effect. Each
 * gathered row carries its line number, so both passes can name the row that failed.
 */
#include "navbuild/zor_navscene.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <vector>

#include "nav/zor_navgeom.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navinputgeom.h"

namespace {

constexpr unsigned int kMaxBrickFlag = 0xFFF;
constexpr unsigned int kBrickFlagShift = 20;

// One row of ours, its numbers read whole: nothing may follow them.
struct SRow {
    int line;
    char kind;
    // Filled for p rows alone; the other kinds leave it empty.
    std::string name;
    std::vector<double> numbers;
};

// Appends exactly count numbers and succeeds only if the row ends there: with a count of 3, "1 2
// 3" passes while "1 2" and "1 2 3 x" fail. The negated magnitude test also turns down NaN.
bool ReadNumbers(std::istringstream& in, size_t count, std::vector<double>& out) {
    for (size_t i = 0; i < count; ++i) {
        double v = 0;
        // Every number must fit a float (and an integer field its range, checked by its row).
        if (!(in >> v) || !(std::fabs(v) <= FLT_MAX)) return false;
        out.push_back(v);
    }
    std::string rest;
    // The extraction fails when only white space is left, and that failure is the success case
    // here.
    return !(in >> rest);
}

// Returns false so that a caller can report and leave in one statement.
bool Fail(std::string& error, int line, const char* why) {
    error = "line " + std::to_string(line) + ": " + why;
    return false;
}

std::string Folder(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

// A real-world point whose integer units fit (kNavMaxRealCoord).
bool InIntegerUnits(const float* p) {
    // Written as a negated comparison so that NaN counts as out of range.
    for (int a = 0; a < 3; ++a) {
        if (!(std::fabs(p[a]) <= kNavMaxRealCoord)) return false;
    }
    return true;
}

// The range tests run before the cast, which would be undefined for a double beyond long long. The
// upper limit is the largest int32, so 7 passes and 7.5, -1 and 2147483648 fail.
bool Whole(double v) {
    return v >= 0 && v <= 2147483647.0 && v == static_cast<double>(static_cast<long long>(v));
}

// The rows of ours, checked; the side file's rows are left to the geometry.
bool ParseRows(const std::string& text, std::vector<SRow>& rows, std::string& error) {
    std::istringstream lines(text);
    std::string row;
    for (int line = 1; std::getline(lines, row); ++line) {
        // The file is opened in binary mode, so the carriage return of a CR LF line end is still
        // in the row.
        if (!row.empty() && row.back() == '\r') row.pop_back();
        std::istringstream in(row);
        std::string kind;
        if (!(in >> kind) || kind[0] == '#') continue;
        // These kinds are skipped rather than checked; the geometry's own Load reads them later
        // from the same file.
        if (kind == "f" || kind == "c" || kind == "v") continue;
        // A volume's point rows are three numbers.
        if ((kind[0] >= '0' && kind[0] <= '9') || kind[0] == '-' || kind[0] == '.') continue;
        if (kind.size() != 1) return Fail(error, line, "unknown row");
        SRow r{line, kind[0], {}, {}};
        bool ok = false;
        switch (r.kind) {
            case 'p':
                ok = static_cast<bool>(in >> r.name) && ReadNumbers(in, 1, r.numbers);
                break;
            case 'b':
                ok = ReadNumbers(in, 6, r.numbers);
                break;
            case 'e':
            case 'a':
                // First, count and flag must all be whole and not negative, which ApplyRow relies
                // on when it casts them.
                ok = ReadNumbers(in, 3, r.numbers) && Whole(r.numbers[0]) && Whole(r.numbers[1]) &&
                     Whole(r.numbers[2]);
                break;
            case 't':
                ok = ReadNumbers(in, 4, r.numbers) && Whole(r.numbers[3]);
                break;
            case 's':
                ok = ReadNumbers(in, 1, r.numbers) && Whole(r.numbers[0]);
                break;
            default:
                return Fail(error, line, "unknown row");
        }
        if (!ok) return Fail(error, line, "bad numbers");
        rows.push_back(std::move(r));
    }
    return true;
}

bool ApplyRow(const SRow& r, SNavEditorHelper& engine, std::string& error) {
    SInputGeom& geom = *engine.GetInputGeom();
    SNavMeshParameter& par = *engine.GetParameter();
    const std::vector<double>& n = r.numbers;
    switch (r.kind) {
        case 'p': {
            for (size_t i = 0; i < kNavParameterCount; ++i) {
                const SNavParameterRange& p = kNavParameterRanges[i];
                if (r.name != p.name) continue;
                // This only ensures that the number fits the integer type. Whether the value suits
                // the build is decided later, when SetTile checks the whole parameter set.
                if (p.integer && !(n[0] >= INT32_MIN && n[0] <= INT32_MAX))
                    return Fail(error, r.line, "bad numbers");
                SNavSetParameterValue(par, p, n[0]);
                return true;
            }
            return Fail(error, r.line, "unknown parameter");
        }
        case 'b':
            for (int i = 0; i < 3; ++i) {
                // The row gives real-world bounds, but the parameters keep them in integer units,
                // as SetTile expects when it clips the mesh's box.
                par.boundsMin[i] = TansRealWorTo(static_cast<float>(n[i]));
                par.boundsMax[i] = TansRealWorTo(static_cast<float>(n[i + 3]));
            }
            return true;
        case 'e':
        case 'a': {
            SRCMeshLoaderObj* mesh = geom.GetMesh();
            // Both numbers may be as large as 2147483647, so their sum needs 64 bits to be
            // compared with the triangle count.
            const long long first = static_cast<long long>(n[0]), count = static_cast<long long>(n[1]);
            const unsigned int flag = static_cast<unsigned int>(n[2]);
            if (!mesh || first + count > mesh->getTriCount())
                return Fail(error, r.line, "triangles beyond the mesh");
            // The flag has to fit the 12 bits above bit 20: 4095 shifted becomes 0xFFF00000, and
            // 4096 would lose its bit.
            if (r.kind == 'a' && (flag == 0 || flag > kMaxBrickFlag))
                return Fail(error, r.line, "bad brick flag");
            const int* tris = mesh->getTris();
            const float* verts = mesh->getVerts();
            for (long long i = first; i < first + count; ++i) {
                const int* t = &tris[i * 3];
                if (r.kind == 'e') {
                    // The flag's slot is the first vertex index divided by three, the same lookup
                    // the tile pipeline uses: a triangle with vertices 15, 16 and 17 has slot 5.
                    mesh->getFlags()[t[0] / 3] = flag;
                    continue;
                }
                float c[3][3];
                for (int k = 0; k < 3; ++k) {
                    if (!InIntegerUnits(&verts[t[k] * 3]))
                        return Fail(error, r.line, "a vertex beyond the map's units");
                    int32_t units[3];
                    VcopyFtoI(units, &verts[t[k] * 3]);
                    // The corners are whole integer units held in floats, which CaculCubeNeed
                    // later casts back to int32.
                    for (int a = 0; a < 3; ++a) c[k][a] = static_cast<float>(units[a]);
                }
                geom.AddAccurateTri(c[0], c[1], c[2], flag << kBrickFlagShift);
            }
            return true;
        }
        case 't': {
            float p[3];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<float>(n[i]);
            // The check must precede the conversion below, which overwrites the real-world values
            // in place.
            if (!InIntegerUnits(p)) return Fail(error, r.line, "a point beyond the map's units");
            TansRealWorTo(p, p);
            geom.AddFindPathPoint(p, static_cast<unsigned int>(n[3]));
            return true;
        }
        case 's':
            engine.SetTileFileSize(static_cast<unsigned int>(n[0]));
            return true;
        default:
            return Fail(error, r.line, "unknown row");
    }
}

}  // namespace

bool SNavLoadScene(const std::string& path, SNavEditorHelper& engine, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot read '" + path + "'";
        return false;
    }
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<SRow> rows;
    if (!ParseRows(text.str(), rows, error)) return false;
    if (!engine.Init() || !engine.GetInputGeom()->Load(path.c_str(), Folder(path).c_str())) {
        error = "the side file rows or the mesh of '" + path + "' do not load";
        return false;
    }
    if (!engine.GetInputGeom()->GetMesh()) {
        error = "no mesh row";
        return false;
    }
    // File order counts: when two p rows name the same parameter, the later one wins.
    for (const SRow& r : rows) {
        if (!ApplyRow(r, engine, error)) return false;
    }
    return true;
}
