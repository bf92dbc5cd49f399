// Writes the seed corpus of every fuzz target, one directory per target under the folder
// given on the command line, with the project's own writers: the table and ini writers
// over the sample server directory, the mini-file and archive writers, the navigation
// file writers of the navigation tests, the script value packer, the channel cache and the
// call-header builders, the compressors and the cross-server packers. Beside the seeds it
// writes the crafted inputs of faults found by fuzzing ("crafted-*"), so every run replays them.
//   zor_fuzzseeds <out-dir> <sample-dir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <lua.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "config/zor_minifile.h"
#include "config/zor_pakwriter.h"
#include "fuzz/zor_fuzzgameinput.h"
#include "fuzz/zor_fuzznavvoxel.h"
#include "map/zor_playerinstancechoicer.h"
#include "nav/zor_navmeshtypes.h"
#include "npc/tests/zor_motionwriter.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_inifile.h"
#include "runtime/zor_ipcbuffer.h"
#include "runtime/zor_lzma.h"
#include "runtime/zor_tabfile.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_crosssvrmsg.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcenter.h"
#include "tools/bot/zor_botmove.h"
#include "tools/bot/zor_botproto.h"
#include "tools/bot/zor_botskill.h"
#include "tools/bot/zor_botsocial.h"
#include "tools/bot/zor_bottrade.h"
#include "tools/navgen/zor_navfilewriter.h"
#include "tools/navgen/zor_navpartwriter.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

fs::path g_Out;
bool g_Ok = true;

void Put(const char* target, const std::string& name, const void* data, size_t size) {
    const fs::path dir = g_Out / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) g_Ok = false;
}
void Put(const char* target, const std::string& name, const Bytes& b) {
    Put(target, name, b.data(), b.size());
}
void Put(const char* target, const std::string& name, const std::string& s) {
    Put(target, name, s.data(), s.size());
}

Bytes ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void PutI32(Bytes& b, size_t at, int32_t v) {
    SByteWriter(b.data(), b.size()).PutAt(at, v);
}
int32_t I32(const Bytes& b, size_t at) {
    return SByteReader(b.data(), b.size()).At<int32_t>(at);
}

// Offset of bounding-volume node `node` in the tile block that starts at `block`.
size_t TreeNodeAt(const Bytes& b, size_t block, int32_t node) {
    const size_t counts[] = {24, 20, 28, 32, 36, 40};  // vertices, polygons, links, details
    const int64_t sizes[] = {12, 32, 12, 8, 12, 4};
    int64_t at = 100;
    for (int i = 0; i < 6; ++i) at += sizes[i] * I32(b, block + counts[i]);
    return block + static_cast<size_t>(at) + 16u * static_cast<size_t>(node);
}

void TabSeeds(const fs::path& sample) {
    int n = 0;
    for (const auto& e : fs::recursive_directory_iterator(sample / "settings")) {
        if (!e.is_regular_file() || e.path().extension() != ".txt" || e.file_size() > 4096 || n >= 12)
            continue;
        STabFile tab;
        if (!tab.Load(e.path().c_str())) continue;
        std::stringstream out;
        tab.Save(out);
        Put("tab", "sample-" + std::to_string(n++), out.str());
    }
}

void IniSeeds(const fs::path& sample) {
    for (const char* name : {"svrstartup.ini", "version.ini"}) {
        SIniFile ini;
        if (!ini.Load((sample / name).c_str())) continue;
        std::stringstream out;
        ini.Save(out);
        Put("ini", name, out.str());
    }
    SIniCtrl ini;
    ini.WriteVal("[Net]", "MaxCon", 64);
    ini.WriteVal("[Net]", "Rate", 1.5f);
    ini.WriteVal("[Name]", "Text", "a b = c");
    std::stringstream out;
    ini.Save(out);
    Put("ini", "written", out.str());
}

