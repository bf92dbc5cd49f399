// zornavgen: writes the navigation files of the sample's maps. For every row of the map
// template table with a navigation name it writes "<out>/map/<name>.SNav" (the sample map
// scene over the row's width and height) and "<out>/map/<name>.SPath" (no path tables).
// Usage: zornavgen <maptemplate.txt> <out>; exits 1 on the first failure.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/zor_tabfile.h"
#include "zor_navsamplemap.h"

namespace {

constexpr int kFirstDataRow = 3;  // row 1 names the columns, row 2 flags them

bool Fail(const std::string& what) {
    std::fprintf(stderr, "zornavgen: %s\n", what.c_str());
    return false;
}

bool WriteMap(const std::string& dir, const std::string& name, int32_t width, int32_t height) {
    if (width < 1 || height < 1) return Fail("map " + name + " has no size");
    if (!SWriteBytes(dir + "/" + name + ".SNav", SWriteNavFile(SNavSampleMap(width, height))) ||
        !SWriteBytes(dir + "/" + name + ".SPath", SWriteEmptyPathTable()))
        return Fail("cannot write " + dir + "/" + name);
    return true;
}

bool Run(const char* templates, const std::string& out) {
    std::ifstream in(templates, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    STabCtrl table;
    if (!in || table.Load(text.str().c_str()) != 1) return Fail(std::string("cannot read ") + templates);
    const std::string dir = out + "/map";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return Fail("cannot make " + dir);
    for (int row = kFirstDataRow; row <= table.GetHeight(); ++row) {
        char name[256] = {};
        int32_t width = 0, height = 0;
        table.GetVal(row, "map_res_name", "", name, int(sizeof name));
        table.GetVal(row, "map_width", 0, width);
        table.GetVal(row, "map_hight", 0, height);
        if (name[0] != '\0' && !WriteMap(dir, name, width, height)) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zornavgen <maptemplate.txt> <out>\n");
        return 1;
    }
    return Run(argv[1], argv[2]) ? 0 : 1;
}