void MiniSeeds(const fs::path& scratch) {
    const std::string body = "version body\r\n";
    for (bool crc : {true, false}) {
        const fs::path p = scratch / "mini.dat";
        void* h = SPakMiniCreate(p.c_str());
        if (h == nullptr) {
            g_Ok = false;
            return;
        }
        unsigned int put = 0;
        SPakMiniWrite(h, const_cast<char*>(body.data()), static_cast<unsigned>(body.size()), &put);
        SVERSION v{1, 2, 3, 4};
        const unsigned int sum =
            crc ? SToCrc32(reinterpret_cast<const unsigned char*>(body.data()), static_cast<int>(body.size()))
                : 0;
        SPakMiniInfo(h, v, static_cast<unsigned>(body.size()), sum);
        SPakMiniFlush(h);
        SPakMiniClose(h);
        Put("minifile", crc ? "with-crc" : "without-crc", ReadAll(p));
    }
}

void PakSeeds(const fs::path& scratch) {
    const fs::path disk = scratch / "inner.txt";
    std::ofstream(disk) << "id\tname\r\n1\tfirst\r\n";
    for (unsigned int flags : {0u, kPakFileScrambled}) {
        const fs::path p = scratch / "a.zpk";
        void* ar = nullptr;
        if (SPakCreateArchiveEx(p.c_str(), kPakCreateAlways | kPakCreateFullHeader | kPakCreateAttributes, 16,
                                &ar) != 1 ||
            SPakAddFile(ar, disk.c_str(), "settings\\inner.txt", flags) != 1 || SPakCloseArchive(ar) != 1) {
            g_Ok = false;
            return;
        }
        Put("pak", flags ? "scrambled" : "plain", ReadAll(p));
    }
}

void NavSeeds() {
    for (int32_t version : {8, 9, 11}) {
        SNavMeshDesc d = SNavSampleScene();
        d.version = version;
        Put("navmain", "scene-v" + std::to_string(version), SWriteNavFile(d));
    }
    SNavMeshDesc frame = SNavSampleScene();
    frame.streamed = true;
    frame.fileKeys = SNavCubeFileKeys(frame);
    const Bytes streamed = SWriteNavFile(frame);
    Put("navmain", "streamed", streamed);

    // Crafted: an 88-byte file asking for a huge tile pool; a streamed frame whose counts
    // name gigabytes; a tile whose root escape runs far outside its tree; a tile at the
    // 32-bit end of the grid.
    Bytes bare(streamed.begin(), streamed.begin() + 88);
    PutI32(bare, 12 + 40, 0x07FFFFFF);
    Put("navmain", "crafted-huge-pools", bare);
    Bytes counts = streamed;
    PutI32(counts, 92, 0x04000000);
    Put("navmain", "crafted-streamed-counts", counts);
    const Bytes whole = SWriteNavFile(SNavSampleScene());
    const size_t block = 84 + 4 + 8;
    Bytes escape = whole;
    PutI32(escape, TreeNodeAt(escape, block, 0) + 12, -0x7FFFFFFF);
    Put("navmain", "crafted-tile-escape", escape);
    Bytes corner = whole;
    PutI32(corner, block + 8, INT32_MAX);
    Put("navmain", "crafted-tile-corner", corner);

    // Part files: 0 then the tile file, 1 then a cube file.
    Bytes tiles = SWriteTileFile(frame);
    tiles.insert(tiles.begin(), 0);
    Put("navpart", "tiles", tiles);
    const size_t partBlock = 1 + 84 + 4 + 8;
    Bytes partEscape = tiles;
    PutI32(partEscape, TreeNodeAt(partEscape, partBlock, 0) + 12, -0x7FFFFFFF);
    Put("navpart", "crafted-tile-escape", partEscape);
    int n = 0;
    for (uint32_t key : frame.fileKeys) {
        std::vector<uint32_t> tris;
        for (uint32_t t = 0; t < frame.accTris.size() / 3; ++t) tris.push_back(t);
        Bytes cube = SWriteCubeFile(frame, key, tris, n == 0);
        cube.insert(cube.begin(), 1);
        Put("navpart", "cube-" + std::to_string(n++), cube);
    }

    SNavPathFileDesc tables;
    tables.tableCount = 2;
    tables.masks[0] = 1;
    tables.masks[1] = 4;
    SNavPathRecordDesc home;
    home.pairs = {{0, 1}, {1, 2}, {2, 2}};
    home.points = {{0, 0, 0}, {512, 0, 512}};
    home.nearPairs[13] = {STToTPair{1, 0, 0, 1}};
    home.nearSteps[13] = {STilePath{1, 0, 0, {1024, 0, 512}}};
    SNavPathRecordDesc east = home;
    east.x = 1;
    east.nearPairs[13].clear();
    east.nearSteps[13].clear();
    tables.groups = {{home, home}, {east, east}};
    const Bytes path = SWritePathTableFile(tables);
    Put("navpath", "two-tables", path);
    // Crafted: no tables for 1.8e9 tile groups.
    Bytes none = path;
    PutI32(none, 8, 1800000000);
    PutI32(none, 84, 0);
    Put("navpath", "crafted-no-tables", none);

    SNavShapeFileDesc shapes;
    shapes.pairs = {{"idle", "closed"}, {"open", "opened"}};
    for (const char* name : {"closed", "opened"}) {
        SNavShapeDesc s;
        s.name = name;
        s.dim[0] = 2;
        s.dim[1] = 3;
        s.dim[2] = 2;
        s.layerFlags = {1, 0x200000};
        s.layerBricks = {{{0, 0, 0}, {1, 2, 1}}, {{1, 1, 1}}};
        shapes.shapes.push_back(s);
    }
    Put("navshape", "two-shapes", SWriteShapeFile(shapes));
}

std::string Packed(const std::function<void(SScriptValPacker&)>& fill) {
    char buf[1024];
    SScriptValPacker p(buf, sizeof buf);
    fill(p);
    return std::string(buf, static_cast<size_t>(p.GetPackedSize()));
}

std::string Records(const std::vector<std::string>& msgs) {
    std::string out;
    for (const std::string& m : msgs) {
        const uint16_t n = static_cast<uint16_t>(m.size());
        out.append(reinterpret_cast<const char*>(&n), 2);
        out += m;
    }
    return out;
}

std::string Call(int32_t (*header)(const char*, void*, int32_t), const char* name, const std::string& args) {
    char buf[512];
    const int32_t n = header(name, buf, sizeof buf);
    return n < 0 ? std::string() : std::string(buf, static_cast<size_t>(n)) + args;
}

void ScriptAndChannelSeeds() {
    const std::string values = Packed([](SScriptValPacker& p) {
        p.PushVal(7);
        p.PushVal(-3);
        p.PushVal(uint32_t{4000000000u});
        p.PushVal(2.5f);
        p.PushVal("text");
        p.PushVal();
        p.BeginPushTable();
        p.PushVal(1);
        p.PushVal("one");
        p.BeginPushTable();
        p.PushVal(2);
        p.EndPushTable();
        p.EndPushTable();
    });
    Put("scriptval", "mixed", values);

    ICompressor* lzo = SCreateMiniLzoCompressor();
    const std::string call = Call(SC2WRPCPackHeader, "print", values);
    const std::string module = std::string("\x05", 1) + std::string(300, 'm');
    const std::string records = Records({call, module, std::string("\x07", 1) + "abc"});
    Put("channel", "plain", std::string("\0\0", 2) + records);
    Put("channel", "call", call);
    std::vector<uint8_t> packed(SLzoCompressBound(static_cast<uint32_t>(records.size())));
    uint32_t packedLen = static_cast<uint32_t>(packed.size());
    if (lzo->Compress(packed.data(), packedLen, records.data(), static_cast<uint32_t>(records.size()), 1)) {
        const std::string batch =
            std::string("\0\1", 2) + std::string(reinterpret_cast<char*>(packed.data()), packedLen);
        Put("channel", "compressed", batch);
        Put("channel", "nested", std::string("\0\0", 2) + Records({batch, module}));
        Put("lzo", "records", packed.data(), packedLen);
        // Crafted: a batch nested 260 levels deep in about a kilobyte.
        std::string deep = batch;
        for (int i = 0; i < 259; ++i) deep = std::string("\0\0", 2) + Records({deep});
        Put("channel", "crafted-nested-deep", deep);
    }
    lzo->Release();
    // Messages of the player set (module 3): a relayed client message, an activity message,
    // a view payload whose length claims more than arrived, and one too short for its id.
    const std::string id = std::string("\x07\0\0\0", 4);
    Put("channel", "playerset",
        std::string("\0\0", 2) +
            Records({std::string("\x03\x00", 2) + id + "\x05xyz", std::string("\x03\x01", 2) + id + "gift",
                     std::string("\x03\x02", 2) + id + std::string("\xff\0\0\0ab", 6),
                     std::string("\x03\x02\x07", 3)}));

    // The client stream: framed packets (32-bit length, then the packet).
    auto frame = [](const std::string& p) {
        const uint32_t n = static_cast<uint32_t>(p.size());
        return std::string(reinterpret_cast<const char*>(&n), 4) + p;
    };
    std::string script(1 + 32, '\0');
    script.replace(1, 4, "Echo");
    Put("clientintake", "ping-and-script",
        frame(std::string("\x01\xDE\xAD\xBE\xEF", 5)) + frame(script + values) +
            frame(std::string("\x07xyz", 4)) + frame(std::string("\x16\x01", 2)));
}

// Role records as a world reads them: a base row of 75 cells with its reserve block, a task
// record of values as the task facet writes them, and instance limits as the choicer saves
// them (enough records for its blocks of eight and a tail).
void RoleRecordSeeds() {
    std::string row = std::string(1, '\0') + "acc";
    for (int c = 1; c < 75; ++c) {
        row += '\xFF';
        if (c == 46) {
            uint8_t reserve[18] = {1, 0, 2, 0, 0, 0, 3};
            row.append(reinterpret_cast<const char*>(reserve), sizeof reserve);
        } else if (c < 62) {
            row += std::to_string(c * 7);
        } else {
            row += "record";
        }
    }
    Put("rolerecord", "base-row", row);
    std::string tasks(1, '\0');
    for (uint32_t v : {0u, 1u << 18, 5u}) tasks.append(reinterpret_cast<const char*>(&v), 4);
    Put("rolerecord", "task-values", tasks);
    Put("rolerecord", "two-rows", row + '\xFE' + row);
    Put("rolerecord", "not-run", std::string(1, '\3') + "x");
    SPlayerInstanceChoicer limits;
    for (uint32_t i = 0; i < 21; ++i) {
        limits.ChgEnterTimes({1 + i / 3, int32_t(i % 3)}, int32_t(i % 7) + 1);
        limits.ChgCmpTimes({1 + i / 3, int32_t(i % 3)}, int32_t(i % 5));
    }
    uint8_t saved[SPlayerInstanceChoicer::kMaxSaveSize];
    const int32_t bytes = limits.WriteBuff(saved, int32_t(sizeof saved));
    Put("rolerecord", "inst-limits",
        std::string(1, '\0') + std::string(reinterpret_cast<const char*>(saved), size_t(bytes)));
}

void CompressSeeds() {
    const std::string text = "the quick brown fox jumps over the lazy dog, the quick brown fox again";
    ICompressor* lzma = SCreateLzmaCompressor();
    std::vector<uint8_t> out(4096);
    uint32_t len = static_cast<uint32_t>(out.size());
    if (lzma->Compress(out.data(), len, text.data(), static_cast<uint32_t>(text.size()), 5)) {
        Put("lzma", "interface-block", out.data(), len);
    }
    lzma->Release();
    unsigned char props[kLzmaPropsSize];
    size_t propsSize = sizeof props, destLen = out.size();
    if (LzmaCompress(out.data(), &destLen, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                     props, &propsSize, 5, 1 << 16, 3, 0, 2, 32, 1) == 0) {
        Bytes b(props, props + propsSize);
        b.insert(b.end(), out.begin(), out.begin() + static_cast<long>(destLen));
        Put("lzma", "sdk-props-and-stream", b);
    }
}

void RegexpSeeds() {
    const std::pair<const char*, const char*> cases[] = {{"^(a|b)+c$", "ababc"},
                                                         {"[0-9]+\\.[0-9]*", "x 12.5 y"},
                                                         {"(\\w+)@(\\w+)", "me@host"},
                                                         {"a*?b{2,3}", "aabbb"}};
    int n = 0;
    for (const auto& [pattern, subject] : cases) {
        std::string s(1, static_cast<char>(n & 1));
        s += pattern;
        s.push_back('\0');
        s += subject;
        Put("tinyregexp", "case-" + std::to_string(n++), s);
    }
}

void BridgeSeeds() {
    std::vector<uint64_t> store(64);
    SIPCBuffer ring;
    if (!SInitIPCBuffer(ring, store.data(), static_cast<uint32_t>(store.size() * 8), 128)) {
        g_Ok = false;
        return;
    }
    ring.SendPak("<Cmd Id=\"1\"/>", 13);
    ring.SendPak("<Cfg/>", 6);
    Put("bridge", "two-packets", store.data(), store.size() * 8);
    // Crafted: a header naming a ring far larger than the block.
    Bytes huge(reinterpret_cast<uint8_t*>(store.data()),
               reinterpret_cast<uint8_t*>(store.data()) + store.size() * 8);
    const uint32_t size = 0x7FFFFFF0, tail = 32 + size + 4;
    SByteWriter(huge.data(), huge.size()).PutAt(20, size).PutAt(12, tail);
    Put("bridge", "crafted-huge-ring", huge);
}

void MotionSeeds() {
    using namespace motiontest;
    Put("motion", "sample-human", SWriteMotionFile(SampleHuman()));
    Put("motion", "sample-wolf-v1", SWriteMotionFile(SampleWolf()));
    Put("motion", "moveline", SWriteMotionFile(SampleMoveLine()));
    // Crafted: a translation key count no file could hold, and a pair size past the end.
    SMotionFileDesc f = SampleMoveLine();
    f.groups[0].acts[0].declaredSize = 0x7FFFFFF0;
    Put("motion", "crafted-pair-size", SWriteMotionFile(f));
    Bytes keys = SWriteMotionFile(SampleMoveLine());
    PutI32(keys, 8 + 68 + 68 + 8, -1);
    Put("motion", "crafted-key-count", keys);
}

void CrossSeeds() {
    uint8_t reg[kCrossRegSize];
    Put("crosssvr", "reg", reg, SPackCrossReg(7, reg));
    uint8_t ping[kCrossPingSize];
    Put("crosssvr", "ping", ping, SPackCrossPing(ping));
    uint8_t state[kCrossExchgStateSize];
    Put("crosssvr", "state", state, SPackCrossExchgState("account", state));
    uint8_t offline[kCrossExchgOfflineSize];
    Put("crosssvr", "offline", offline, SPackCrossExchgOffline("account", 3, offline));
}

// Scenes for the voxel stages with the default build parameters in the target's byte form
// (cell size 0.2, cell height 0.1, agent 1.8 high, 0.5 wide, climbing 0.3, slope 45
// degrees, tiles of 32 cells): a floor, a floor with a ramp and a box, two floors, and
// the same floor with 7 vertices per polygon, which makes no tile.
void NavVoxelSeeds() {
    const Bytes defaults = {2, 1, 51, 32, 19, 127, 3, 24, 8, 4, 12, 42, 192, 64, 0};
    navbuildtest::SScene floor;
    floor.AddFloor(0, 12, 0, 12, 0);
    Put("navvoxel", "floor", zorfuzz::SVoxelFuzzInput::Encode(defaults, floor));
    navbuildtest::SScene ramp = floor;
    ramp.AddSlope(12, 16, 0, 12, 0, 2.25f);
    ramp.AddFloor(16, 24, 0, 12, 2.25f);
    ramp.AddBox(4, 6, 4, 6, 0, 1);
    Put("navvoxel", "ramp-box", zorfuzz::SVoxelFuzzInput::Encode(defaults, ramp));
    navbuildtest::SScene floors = floor;
    floors.AddFloor(3, 9, 3, 9, 3);
    Bytes monotone = defaults;
    monotone[14] = 1;
    Put("navvoxel", "two-floors-monotone", zorfuzz::SVoxelFuzzInput::Encode(monotone, floors));
    Bytes seven = defaults;
    seven[6] = 4;
    Put("navvoxel", "seven-per-polygon", zorfuzz::SVoxelFuzzInput::Encode(seven, floor));
}

// Text meshes: the voxel target's floor with a ramp and a box as the scene writer's OBJ
// text, and rows of every kind the loader reads or drops (fans, negative and slashed
// indices, forward references, normal and texture rows, comments, CR LF, a long row).
void NavObjSeeds() {
    navbuildtest::SScene scene;
    scene.AddFloor(0, 12, 0, 12, 0);
    scene.AddSlope(12, 16, 0, 12, 0, 2.25f);
    scene.AddBox(4, 6, 4, 6, 0, 1);
    const std::string obj = scene.ObjText();
    Put("navobj", "ramp-box", obj.data(), obj.size());
    const std::string rows =
        "# rows\r\ng group\r\nv 0 0 0\r\n  v1 0 0\r\nvn 0 1 0\r\nvt 0 1\r\nv 1 0 1\r\n"
        "v 0 0 1\r\nf 1/1/1 2//2 3/3 4 #\r\nf -4 -3 -2\r\nf 1 2 5\r\nv 2 0 2\r\nf 0 1\r\n" +
        std::string(600, 'f') + "\nv 3 \\\n1 2";
    Put("navobj", "rows", rows.data(), rows.size());
}

// The records of the game targets, from the test client's packet writers (the families it
// has no writer for, 3, 4, 8, 11, 14, 15, 16 and 22, as their layouts give them).
using zorfuzz::SBytes;

SBytes Cat(std::initializer_list<SBytes> parts) {
    SBytes out;
    for (const SBytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

SBytes Raw(uint8_t family, std::initializer_list<int32_t> fields, std::initializer_list<int> widths) {
    size_t length = 1;
    for (int w : widths) length += size_t(w);
    SBytes p(length, 0);
    SByteWriter out(p.data(), p.size());
    out.U8(family);
    auto w = widths.begin();
    for (int32_t v : fields) out.PutUintN(uint32_t(v), size_t(*w++));
    return p;
}

void BodySeeds() {
    using zorfuzz::BodyRecord;
    const int32_t x = zorfuzz::kGameStandX, y = zorfuzz::kGameStandY;
    bot::SSkillReq cast;
    cast.op = uint8_t(bot::SSkillOp::kCast);
    cast.skill = 1;
    cast.p1 = -1;
    cast.p2 = 2;  // the wolf
    bot::SSkillReq volley = cast;
    volley.skill = 2;
    bot::SSkillReq turn;
    turn.op = uint8_t(bot::SSkillOp::kTurn);
    turn.skill = 1;
    turn.p1 = 16000;
    bot::SSkillReq turnPos = turn;
    turnPos.op = uint8_t(bot::SSkillOp::kTurnPos);
    turnPos.pos[0] = x + 400;
    turnPos.pos[1] = y + 400;
    bot::SSkillReq cancel;
    cancel.op = uint8_t(bot::SSkillOp::kCancel);
    bot::SSkillReq env;
    env.op = uint8_t(bot::SSkillOp::kEnv);
    env.pos[0] = x;
    env.pos[1] = y;
    Put("gamebody", "run-jump-dodge",
        Cat({BodyRecord(0, 1, bot::RunPacket(16384, x + 800, y)),
             BodyRecord(0, 2, Raw(4, {16384, 100}, {2, 2})),
             BodyRecord(0, 1, bot::JumpPacket(16384, 16384, x + 50, y, 0, 1, 0)),
             BodyRecord(0, 1, bot::JumpDirPacket(8000, 0)), BodyRecord(1, 1, bot::DodgePacket(0, 1, 0)),
             BodyRecord(1, 2, Raw(11, {3000, 2}, {2, 1})), BodyRecord(1, 0, bot::PosReqPacket(2)),
             BodyRecord(1, 0, Raw(3, {x, y, 0}, {4, 4, 4})), BodyRecord(0, 0, Raw(8, {}, {}))}));
    Put("gamebody", "casts",
        Cat({BodyRecord(0, 3, bot::SkillPacket(cast)), BodyRecord(0, 3, bot::SkillPacket(turn)),
             BodyRecord(1, 3, bot::SkillPacket(volley)), BodyRecord(1, 1, bot::SkillPacket(turnPos)),
             BodyRecord(1, 1, bot::SkillPacket(cancel)), BodyRecord(0, 1, bot::SkillPacket(env)),
             BodyRecord(0, 3, bot::SkillPacket(cast)), BodyRecord(0, 3, bot::SkillPacket(cast))}));
    SBytes report(677, 0);
    report[0] = 22;
    Put("gamebody", "report", BodyRecord(1, 0, report));
}

void ItemSeeds() {
    using zorfuzz::ItemRecord;
    using zorfuzz::TradeRecord;
    const int32_t bob = int32_t(zorfuzz::kGamePlayerIds[1]), alice = int32_t(zorfuzz::kGamePlayerIds[0]);
    enum { kReq, kRsp, kMoney, kLock, kUnlock, kDecide, kCancel };
    // Five of the fifteen red potions in bag cell 1 into cell 20.
    SBytes split14 = bot::MoveItemPacket(1, 1, 0, 1, 20, 0);
    split14[0] = 14;
    split14.resize(15);
    SByteWriter(split14.data(), split14.size()).PutAt(11, int32_t{5});
    Put("gameitem", "move-split-use",
        Cat({ItemRecord(0, bot::MoveItemPacket(1, 0, 0, 0, -1, 0)),
             ItemRecord(0, bot::MoveItemPacket(2, 0, 0, 1, 12, 0)),
             ItemRecord(1, bot::MoveItemPacket(1, 1, 0, 1, 2, 0)), ItemRecord(1, split14),
             ItemRecord(0, bot::UseItemPacket(3, 0, 0)), ItemRecord(0, bot::UseItemPacket(6, 0, 0)),
             ItemRecord(1, Raw(16, {14}, {4})), ItemRecord(0, Raw(15, {1, 2}, {4, 4}))}));
    Put("gameitem", "trade",
        Cat({TradeRecord(0, kReq, {bob}), TradeRecord(1, kRsp, {alice, 1, 0}),
             ItemRecord(0, bot::MovePlacePacket(1, 1, 3, 0)), ItemRecord(1, bot::MovePlacePacket(1, 5, 3, 0)),
             TradeRecord(0, kMoney, {300}), TradeRecord(0, kLock, {}), TradeRecord(1, kLock, {}),
             TradeRecord(0, kDecide, {}), TradeRecord(1, kDecide, {})}));
    // The offer changed after the locks, and a stack split while it is on offer.
    Put("gameitem", "trade-changed",
        Cat({TradeRecord(1, kReq, {alice}), TradeRecord(0, kRsp, {bob, 1, 0}),
             ItemRecord(0, bot::MovePlacePacket(1, 2, 3, 0)), TradeRecord(0, kLock, {}),
             TradeRecord(1, kLock, {}), ItemRecord(0, bot::MovePlacePacket(3, 0, 1, 2)),
             TradeRecord(0, kUnlock, {}), ItemRecord(0, split14), TradeRecord(1, kMoney, {-5}),
             TradeRecord(1, kCancel, {})}));
}

// The names of the sample's gate table, read by running its script in a bare state.
std::vector<std::string> GateNames(const fs::path& sample) {
    std::vector<std::string> names;
    lua_State* L = luaL_newstate();
    if (luaL_dofile(L, (sample / "scripts" / "c2srpc.lua").c_str()) == 0) {
        lua_getglobal(L, "C2SGate");
        for (lua_pushnil(L); lua_istable(L, -2) && lua_next(L, -2) != 0; lua_pop(L, 1)) {
            if (lua_type(L, -2) == LUA_TSTRING) names.emplace_back(lua_tostring(L, -2));
        }
    } else {
        g_Ok = false;
    }
    lua_close(L);
    return names;
}

void ScriptSeeds(const fs::path& sample) {
    const std::string every = Packed([](SScriptValPacker& p) {
        p.PushVal(12);
        p.PushVal(-7);
        p.PushVal(uint32_t{3000000000u});
        p.PushVal(0.5f);
        p.PushVal("text");
        p.PushVal();
        p.BeginPushTable();
        p.PushVal("key");
        p.BeginPushTable();
        p.PushVal(1);
        p.PushVal(2);
        p.EndPushTable();
        p.EndPushTable();
    });
    const SBytes values(every.begin(), every.end());
    SBytes numbers;
    bot::PackNumbers({"12", "1", "0", "3"}, numbers);
    SBytes all;
    for (const std::string& name : GateNames(sample)) {
        const SBytes one =
            Cat({zorfuzz::ScriptRecord(0, name, numbers), zorfuzz::ScriptRecord(1, name, values)});
        Put("gamescript", "call-" + name, one);
        all.insert(all.end(), one.begin(), one.end());
    }
    Put("gamescript", "every-call", all);
    Put("gamescript", "refused",
        Cat({zorfuzz::ScriptRecord(0, "print", values), zorfuzz::ScriptRecord(0, "C2SGate.Echo", values),
             zorfuzz::ScriptRecord(1, "dofile", values), zorfuzz::ScriptRecord(1, "", values)}));
}

}  // namespace

// chatmail: records of a head (sender, kind) and a length byte before the bytes after the
// family or module byte.
Bytes ChatMailRecord(int sender, int kind, const Bytes& message) {
    Bytes r{uint8_t(sender | (kind << 1)), uint8_t(message.size() - 1)};
    r.insert(r.end(), message.begin() + 1, message.end());
    return r;
}

void ChatMailSeeds() {
    enum { kChat, kMail, kCenterChat, kCenterMail };
    const Bytes name(17, 'b');
    Bytes global = {5, 0, 0x10};
    global.insert(global.end(), name.begin(), name.end());
    global.insert(global.end(), {'h', 'i', 0});
    // A list page of one mail of 100 money and one 481-byte attachment, then that mail opened.
    Bytes page = {8, 3, 0, 0, 0, 0, 0, 1, 0, 0, 0};
    Bytes row(295, 0);
    row[0] = 9;
    row[277] = 100;
    row[286] = 0x10;
    page.insert(page.end(), row.begin(), row.end());
    Bytes fetch = {8, 4, 0, 0, 0, 0, 9, 0, 0, 0, 3, 0, 0xE1, 0x01, 'h', 'i', 0};
    Bytes record(481, 0);
    record[0] = 3;
    record[3] = 12;
    fetch.insert(fetch.end(), record.begin(), record.end());
    Put("chatmail", "chat",
        Cat({ChatMailRecord(0, kChat, bot::RoomChatPacket(2, "hello")),
             ChatMailRecord(1, kChat, bot::PrivateChatPacket("alice", "hi")),
             ChatMailRecord(0, kChat, bot::RoomChatPacket(3, "near")),
             ChatMailRecord(1, kCenterChat, global)}));
    Put("chatmail", "mail",
        Cat({ChatMailRecord(0, kMail, bot::MailListPacket(0)), ChatMailRecord(0, kCenterMail, page),
             ChatMailRecord(0, kMail, bot::MailIdPacket(1, 9)), ChatMailRecord(0, kCenterMail, fetch),
             ChatMailRecord(0, kMail, bot::MailTakePacket(0)), ChatMailRecord(0, kMail, Bytes{20, 2}),
             ChatMailRecord(0, kCenterMail, Bytes{8, 2, 0, 0, 0, 0, 0, 0}),
             ChatMailRecord(1, kMail, bot::MailSendPacket("alice", "t", 100000001, 0, {}, "x"))}));
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zor_fuzzseeds <out-dir> <sample-dir>\n");
        return 2;
    }
    g_Out = argv[1];
    const fs::path sample = argv[2];
    const fs::path scratch = g_Out / ".scratch";
    fs::create_directories(scratch);
    TabSeeds(sample);
    IniSeeds(sample);
    MiniSeeds(scratch);
    PakSeeds(scratch);
    NavSeeds();
    ScriptAndChannelSeeds();
    CompressSeeds();
    RoleRecordSeeds();
    RegexpSeeds();
    BridgeSeeds();
    CrossSeeds();
    MotionSeeds();
    NavVoxelSeeds();
    NavObjSeeds();
    BodySeeds();
    ItemSeeds();
    ChatMailSeeds();
    ScriptSeeds(sample);
    fs::remove_all(scratch);
    if (!g_Ok) std::fprintf(stderr, "zor_fuzzseeds: a seed could not be written\n");
    return g_Ok ? 0 : 1;
}
