// Writes the seed corpus of every fuzz target, one directory per target under the folder
// given on the command line, with the project's own writers: the table and ini writers
// over the sample server directory, the mini-file and archive writers, the navigation
// file writers of the navigation tests, the script value packer, the channel cache and the
// call-header builders, the compressors and the cross-server packers. Beside the seeds it
// writes the crafted inputs of faults found by fuzzing ("crafted-*"), so every run replays them.
//   zor_fuzzseeds <out-dir> <sample-dir>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <lua.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "actor/zor_npc.h"
#include "actor/zor_npcstatuslist.h"
#include "center/zor_battleracedata.h"
#include "center/zor_centerbattleracemgr.h"
#include "center/zor_crolebrfinals.h"
#include "center/zor_centeritemmgr.h"
#include "config/zor_minifile.h"
#include "config/zor_pakwriter.h"
#include "fuzz/zor_fuzzdbginput.h"
#include "fuzz/zor_fuzzgameinput.h"
#include "fuzz/zor_fuzzlogininput.h"
#include "fuzz/zor_fuzznavvoxel.h"
#include "fuzz/zor_fuzzpayment.h"
#include "fuzz/zor_fuzzserver.h"
#include "fuzz/zor_fuzzworld.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_ibshopproto.h"
#include "itemlist/zor_itemlockpwd.h"
#include "league/zor_leagueproto.h"
#include "login/tests/zor_rolerow.h"
#include "login/zor_payframe.h"
#include "login/zor_payproto.h"
#include "map/zor_playerinstancechoicer.h"
#include "nav/zor_navmeshtypes.h"
#include "navbuild/zor_naveditorhelper.h"
#include "navbuild/zor_navinputgeom.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_leaguewar.h"
#include "npc/tests/zor_motionwriter.h"
#include "pet/zor_creature.h"
#include "pet/zor_creatureactivity.h"
#include "pet/zor_creaturelist.h"
#include "pet/zor_creaturetransfer.h"
#include "pet/zor_crtfight.h"
#include "pet/zor_playerpowerlist.h"
#include "pet/zor_powerproto.h"
#include "pet/zor_ridelist.h"
#include "pet/zor_rideproto.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_compressor.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_inifile.h"
#include "runtime/zor_ipcbuffer.h"
#include "runtime/zor_lzma.h"
#include "runtime/zor_tabfile.h"
#include "script/zor_scriptdbgnet.h"
#include "script/zor_scriptdbgrpc.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_centershrdata.h"
#include "server/zor_crosssvrmsg.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_worldcenter.h"
#include "skill/zor_npcskilllist.h"
#include "skill/zor_talentlist.h"
#include "social/zor_constellproto.h"
#include "social/zor_friend.h"
#include "social/zor_friendproto.h"
#include "social/zor_friendrecord.h"
#include "social/zor_rankproto.h"
#include "task/zor_quizverifyproto.h"
#include "task/zor_taskproto.h"
#include "tools/bot/zor_botmove.h"
#include "tools/bot/zor_botproto.h"
#include "tools/bot/zor_botskill.h"
#include "tools/bot/zor_botsocial.h"
#include "tools/bot/zor_bottrade.h"
#include "tools/bot/zor_botwedding.h"
#include "tools/navgen/zor_navfilewriter.h"
#include "tools/navgen/zor_navpartwriter.h"

namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kRidingSkill = 12;  // the sample's riding: three mounts at level 1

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
    std::vector<char> buf(16384);
    SScriptValPacker p(buf.data(), int(buf.size()));
    fill(p);
    return std::string(buf.data(), static_cast<size_t>(p.GetPackedSize()));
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

// Values of every packed type: whole numbers signed and unsigned, a float, a text, nil and
// nested tables.
std::string EveryType() {
    return Packed([](SScriptValPacker& p) {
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
}

void ScriptAndChannelSeeds() {
    const std::string values = EveryType();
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
    // The largest packet the gate takes (a script call of one long text), then one byte more.
    std::string echo(1 + 32, '\0');
    echo.replace(1, 4, "Echo");
    const std::string longText =
        Packed([](SScriptValPacker& p) { p.PushVal(std::string(8150, 'z').c_str()); });
    const std::string largest = echo + longText + std::string(8192 - echo.size() - longText.size(), '\0');
    Put("clientintake", "largest-packet", frame(largest) + frame(largest + "x"));
    // Family 19: an NPC's task state (6 bytes), the same cut and grown, and the recommendation.
    const std::string npcState = std::string("\x13\x00\x07\x00\x00\x00", 6);
    Put("clientintake", "task-family",
        frame(npcState) + frame(npcState.substr(0, 5)) + frame(npcState + "x") +
            frame(std::string("\x13\x01", 2)) + frame(std::string("\x13", 1)));
    // Families 15 (decompose: a count, then that many item ids) and 16 (throw an item id), each
    // whole, cut, grown and with a count past what follows.
    const std::string decompose = std::string("\x0F\x02\0\0\0", 5) + std::string("\x01\0\0\0\x02\0\0\0", 8);
    const std::string throwing = std::string("\x10\x01\0\0\0", 5);
    Put("clientintake", "decompose-and-throw",
        frame(decompose) + frame(decompose.substr(0, 9)) + frame(decompose + "x") +
            frame(std::string("\x0F\xFF\xFF\xFF\xFF", 5) + decompose.substr(5)) + frame(std::string("\x0F", 1)) +
            frame(throwing) + frame(throwing.substr(0, 4)) + frame(throwing + "x") + frame(std::string("\x10", 1)));
}

// The cell of the base row that holds the item lock password.
constexpr int kBasePwdCell = 50;

// Role records as a world reads them: a base row of 75 cells with its reserve block, a task
// record of values as the task facet writes them, and instance limits as the choicer saves
// them (enough records for its blocks of eight and a tail).
void RoleRecordSeeds() {
    // Cell 50 holds the item lock password: a salted digest, or an older record's plain text.
    const auto baseRow = [](const std::string& password) {
        std::string row = std::string(1, '\0') + "acc";
        for (int c = 1; c < 75; ++c) {
            row += '\xFF';
            if (c == 46) {
                uint8_t reserve[18] = {1, 0, 2, 0, 0, 0, 3};
                row.append(reinterpret_cast<const char*>(reserve), sizeof reserve);
            } else if (c == kBasePwdCell) {
                row += password;
            } else if (c < 62) {
                row += std::to_string(c * 7);
            } else {
                row += "record";
            }
        }
        return row;
    };
    std::string digest;
    if (!SMakeItemPwdDigest("open sesame", digest)) g_Ok = false;
    const std::string row = baseRow(digest);
    Put("rolerecord", "base-row", row);
    Put("rolerecord", "base-row-plain-password", baseRow("open sesame"));
    // "TaskList" of version 3 and 2 (two values, a done counter, a task in progress whose timers
    // hold times, so that no byte is a separator), and the raw values kept before them.
    for (const uint16_t version : {uint16_t(3), uint16_t(2)}) {
        std::vector<uint8_t> task(kTaskRecordHead + 2 * kTaskRecordVal + kTaskRecordDone +
                                  (version > 2 ? kTaskRecordNote : kTaskRecordNoteV2));
        SByteWriter w(task.data(), task.size());
        w.U16(version).I16(2).I16(1).I16(1).I16(0).U16(2).U32(5).U16(45).U32(1u << 18).U16(1).U8(3).U16(1);
        for (int32_t p : {1, 0, 2, 0, 0}) w.I32(p);
        for (uint32_t t : {1000u, 2000u, 3000u, 4000u, 5000u}) w.U32(t);
        if (version > 2) w.U8(1);
        Put("rolerecord", version > 2 ? "task-list-v3" : "task-list-v2",
            std::string(1, '\0') + std::string(task.begin(), task.end()));
    }
    std::string raw(1, '\0');
    for (uint32_t id = 0; id < kTaskRecordRawLength / 4; ++id) {
        const uint32_t v = id == 1 ? 1u << 18 : id == 45 ? 5u : 0u;
        raw.append(reinterpret_cast<const char*>(&v), 4);
    }
    Put("rolerecord", "task-values-raw", raw);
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
    // "FriendsList" of version 3: a made group (of an id without separator bytes) and a friend in
    // each group.
    SPlayerFriends list;
    uint32_t id = 0;
    list.CreateGroup("Friends", id, frdproto::kGroupDefault);
    list.CreateGroup("Mine", id, 77);
    uint32_t existed = 0;
    list.AddFriend("pal", frdproto::kGroupDefault, existed, nullptr);
    list.AddFriend("mate", 77, existed, nullptr);
    uint8_t friends[frdproto::kRecordRoom];
    const size_t length = SWriteFrdRecord(list, "calm", friends, sizeof friends);
    Put("rolerecord", "friends-list-v3",
        std::string(1, '\0') + std::string(reinterpret_cast<const char*>(friends), length));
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

// The editor's link and volume block (with its version byte), its text side file, and a
// main file that carries parameters and a block.
void NavEditorSeeds() {
    SInputGeom g;
    const float a[3] = {100, 0, 200}, b[3] = {300, 50, -100}, c[3] = {0, 0, 300};
    g.AddOffMeshConnection(a, b, 0.5f, 1, 3, 0x8001);
    const float outline[] = {0, 0, 0, 200, 0, 0, 200, 0, 200, 0, 0, 200};
    g.AddConvexVolume(outline, 4, -50, 150, 0);
    g.AddLinkTriangle(a, b, c, 2);
    g.AddFindPathPoint(c, 9);
    unsigned char* block = nullptr;
    unsigned int length = 0;
    if (!g.GetConAndMeshDate(block, length)) {
        g_Ok = false;
        return;
    }
    Bytes v11(1, 0);
    v11.insert(v11.end(), block, block + length);
    Put("navlinkvol", "block-v11", v11);
    Bytes v10(1, 1);
    v10.insert(v10.end(), block, block + 12);
    v10.insert(v10.end(), block + 16, block + length - 16);
    Put("navlinkvol", "block-v10", v10);
    Put("navlinkvol", "empty", Bytes(17, 0));

    SNavMeshDesc d = SNavSampleScene();
    SNavEditorHelper engine;
    d.buildParams.resize(sizeof(SNavMeshParameter));
    std::memcpy(d.buildParams.data(), engine.GetParameter(), sizeof(SNavMeshParameter));
    d.editorBlock.assign(block, block + length);
    delete[] block;
    Put("navmain", "scene-editor-block", SWriteNavFile(d));

    Put("navside", "links-volumes",
        std::string("f\n") +
            "c 1.000000 0.000000 2.000000  3.000000 0.500000 4.000000  0.500000 1 3 32769\n" +
            "v 4 0 -0.500000 1.500000\n0 0 0\n2 0 0\n2 0 2\n0 0 2\n");
    std::string lenient = "\r\n  \tf   \r\n  c 1 2 3 4 5 6 0.25 1 300 70000\r\nc 9\nx\nv 13 1 0 1\n";
    for (int i = 0; i < 13; ++i) lenient += "1 1 1\n";
    lenient += "v 3 5 -1 2\n0 0 0\n1 0 0\n0 0 1\n";
    Put("navside", "lenient", lenient);
    Put("navside", "cut-volume", std::string("v 4 1 0 1\n0 0 0\n1 0 0\n"));

    Put("navscene", "rows",
        std::string("f floor.obj\np agentRadius 0.4\nb -1 -1 -1 5 5 5\ne 1 1 0\na 0 2 1\nt 1 0 1 4\ns 2048\n"
                    "c 1 0 1 3 0 3 0.5 1 0 1\nv 3 0 -1 2\n0 0 0\n1 0 0\n0 0 1\n# comment\n"));
    Put("navscene", "bad-row", std::string("f floor.obj\np cellSize x\n"));
    Put("navscene", "no-mesh", std::string("t 1 2 3 4\n"));
}

// Scenes for the map build: the target's own floor with a wall, the voxel target's floor
// with a ramp and a box as OBJ text, and the faults the build once had: cube sides other
// than 16 bricks, parameters out of range, bounds that hold nothing, volumes and links
// beyond the integer units, and meshes without a vertex (an empty file, bytes that are no
// text).
void NavBuildSceneSeeds() {
    Put("navbuildscene", "floor-wall", std::string("f floor.obj\np agentRadius 0.4\na 2 2 1\nt 1 0 1 4\n"));
    navbuildtest::SScene ramp;
    ramp.AddFloor(0, 12, 0, 12, 0);
    ramp.AddSlope(12, 16, 0, 12, 0, 2.25f);
    ramp.AddBox(4, 6, 4, 6, 0, 1);
    Put("navbuildscene", "ramp-box",
        "f floor.obj\np cellSize 0.2\np tileSize 32\nc 1 0 1 3 0 3 0.5 1 0 1\nv 4 0 -1 2\n"
        "7 0 7\n9 0 7\n9 0 9\n7 0 9\n--- floor.obj\n" +
            ramp.ObjText());
    const char* const faults[][2] = {
        {"cube-32", "p cubeSize 32"},
        {"cube-1e9", "p cubeSize 1e9"},
        {"cell-height-0", "p cellHeight 0"},
        {"brick-1e-6", "p brickSize 1e-6"},
        {"tile-1e9", "p tileSize 1e9"},
        {"cell-negative", "p cellSize -0.16"},
        {"tile-0", "p tileSize 0"},
        {"radius-negative", "p agentRadius -1"},
        {"climb-negative", "p agentMaxClimb -1"},
        {"verts-0", "p vertsPerPoly 0"},
        {"verts-100", "p vertsPerPoly 100"},
        {"bounds-empty", "b 0 0 0 0 10 10"},
        {"bounds-inverted", "b 10 10 10 0 0 0"},
        {"bounds-past-mesh", "b 100 0 100 200 10 200"},
        {"volume-far", "v 4 0 -1e30 1e30\n0 0 0\n9 0 0\n9 0 9\n0 0 9"},
        {"link-far", "c 1 0 1 1e30 0 3 0.5 1 0 1"},
    };
    for (const auto& f : faults)
        Put("navbuildscene", std::string("crafted-") + f[0], std::string("f floor.obj\n") + f[1] + "\n");
    Put("navbuildscene", "crafted-empty-obj", std::string("f floor.obj\n--- floor.obj\n"));
    Put("navbuildscene", "crafted-bytes-obj",
        std::string("f floor.obj\n--- floor.obj\n\x01\xff v\xfe\x00\x7f", 33));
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
    constexpr const char *kReq = "ReqTrade", *kRsp = "RspTrade", *kMoney = "TradeMoney", *kLock = "TradeLock",
                          *kUnlock = "TradeUnlock", *kDecide = "TradeDecide", *kCancel = "CancelTrade";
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

// The step targets' seeds: a gate call of a table with its arguments, and a family packet.
template <size_t N>
SBytes StepCall(const zorfuzz::SGameStep (&table)[N], int sender, const char* name,
                const std::vector<zorfuzz::SStepArg>& args = {}) {
    return zorfuzz::StepRecord(sender, zorfuzz::StepOf(table, 0, name), zorfuzz::StepArgs(args));
}

void StepSeeds() {
    using zorfuzz::kPetSteps;
    using zorfuzz::kStallSteps;
    using zorfuzz::kTaskSteps;
    using zorfuzz::kTeamSteps;
    // Items 12 and 13 of alice's list: the Pet Egg and the Whistle.
    const auto use = [](int sender, uint32_t item) {
        const SBytes packet = bot::UseItemPacket(item, 0, 0);
        return zorfuzz::StepRecord(sender, zorfuzz::StepOf(kPetSteps, 12), SBytes(packet.begin() + 1, packet.end()));
    };
    Put("gamepet", "hatch-and-ride",
        Cat({use(0, 12), use(0, 13), StepCall(kPetSteps, 0, "CrtSwitchState", {0, 1, 0}),
             StepCall(kPetSteps, 0, "CrtRename", {0, "Rex"}), StepCall(kPetSteps, 0, "CrtLock", {0, 1}),
             StepCall(kPetSteps, 0, "RideSummon", {1}), StepCall(kPetSteps, 0, "RideActive", {0}),
             StepCall(kPetSteps, 0, "RideFeed"), StepCall(kPetSteps, 0, "RideRename", {0, "Blaze"}),
             StepCall(kPetSteps, 0, "RideSummon", {0}), StepCall(kPetSteps, 0, "CrtDismiss", {0, 0})}));
    Put("gamepet", "mix-and-drop",
        Cat({use(0, 12), use(1, 12), StepCall(kPetSteps, 0, "CrtSelfMix", {0, 1}),
             StepCall(kPetSteps, 0, "CrtTwinChoose", {0}), StepCall(kPetSteps, 0, "CrtTwinLock"),
             StepCall(kPetSteps, 0, "CrtTwinMix"), StepCall(kPetSteps, 0, "CrtExtract", {0, 0}), use(0, 13),
             StepCall(kPetSteps, 0, "RideDrop", {0}), StepCall(kPetSteps, 0, "RideRevive", {1})}));
    Put("gameteam", "invite-join-leave",
        Cat({StepCall(kTeamSteps, 0, "TCreate"), StepCall(kTeamSteps, 0, "TInviteId", {1}),
             StepCall(kTeamSteps, 1, "TReplyInvite", {0, 1}), StepCall(kTeamSteps, 1, "TJoinName", {"alice"}),
             StepCall(kTeamSteps, 0, "TReplyJoin", {1, 1}), StepCall(kTeamSteps, 0, "TSwitchCap", {1}),
             StepCall(kTeamSteps, 0, "TMark", {0, 1}), StepCall(kTeamSteps, 1, "TKick", {0}),
             StepCall(kTeamSteps, 1, "TLeave"), StepCall(kTeamSteps, 0, "TDismiss")}));
    Put("gameteam", "loot",
        Cat({StepCall(kTeamSteps, 0, "TCreate"), StepCall(kTeamSteps, 0, "TSwitchPickMode", {2}),
             StepCall(kTeamSteps, 1, "TRoll", {3, 1}), StepCall(kTeamSteps, 0, "TAssign", {3, 1}),
             StepCall(kTeamSteps, 1, "TVote", {0, 1}), StepCall(kTeamSteps, 0, "TSearchTeams", {"a", 0})}));
    Put("gametask", "take-and-hand-in",
        Cat({zorfuzz::StepRecord(0, zorfuzz::StepOf(kTaskSteps, 19), {5, 0, 1, 0, 0, 0}),
             StepCall(kTaskSteps, 0, "RspTaskRcv", {1, 1}), StepCall(kTaskSteps, 0, "ReqTaskShare", {1, 1}),
             StepCall(kTaskSteps, 1, "RspTaskRcv", {1, 1}), StepCall(kTaskSteps, 0, "RspTaskRwd", {1, 0}),
             StepCall(kTaskSteps, 0, "TaskRwdItem", {0}), StepCall(kTaskSteps, 1, "DlgInput", {"yes"})}));
    Put("gamestall", "sell-to-bob",
        Cat({StepCall(kStallSteps, 0, "OpenStall", {600}), StepCall(kStallSteps, 0, "StallName", {"Wares"}),
             StepCall(kStallSteps, 0, "StallAdd", {3, 50}), StepCall(kStallSteps, 0, "StallAdd", {1, 5}),
             StepCall(kStallSteps, 1, "ViewStall", {0}), StepCall(kStallSteps, 1, "StallBuy", {3, 1}),
             StepCall(kStallSteps, 1, "StallBuy", {1, 30}), StepCall(kStallSteps, 0, "StallRmv", {1}),
             StepCall(kStallSteps, 0, "CloseStall")}));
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
    const std::string every = EveryType();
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

// What the stocked world writes: its role blobs ("ItemList", "SkillList", "Talent",
// "StatusList", each behind its selector byte) and the messages it sends its center.
void WorldSeeds() {
    zorfuzz::SGameRound round;
    SPlayer& alice = *round.Player(0);
    std::vector<uint8_t> buffer(kItemBlobSize);
    const auto blob = [&](uint8_t selector, const char* name, int64_t length) {
        if (length < 0) {
            g_Ok = false;
            return;
        }
        SBytes seed{selector};
        seed.insert(seed.end(), buffer.begin(), buffer.begin() + length);
        Put("roleblob", name, seed);
        Put("roleblob", std::string(name) + "-empty", SBytes{selector});
    };
    blob(0, "items",
         SItemTransHelper().SaveAllItemData(alice.GetItemList(), buffer.data(), uint32_t(buffer.size())));
    blob(1, "skills", alice.GetNpc()->GetSkillList().PackSaveRecord(buffer.data(), int32_t(buffer.size())));
    STalentList& talent = alice.GetTalent();
    talent.AddTalentStyle(1);
    talent.AddPoint(0, 1, 1);
    blob(2, "talent", talent.PackSaveRecord(buffer.data(), int32_t(buffer.size())));
    SNpc* wolf = round.Wolf();
    for (unsigned int status : {1u, 2u, 7u})  // offline-running, offline-running, endless: all saved
        wolf->GetStatusList().AddStatus(wolf->GetIndex(), status, 0, 0, 0, 0, nullptr, 0, 0,
                                        kStatusPersistKeep);
    int statusBytes = int(buffer.size());
    wolf->GetStatusList().SaveToBuff(buffer.data(), statusBytes);
    blob(3, "statuses", statusBytes);

    // "Creature": alice's two pets (one in view), her cards, and the empty record.
    SCreatureList& pets = alice.GetCreatureList();
    SCreature* first = pets.Add(1, 0, -1);
    pets.Add(3, 0, -1);
    if (first == nullptr || pets.SwitchGuardState(first->GetId(), creature_state_view, 0) == 0) g_Ok = false;
    pets.Collect(2, 0, 0);
    SBytes record(SCreatureTransHelper::CalcAllCreatureDataSize(pets));
    record.resize(SCreatureTransHelper().SaveAllCreatureData(pets, record.data(), uint32_t(record.size())));
    if (record.empty()) g_Ok = false;
    Put("creaturerecord", "two-pets", record);
    Put("creaturerecord", "empty", SBytes{});
    pets.Unit();
    pets.Init(alice.GetIndex());

    // "Ride": alice's two mounts (the second active) with the copy from before an evolution,
    // a version 3 record of one mount, and the empty record.
    alice.GetNpc()->GetSkillList().AddSkill(kRidingSkill, 2);
    SRideList& rides = alice.GetRideList();
    if (rides.Create(1, -1) == 0 || rides.Create(2, 3) == 0) g_Ok = false;
    SRide* second = nullptr;
    for (SRide* r = rides.BeginIterRides(); r != nullptr; r = rides.IterNextRides()) second = r;
    rides.ReqActiveRide(second->GetId());
    if (rides.CachePreEvolRide() == 0) g_Ok = false;
    SBytes ride(kRideBlobMax);
    ride.resize(rides.SaveToBuff(ride.data()));
    if (ride.empty()) g_Ok = false;
    Put("riderecord", "two-mounts", ride);
    SBytes old(kRideRecordHeadSize + SGetRideDBDataSize(3));
    std::copy(ride.begin(), ride.begin() + ptrdiff_t(old.size()), old.begin());
    old[0] = 3;
    old[2] = 0;
    old[6] = 1;
    Put("riderecord", "version-3", old);
    Put("riderecord", "empty", SBytes{});
    rides.Unit();
    rides.Init(alice.GetIndex());
    alice.GetNpc()->GetSkillList().RemoveSkill(kRidingSkill);

    // "PowerInfo": alice's powers in the store and the first equipment room with extra-store
    // entries, and the empty record; family 23: each request once with its length, then a take,
    // an equip and a devour.
    SPlayerPowerList& powers = alice.GetPowerList();
    powers.LoadFromBuff(nullptr, 0);
    if (powers.AddToRoom(1, 0, 0, 0, 0) == 0 || powers.AddToRoom(4, 1, 1, 0, 0) == 0) g_Ok = false;
    powers.AddToExStore(2);
    powers.AddToExStore(7);
    SBytes powerInfo(kPowerRecBuffer);
    powerInfo.resize(powers.SaveToBuff(powerInfo.data()));
    Put("powerinfo", "two-powers", powerInfo);
    Put("powerinfo", "empty", SBytes{});
    powers.Unit();
    powers.Init(alice.GetIndex());
    SBytes requests;
    for (uint8_t sub = 0; sub < power_req_num; ++sub) {
        const int32_t length = kPowerReqLength[sub] < 0 ? 2 : kPowerReqLength[sub];
        requests.push_back(sub);
        requests.push_back(uint8_t(length - 2));
        requests.insert(requests.end(), size_t(length - 2), 0);
    }
    Put("powerrequest", "every-sub", requests);
    Put("powerrequest", "take-equip-devour",
        SBytes{power_req_pickup, 1, 0, power_req_move, 4, 0, 4, 1, 1, power_req_devour, 8, 0, 0, 0, 0, 1, 0, 0, 0,
               power_req_all_devour, 7, 1, 6, 1, 2, 0, 0, 0});

    // The center's side of the channel: what the world queued for its center while the round
    // ran (the players' entries, a view of bob's equipment relayed through the center), batched.
    SBytes view;
    bot::PackNumbers({std::to_string(zorfuzz::kGamePlayerIds[1]), "255"}, view);
    round.Call(0, "ViewEquip", view.data(), int32_t(view.size()));
    SGetWorldCore()->GetCommunication().FlushMsgToCenter();
    int n = 0;
    for (const auto& [to, msg] : zorfuzz::SFuzzServer::Get().Runners().sent) {
        if (to == 0) Put("centerchannel", "world-" + std::to_string(n++), std::string(1, '\0') + msg);
    }
    if (n == 0) g_Ok = false;
}

// The login sessions' inputs, from the test client's login and role packets.
void LoginSeeds() {
    using zorfuzz::LoginRecord;
    using zorfuzz::RoleListRecord;
    bot::SLoginArgs plain;
    plain.account = "fuzzer1";
    plain.password = "secret";
    plain.major = 1;
    bot::SLoginArgs second = plain;
    second.account = "fuzzer2";
    bot::SLoginArgs sign = plain;
    sign.account = "signer";
    sign.password.clear();
    sign.sign = true;
    sign.uid = "uid-1";
    sign.server = "s1";
    sign.key = zorfuzz::kFuzzJoinKey;
    sign.signTime = zorfuzz::kFuzzLoginClock;
    sign.exemption = 1;
    bot::SLoginArgs late = sign;
    late.signTime -= 3600;
    bot::SLoginArgs token = plain;
    token.account = "traveller";
    token.token = "token-unknown";
    bot::SLoginArgs oldVersion = plain;
    oldVersion.minor = 9;
    using logintest::RoleRow;
    const SBytes list =
        RoleListRecord(0, 3, {RoleRow("hero"), RoleRow("gone", "5", "1"), RoleRow("lock", "5", "0", "1")});
    const SBytes done = LoginRecord(0, zorfuzz::kLoginRecAnswer, {1});
    Put("loginsession", "roles",
        Cat({LoginRecord(0, zorfuzz::kLoginRecLogin, bot::LoginPacket(plain)), list,
             LoginRecord(0, zorfuzz::kLoginRecPacket, bot::CreateRolePacket(1, 0, 1, 2, 3, "newrole")), done,
             list, LoginRecord(0, zorfuzz::kLoginRecPacket, bot::RenamePacket("hero", "hero2")), done, list,
             LoginRecord(0, zorfuzz::kLoginRecPacket, bot::DeleteRolePacket("hero")), done, list,
             LoginRecord(0, zorfuzz::kLoginRecPacket, bot::PagePacket(1)), list,
             LoginRecord(0, zorfuzz::kLoginRecPacket, bot::SelectRolePacket("lock")),
             LoginRecord(0, zorfuzz::kLoginRecPacket, bot::SelectRolePacket("hero"))}));
    Put("loginsession", "queue",
        Cat({LoginRecord(0, zorfuzz::kLoginRecLogin, bot::LoginPacket(plain)),
             LoginRecord(1, zorfuzz::kLoginRecLogin, bot::LoginPacket(second)),
             LoginRecord(1, zorfuzz::kLoginRecPacket, bot::PingPacket(7)),
             LoginRecord(1, zorfuzz::kLoginRecClock, {20}), LoginRecord(0, zorfuzz::kLoginRecGone),
             LoginRecord(1, zorfuzz::kLoginRecClock, {1}), RoleListRecord(1, 0, {})}));
    Put("loginsession", "signed",
        Cat({LoginRecord(0, zorfuzz::kLoginRecLogin, bot::LoginPacket(sign)),
             LoginRecord(1, zorfuzz::kLoginRecLogin, bot::LoginPacket(late)),
             LoginRecord(2, zorfuzz::kLoginRecLogin, bot::LoginPacket(token))}));
    Put("loginsession", "refused",
        Cat({LoginRecord(0, zorfuzz::kLoginRecLogin, bot::LoginPacket(oldVersion)),
             LoginRecord(1, zorfuzz::kLoginRecPacket, SBytes(481, 2)),
             LoginRecord(2, zorfuzz::kLoginRecLogin, bot::LoginPacket(plain)),
             LoginRecord(2, zorfuzz::kLoginRecLogin, bot::LoginPacket(plain))}));
}

// The payment links' inputs: the platform's answer to every request the client of the target
// sent (its command plus kAnswer, its sequence), and notices, in the platform's frame writer.
void PaySeeds() {
    zorfuzz::SFuzzCenterCore::Get();
    zorfuzz::SInSample in;
    auto on = zorfuzz::SFuzzCenterCore::Get().On();
    zorfuzz::SPayLinks links;
    std::string answers;
    {
        SPlatformPayment payment;
        zorfuzz::StartOnLinks(payment, links, nullptr);
        links.request.connected = links.recharge.connected = false;
    }
    const auto frame = [](SPayPacket& pak) {
        const uint8_t* p = pak.Seal();
        return std::string(reinterpret_cast<const char*>(p), pak.Size());
    };
    for (const auto& [command, seq] : zorfuzz::SentFrames(links.request)) {
        SPayPacket pak(kPayMaxPacket / 4, PayAnswerOf(command), seq, zorfuzz::kPayGameId,
                       zorfuzz::kPayGateId);
        pak.Put32(20, 1);  // accepted
        pak.Put32(24, 2);  // an account id; two activities
        pak.PutText(32, "entry", 32);
        pak.Put32(60, 2);  // two ranking records
        pak.PutText(68, "first", 32);
        pak.PutText(112, "second", 32);
        answers += frame(pak);
    }
    if (answers.empty()) g_Ok = false;
    const auto put = [](const char* name, const std::string& request, const std::string& recharge) {
        const uint16_t split = uint16_t(request.size());
        Put("payframe", name, std::string(reinterpret_cast<const char*>(&split), 2) + request + recharge);
    };
    put("answers", answers, "");
    SPayPacket keep(24, kPayCmdKeepAlive, 0xFFFFFFFFu, zorfuzz::kPayGameId, zorfuzz::kPayGateId);
    SPayPacket bind(32, kPayCmdBind, 5, zorfuzz::kPayGameId, zorfuzz::kPayGateId);
    SPayPacket charge(48, kPayNoticeRecharge, 6, zorfuzz::kPayGameId, zorfuzz::kPayGateId);
    charge.Put64(20, 900001);
    charge.Put32(28, 77);
    charge.Put16(36, 5);
    charge.Put16(38, 3);
    charge.Put32(40, 100);
    SPayPacket audit(52, kPayNoticeAudit, 7, zorfuzz::kPayGameId, zorfuzz::kPayGateId);
    audit.Put32(20, 1);
    audit.Put64(32, 0);
    audit.Put64(40, 18446744073709551615ull);
    SPayPacket account(120, kPayNoticeAccount, 8, zorfuzz::kPayGameId, zorfuzz::kPayGateId);
    account.Put32(20, 77);
    account.PutText(24, "fuzzer", 32);
    account.PutText(56, "notice text", 60);
    put("notices", frame(keep), frame(keep) + frame(bind) + frame(charge) + frame(audit) + frame(account));
    // A frame whose CRC is wrong, then one announcing more than the largest packet.
    std::string bad =
        answers.substr(0, SNetByteReader(answers.data(), answers.size()).At<uint16_t>(kPayLengthAt));
    bad[bad.size() - 1] ^= 1;
    std::string huge = bad;
    SNetByteWriter(huge.data(), huge.size()).PutAt<uint16_t>(kPayLengthAt, uint16_t(kPayMaxPacket + 1));
    put("faults", bad + huge, bad);
}

// The debugger tool's frames: login, list and selection as their layouts give them, requests
// from the debugger's own RPC builder.
class SCapture : public IScriptDbgNetConnection {
public:
    uint32_t IsConnecting() override { return 1; }
    bool Send(const void* data, int length) override {
        const uint8_t* p = static_cast<const uint8_t*>(data);
        sent.emplace_back(p, p + length);
        return true;
    }
    int Recv(void*, int) override { return 0; }
    void Release() override {}
    std::vector<SBytes> sent;
};

void DbgSeeds() {
    using zorfuzz::DbgFrame;
    SBytes login(kDbgLoginLength, 0);
    login[0] = kDbgMsgLogin;
    std::memcpy(&login[1], zorfuzz::kDbgAccount, std::strlen(zorfuzz::kDbgAccount));
    std::memcpy(&login[1 + kDbgAccountField], zorfuzz::kDbgPassword, std::strlen(zorfuzz::kDbgPassword));
    SBytes wrong = login;
    wrong[1 + kDbgAccountField] ^= 1;
    const SBytes list{kDbgMsgList};
    const SBytes select{kDbgMsgSelect, 0, 0, 0, 0};  // the first target registered
    // Where the target's script is, as its state names it.
    lua_State* L = luaL_newstate();
    lua_Debug ar{};
    std::string source;
    if (luaL_loadstring(L, zorfuzz::kDbgScript) == 0 && lua_getinfo(L, ">S", &ar) != 0) source = ar.short_src;
    lua_close(L);
    if (source.empty()) g_Ok = false;
    SCapture tool;
    const auto rpc = [&tool](const char* name, const std::function<void(SScriptValPacker&)>& args) {
        SScriptDBGRPCCaller call(&tool, name);
        if (args) args(call);
        call.DoCall();
        return DbgFrame(tool.sent.back());
    };
    const auto at = [&source](int line) {
        return [&source, line](SScriptValPacker& p) {
            p.PushVal(source.c_str());
            p.PushVal(line);
        };
    };
    const SBytes session = Cat({DbgFrame(login), DbgFrame(list), DbgFrame(select)});
    const SBytes gap = DbgFrame({});  // the tool sends nothing for a moment
    Put("scriptdbg", "break-and-step",
        Cat({session, rpc("AddBreakPoint", at(7)), gap,
             rpc("ChangeCurStackLayer", [](SScriptValPacker& p) { p.PushVal(1); }), gap, rpc("StepOver", {}),
             gap, rpc("StepInto", {}), gap, rpc("StepOut", {}), gap, rpc("RemoveBreakPoint", at(7)),
             rpc("Go", {}), gap, rpc("Pause", {}), gap, rpc("Go", {})}));
    Put("scriptdbg", "refused",
        Cat({DbgFrame(wrong), DbgFrame(login), DbgFrame({kDbgMsgSelect, 9, 0, 0, 0}), DbgFrame(list),
             DbgFrame({kDbgMsgList, 0})}));
    Put("scriptdbg", "rpc-before-login", Cat({rpc("Go", {}), DbgFrame(login)}));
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

// A record of the message targets (friendmsg, activityresult, rankmsg): a head of the player (bit 0)
// and the kind (from bit 1), a u16 length and the bytes.
Bytes HeadRecord(int player, int kind, const Bytes& bytes) {
    Bytes r{uint8_t(player | (kind << 1)), uint8_t(bytes.size()), uint8_t(bytes.size() >> 8)};
    r.insert(r.end(), bytes.begin(), bytes.end());
    return r;
}

// friendmsg: records of the bytes after the module byte of a center friend message (kind 0) or a
// stored private message (kind 1).

void FriendSeeds() {
    using namespace frdproto;
    // All friends: one group and one married friend; the friend added; the friend's state.
    Bytes all(kSyncAllHead - 1 + kGroupEntry + kFriendEntry, 0);
    all[0] = kCenterSyncAll;
    all[kSyncAllCountsAt - 1] = 1;
    all[kSyncAllCountsAt] = 1;
    std::memcpy(&all[kSyncAllHead - 1], "Friends", 7);
    all[kSyncAllHead - 1 + 31] = 1;
    std::memcpy(&all[kSyncAllHead - 1 + kGroupEntry], "bob", 3);
    all[kSyncAllHead - 1 + kGroupEntry + 27] = kAppMarried;
    Bytes added(kAddFriendLen - 1, 0);
    added[0] = kCenterAddFriend;
    std::memcpy(&added[5], "carol", 5);
    Bytes update(kUpdateFriendLen - 1, 0);
    update[0] = kCenterUpdateFriend;
    std::memcpy(&update[5], "bob", 3);
    update[28] = kAppRelated;
    Bytes offline(kOflRecordLen, 0);
    offline[0] = 1;
    std::memcpy(&offline[kOflSenderAt], "bob", 3);
    std::memcpy(&offline[kOflTextAt], "later", 5);
    Put("friendmsg", "messages",
        Cat({HeadRecord(0, 0, all), HeadRecord(0, 0, added), HeadRecord(0, 0, update),
             HeadRecord(1, 0, Bytes{3, 0, 0, 0, 0}), HeadRecord(0, 1, offline)}));
}

// quizverify: records (HeadRecord, kind 0 quiz, 1 verification) of the bytes after the module byte:
// the preparation round, a question with two ranking entries, the final ranking, a picture, an
// unknown sub.
void QuizVerifySeeds() {
    using namespace quizproto;
    Bytes prepare(kRankHead - 1, 0xFF);
    prepare[0] = kSubRank;
    prepare[5] = prepare[6] = 0;
    Bytes question(kRankHead - 1 + 2 * kRankEntryLen, 0);
    question[0] = kSubRank;
    question[1] = 3;
    question[5] = 1;
    question[6] = 2;
    std::memcpy(&question[kRankHead - 1], "alice", 5);
    question[kRankHead - 1 + kNameField] = 10;
    std::memcpy(&question[kRankHead - 1 + kRankEntryLen], "bob", 3);
    Bytes final{kSubFinal, 2, 1, 0, 0, 0, 2, 0, 0, 0};
    Bytes picture(kBmpMsgLen - 1, 0x80);
    picture[0] = kSubBmp;
    Put("quizverify", "messages",
        Cat({HeadRecord(0, 0, prepare), HeadRecord(0, 0, question), HeadRecord(1, 0, question),
             HeadRecord(0, 0, final), HeadRecord(0, 1, picture), HeadRecord(1, 1, picture),
             HeadRecord(0, 0, Bytes{2, 0, 0})}));
}

// rankmsg: records (HeadRecord, kind 0 ranking, 1 constellation) of the bytes after the module
// byte: a full page result, five instance times, a self rank, the activity rank use and data, an
// unknown sub, and a speed match.
void RankMsgSeeds() {
    using namespace rankproto;
    Bytes page(kResultLen - 1, 0);
    page[0] = kCenterResult;
    page[9] = uint8_t(kPageRecords);
    Bytes times(kInstHead - 1 + kInstRec * kInstMaxRecs, 0);
    times[0] = kCenterInstTime;
    times[9] = uint8_t(kInstMaxRecs);
    Bytes self(kSelfResultLen - 1, 0);
    self[0] = kCenterSelfResult;
    Bytes use(kARUseSelfLen - 1, 0);
    use[0] = kCenterARUseSelf;
    Bytes dates(kARDateHead - 1 + kARDateRec * kARDateMaxRecs, 0);
    dates[0] = kCenterARDate;
    dates[11] = uint8_t(kARDateMaxRecs);
    Bytes match(constellproto::kSpeedMatchLen - 1, 0);
    match[0] = constellproto::kCenterSpeedMatch;
    Put("rankmsg", "messages",
        Cat({HeadRecord(0, 0, page), HeadRecord(1, 0, times), HeadRecord(0, 0, self), HeadRecord(1, 0, use),
             HeadRecord(0, 0, dates), HeadRecord(1, 0, Bytes{9, 0, 0, 0, 0}), HeadRecord(0, 1, match)}));
}

// brpages: records (HeadRecord) of the bytes after the module byte of the battle race pages: a
// qualifying page of 14 rows, a battle ranking page, 30 flower rows, a bracket of 13 matches, one
// match, one cut short and an unknown sub.
void BrPagesSeeds() {
    Bytes qualify(5 + 4 + 14 * 37, 0);
    qualify[0] = 0;
    qualify[8] = 14;
    Bytes battle(9, 0);
    battle[6] = 1;
    Bytes ops(7 + 30 * 27, 0);
    ops[0] = 1;
    ops[5] = 30;
    Bytes bracket(6 + 13 * 49, 0);
    bracket[0] = 2;
    bracket[5] = 13;
    Bytes match(7 + 44, 0);
    match[0] = 3;
    Put("brpages", "pages",
        Cat({HeadRecord(0, 0, qualify), HeadRecord(1, 0, battle), HeadRecord(0, 0, ops), HeadRecord(1, 0, bracket),
             HeadRecord(0, 0, match), HeadRecord(1, 0, Bytes(match.begin(), match.end() - 1)),
             HeadRecord(0, 0, Bytes{4, 0, 0, 0, 0})}));
}

// auction: records (HeadRecord, kind 0 family 21, 1 center module 9, 2 world module 8, 3 a procedure
// result) of the bytes after the family or module byte: a search, a sale of an unknown item, a
// purchase, a bid, a request, the center's operation result, a page of one record, a money demand
// and an item demand; on the center a buyout run to its end and a search answered by one row.
void AuctionSeeds() {
    const auto body = [](const Bytes& packet) { return Bytes(packet.begin() + 1, packet.end()); };
    Bytes request(37, 0);
    request[0] = 6;
    Bytes page(11 + 514, 0);
    page[0] = 1;
    page[9] = 1;
    Bytes money(9, 0);
    money[0] = 2;
    money[5] = 100;
    Bytes item(10, 0);
    item[0] = 4;
    item[9] = 1;
    // The center side: a buyout, its lock answer, the money taken, the commit's answer naming the
    // seller; a listing search and a page of one row.
    Bytes buy(13, 0);
    buy[0] = 2;
    buy[5] = 40;
    buy[9] = 100;
    const Bytes lock{2, 1, 0};
    const Bytes taken{4, 0, 0, 0, 0, 1};
    Bytes bid{5, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    Bytes search(103, 0);
    search[0] = 0;
    Bytes rows{0, 1, 1, 1, 0, 10, 20, 60, 1, 2, 3, 4};
    SItemTransferDataV3 record{};
    record.head.version = kItemRecordVersion;
    const auto* raw = reinterpret_cast<const uint8_t*>(&record);
    rows.insert(rows.end(), raw, raw + sizeof record);
    Put("auction", "messages",
        Cat({HeadRecord(0, 0, body(bot::AucSearchPacket(0))), HeadRecord(0, 0, body(bot::AucSellPacket(9, 1, 10, 12))),
             HeadRecord(1, 0, body(bot::AucPairPacket(2, 4, 900))), HeadRecord(1, 0, body(bot::AucPairPacket(3, 4, 800))),
             HeadRecord(0, 0, request), HeadRecord(0, 1, Bytes{0, 0, 0, 0, 0, 1, 1}), HeadRecord(1, 1, page),
             HeadRecord(0, 1, money), HeadRecord(1, 1, item), HeadRecord(0, 2, buy), HeadRecord(0, 3, lock),
             HeadRecord(0, 2, taken), HeadRecord(0, 3, bid), HeadRecord(1, 2, search), HeadRecord(1, 3, rows)}));
}

// rankrows: records (HeadRecord, kind 0 instance, 1 point, 2 activity ranking) of procedure
// results: an instance level's best times and its first kill, a gains answer of 12 places, an
// activity's results, and a statue answer.
void RankRowSeeds() {
    const auto result = [](const Bytes& ctx, int rows) {
        Bytes r{uint8_t(ctx.size())};
        r.insert(r.end(), ctx.begin(), ctx.end());
        r.push_back(1);
        r.push_back(uint8_t(rows));
        for (int row = 0; row < rows; ++row) {
            for (int col = 0; col < 12; ++col) {
                if (col == 0 || col == 1 || col == 4 || col == 5) {
                    Bytes text(8, 0);
                    text[0] = uint8_t('a' + row % 26);
                    text[1] = uint8_t('0' + col);
                    r.insert(r.end(), text.begin(), text.end());
                } else {
                    r.push_back(uint8_t(col == 6 ? 50 + row / 2 : col == 8 ? row : 1));
                }
            }
        }
        return r;
    };
    const Bytes best{3, 2, 0, 0, 0, 1, 0, 0, 0};
    const Bytes kill{2, 2, 0, 0, 0, 1, 0, 0, 0};
    Bytes gains(43, 0);
    gains[0] = 1;
    gains[1] = 1;
    gains[5] = 1;
    const Bytes activity{5, 1, 0, 0, 0};
    Put("rankrows", "results",
        Cat({HeadRecord(0, 0, result(best, 33)), HeadRecord(0, 0, result(kill, 6)), HeadRecord(0, 1, result(gains, 12)),
             HeadRecord(0, 2, result(activity, 35)), HeadRecord(0, 1, result(Bytes{0, 58, 0, 0, 0}, 1))}));
}

// leaguerow: the data blob of a league with discussion points, a prayer group and a war-flag
// count, written by the league itself, and an empty column.
void LeagueRowSeeds() {
    SCLeagueObj league;
    league.Init("seed", "", 1, -1, 0, nullptr, 0);
    league.SetUnaryAttr(league_unary_discussskill, 1001);
    league.SetUnaryAttr(league_unary_discussexp, 12);
    league.SetUnaryAttr(league_unary_warflag, 3);
    league.DoWarAwardScore(5);
    uint8_t blob[SCLeagueObj::kBlobMax];
    Put("leaguerow", "blob", blob, league.PackData(blob));
    Put("leaguerow", "empty", Bytes{});
    league.Unit();
}

// leagueop: records (HeadRecord: bit 0 the kind, the type from bit 1) of stored operations
// (a join application, a land application of version 2, a war award, a leadership
// application) and the context of a join application just stored.
void LeagueOpSeeds() {
    Bytes join(57, 0), land(27, 0), award = {0, 0, 0, 0, 3, 1, 1, 0}, leader(21, 0), added(98, 0);
    join[0] = land[0] = leader[0] = 3;
    land[0] = 2;
    std::memcpy(&join[4], "Cy", 2);
    std::memcpy(&join[24], "let me in", 9);
    std::memcpy(&land[4], "Cy", 2);
    land[21] = 5;
    std::memcpy(&leader[4], "Dee", 3);
    std::memcpy(&added[0], "uc", 2);  // the applicant, then his name and values
    std::memcpy(&added[50], "Cy", 2);
    auto record = [](int kind, int typeIndex, const Bytes& bytes) {
        Bytes r = HeadRecord(kind, 0, bytes);
        r[0] = uint8_t(kind | (typeIndex << 1));
        return r;
    };
    Put("leagueop", "stored",
        Cat({record(0, 0, join), record(0, 1, land), record(0, 2, award), record(0, 3, leader)}));
    Put("leagueop", "added", Cat({record(1, 0, added), record(0, 0, join)}));
}

// leagueplayer: records (HeadRecord) of the center's player messages (kind 0: an attach at
// position 0, a member list of one record, a leave) and league gate calls (kind 1: a gate index,
// then packed values: an application, a gold store, a list search).
void LeaguePlayerSeeds() {
    using namespace leagueproto;
    Bytes attach(kPlayerInfoLen - 1, 0);
    attach[0] = 0;  // sub 24 after folding
    Bytes members(kPlayerReplyAt - 1 + 5 + 35, 0);
    members[0] = 4;  // sub 28
    members[kPlayerReplyAt - 1 + 4] = 1;
    const Bytes leave = {1};  // sub 25
    auto call = [](uint8_t gate, const std::vector<std::string>& values) {
        Bytes packed;
        bot::PackValues(values, packed);
        packed.insert(packed.begin(), gate);
        return packed;
    };
    Put("leagueplayer", "attach",
        Cat({HeadRecord(0, 0, attach), HeadRecord(0, 0, members), HeadRecord(1, 1, call(1, {"\"Lions\"", "\"hi\""})),
             HeadRecord(0, 1, call(21, {"20000"})), HeadRecord(0, 1, call(17, {"0", "\"\"", "\"\"", "0", "0", "0", "0", "0"})),
             HeadRecord(0, 0, leave)}));
}

// leaguemsg: records (HeadRecord, kind 0: the ids set by the target) of the bytes after the
// module byte: a registration, the full information with two skills and its texts, unary
// attributes, changed shared slots, a name, a task list, a facet entry and the unregistration.
void LeagueMsgSeeds() {
    using namespace leagueproto;
    auto msg = [](uint8_t sub, size_t length) {
        Bytes m(length - 1, 0);
        m[0] = sub;
        return m;
    };
    Bytes all = msg(kC2WSyncInfoAll, kAllHeadLen);
    std::memcpy(&all[kAllNameAt - 1], "Lions", 5);
    all[kAllLevelAt - 1] = 3;
    all[kAllLevelAt] = 1;
    all[kAllSkillCntAt - 1] = 2;
    const Bytes tail = {0x10, 8, 0, 0, 4, 0, 0x11, 8, 0, 0, 2, 0, 'h', 'i', 0, 'w', 'e', 0};
    all.insert(all.end(), tail.begin(), tail.end());
    Bytes unary = msg(kC2WSyncInfoUnary, kBodyAt);
    unary.insert(unary.end(), {2, 100, 0, 0, 0, 11, 0, 0, 0, 0});
    Bytes shr = msg(kC2WSyncInfoShrData, kBodyAt);
    shr.insert(shr.end(), {1, 2, 6, 9});
    Bytes name = msg(kC2WSyncInfoLgName, kBodyAt);
    name.insert(name.end(), {'T', 'i', 'g', 'e', 'r', 's', 0});
    Bytes tasks = msg(kC2WSyncInfoTaskBase, kTaskBaseHead + kTaskRecordLen);
    tasks[kTaskBaseHead - 2] = 1;
    Put("leaguemsg", "messages",
        Cat({HeadRecord(0, 0, msg(kC2WReg, kRegLen)), HeadRecord(0, 0, all), HeadRecord(0, 0, unary),
             HeadRecord(0, 0, shr), HeadRecord(1, 0, msg(kC2WReg, kRegLen)), HeadRecord(1, 0, name),
             HeadRecord(0, 0, tasks), HeadRecord(1, 0, msg(30, 10)), HeadRecord(0, 0, msg(kC2WUnReg, kUnRegLen))}));
}

// activityresult: records (HeadRecord) of a result's sub, return code, extra context and rows of
// three u32 cells, or the bytes after the module byte of 12/4.
Bytes U32Cells(std::initializer_list<uint32_t> cells) {
    Bytes out;
    for (uint32_t v : cells)
        for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
    return out;
}

void ActivitySeeds() {
    // A sign-in stored (27-byte context: the time and the role name), the month read back (14
    // bytes: time, month 12, reward and refresh), own rank rows, three award records, a bowl
    // feeding and the purchase ranking with one record.
    Bytes sign = {0, 1, 21};
    const Bytes time = U32Cells({1798000000});
    sign.insert(sign.end(), time.begin(), time.end());
    sign.insert(sign.end(), {'a', 'l', 'i', 'c', 'e'});
    sign.resize(3 + 21, 0);
    const Bytes one = U32Cells({3, 0, 0});
    sign.insert(sign.end(), one.begin(), one.end());
    Bytes month = {1, 1, 8};
    month.insert(month.end(), time.begin(), time.end());
    month.insert(month.end(), {12, 0, 1, 1});
    const Bytes days = U32Cells({1798000000, 0, 0, 1798086400, 0, 0});
    month.insert(month.end(), days.begin(), days.end());
    Bytes rank = {7, 1, 0};
    const Bytes ranks = U32Cells({400, 2, 0, 500, 1, 0});
    rank.insert(rank.end(), ranks.begin(), ranks.end());
    Bytes award = {9, 1, 0};
    const Bytes records = U32Cells({1000, 1, 1798000000, 500, 2, 1798000001, 0, 11, 1798000002});
    award.insert(award.end(), records.begin(), records.end());
    Bytes feed = {0, 1, 0};
    const Bytes count = U32Cells({2, 0, 0});
    feed.insert(feed.end(), count.begin(), count.end());
    Bytes cost = {4, 0, 0, 0, 0, 77, 0, 0, 0, 1};
    const Bytes first = U32Cells({10});
    cost.insert(cost.end(), first.begin(), first.end());
    cost.insert(cost.end(), {'b', 'o', 'b'});
    cost.resize(cost.size() + 14 + 8, 0);
    Put("activityresult", "results",
        Cat({HeadRecord(0, 1, sign), HeadRecord(0, 1, month), HeadRecord(1, 2, rank),
             HeadRecord(1, 2, award), HeadRecord(0, 3, feed), HeadRecord(1, 0, cost)}));
}

// ibshopresult: records of a head (player, selector), then a call's i32s and length-prefixed
// texts, or an answer's return code, execution code, extra context, row and column counts and cells. The
// selectors of the calls follow the target's table: 0 search, 1 exact search, 2 buy, 4..9 the
// markets, 10 smelt, 11 smelt gain; answers start at 12 (plus the kind).
constexpr uint8_t kShopCallSelectors = 12;

Bytes ShopCall(int player, uint8_t selector, std::initializer_list<int32_t> numbers,
               std::initializer_list<std::string> texts = {}) {
    Bytes r{uint8_t(player | (selector << 1))};
    for (int32_t v : numbers)
        r.insert(r.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    for (const std::string& t : texts) {
        r.push_back(uint8_t(t.size()));
        r.insert(r.end(), t.begin(), t.end());
    }
    return r;
}

Bytes ShopAnswer(int player, uint8_t kind, int8_t ret, size_t extra,
                 const std::vector<std::vector<std::string>>& rows) {
    Bytes r{uint8_t(player | ((kShopCallSelectors + kind) << 1)), uint8_t(ret), 0, uint8_t(extra)};
    r.resize(r.size() + extra, 0);
    r.push_back(uint8_t(rows.size()));
    r.push_back(uint8_t(rows.empty() ? 0 : rows[0].size()));
    for (const auto& row : rows)
        for (const std::string& cell : row) {
            r.push_back(uint8_t(cell.size()));
            r.insert(r.end(), cell.begin(), cell.end());
        }
    return r;
}

void IBShopSeeds() {
    using namespace ibshop;
    // A catalogue row of the searches' 25 columns and the price row of a purchase.
    const std::vector<std::string> offer = {"11",  "Potion", "1", "1",  "1", "1",   "5",   "10", "0",
                                            "100", "0",      "1", "0",  "0", "0",   "1",   "-1", "0",
                                            "0",   "7",      "0", "-1", "1", "tag", "pack"};
    const std::vector<std::string> price = {"1", "1", "1", "1", "1", "100", "100", "0",
                                            "1", "1", "",  "",  "3", "1",   "1"};
    const size_t search = kCtxSearch - kCtxHead, exact = kCtxExact - kCtxHead;
    const size_t one = kCtxOneValue - kCtxHead, two = kCtxTwoValues - kCtxHead;
    Put("ibshopresult", "search",
        Cat({ShopCall(0, 0, {3, 0, -1, 1, 0, 1, 4, 0, -1}, {"Pot", ""}),
             ShopAnswer(0, kDbSearch, 2, search, {offer, offer}), ShopCall(0, 1, {1, 1, 1, 1, 1, -1, 2, 77}),
             ShopAnswer(0, kDbExact, 1, exact, {offer})}));
    Put("ibshopresult", "buy-gift",
        Cat({ShopCall(0, 2, {11, 0, 1, 0}, {""}), ShopAnswer(0, kDbPrice, 1, one, {price}),
             ShopCall(1, 2, {11, 0, 2, 0}, {"alice"}),
             ShopAnswer(1, kDbName, 1, 0, {{"alice", "acc", "0", "0", "10"}}),
             ShopAnswer(1, kDbPrice, 1, one, {price})}));
    const std::vector<std::string> sale = {"7", "2", "500", "1798000000"};
    Put("ibshopresult", "markets",
        Cat({ShopCall(0, 4, {1, 1}), ShopAnswer(0, kDbSearchMoney, 1, two, {sale, sale}),
             ShopCall(0, 5, {1, 500}), ShopAnswer(0, kDbSellMoney, 0, one, {}), ShopCall(0, 6, {7}),
             ShopAnswer(0, kDbBuyMoney, 1, one, {}), ShopCall(1, 7, {1, 1}),
             ShopAnswer(1, kDbSearchIB, 1, two, {sale}), ShopCall(1, 8, {1, 39}),
             ShopAnswer(1, kDbSellIB, 2, one, {}), ShopCall(1, 9, {7}),
             ShopAnswer(1, kDbLockIB, 1, one, {{"7", "1", "39"}}), ShopAnswer(1, kDbWinIB, 1, one, {}),
             ShopAnswer(1, kDbUnlockIB, 1, one, {})}));
    Put("ibshopresult", "smelt-secret",
        Cat({ShopCall(0, 10, {}), ShopCall(0, 11, {1}), ShopCall(1, 3, {1}),
             ShopAnswer(0, kDbSecretCheck, 1, 0, {{"1", "1", "1", "1", "5"}})}));
}

// teammsg: records of a head (player, center side) and a length byte before the bytes after
// the module byte; the team's and the players' ids as the target puts them.
Bytes TeamRecord(int player, bool center, const Bytes& message) {
    Bytes r{uint8_t(player | (center ? 2 : 0)), uint8_t(message.size() - 1)};
    r.insert(r.end(), message.begin() + 1, message.end());
    return r;
}

void TeamMsgSeeds() {
    const Bytes team = {0x19, 0xFC, 0xFF, 0xFF};  // 4294966297, the target's team
    Bytes member = {6, 0, 0, 0, 0, 0, 9, 0, 0, 0, 1, 0x01, 3, 0, 0};
    member.resize(32, 'b');
    Bytes join = {6, 1, 0, 0, 0, 0};
    join.insert(join.end(), team.begin(), team.end());
    join.insert(join.end(), {0x01, 0x12, 0, 0});
    join.insert(join.end(), member.begin() + 6, member.end());
    Bytes update = {6, 3};
    update.insert(update.end(), team.begin(), team.end());
    update.insert(update.end(), {2, 0x10, 2, 20, 0, 0, 0});
    Bytes edit = {6, 5};
    edit.insert(edit.end(), team.begin(), team.end());
    edit.resize(79, 'e');
    Bytes group = {6, 4, 0, 0, 0, 0};
    group.insert(group.end(), team.begin(), team.end());
    group.insert(group.end(), {9, 0, 0, 0, 1});
    Bytes summary = {6, 6, 0, 0, 0, 0, 0, 0, 0, 0};
    summary.resize(75 + 19, 's');
    Bytes enter = {5, 0};
    enter.insert(enter.end(), team.begin(), team.end());
    enter.resize(35, 0);
    Put("teammsg", "members",
        Cat({TeamRecord(0, false, member), TeamRecord(1, false, join), TeamRecord(0, false, update),
             TeamRecord(0, false, group)}));
    Put("teammsg", "infos",
        Cat({TeamRecord(0, false, edit), TeamRecord(0, false, summary), TeamRecord(0, true, enter)}));
}

// Pet arena blobs: a fight record, a snapshot and both layouts of a fight result.
void CrtFightSeeds() {
    SCrtFightCrtInfo a, b;
    std::snprintf(a.head.uuid, sizeof a.head.uuid, "u-a");
    std::snprintf(a.head.name, sizeof a.head.name, "Fang");
    a.attack = 10;
    a.defence = 100;
    a.skills[0] = 1;
    b = a;
    SCrtFightInfo record;
    SCrtImitateFight(SCrtFightRules(), a, "alice", 1, b, "bob", 2, record);
    Bytes blob(2 + kCrtFightInfoSize);
    blob.resize(SCrtWriteFightBlob(record, blob.data(), blob.size()));
    Put("crtfightblob", "record", blob);
    Bytes crt(2 + kCrtFightCrtInfoSize);
    crt.resize(SCrtWriteCrtBlob(a, crt.data(), crt.size()));
    Put("crtfightblob", "snapshot", crt);
    SCrtFightResultInfoV2 info;
    info.result = 1;
    info.money = 40;
    Bytes result(2 + kCrtFightResultSize);
    result.resize(SCrtWriteResultBlob(info, result.data(), result.size()));
    Put("crtfightblob", "result", result);
    result.resize(2 + kCrtFightResultOldSize);
    result[0] = 1;
    Put("crtfightblob", "result-old", result);
}

// battlerace: a saved block of a finals round, a finalist's blob and the rows of nine finalists.
void BattleRaceSeeds() {
    SBattleRaceSavedState state;
    state.state = 3;
    state.round = 1;
    SBattleRaceAgainstTable table;
    for (int32_t p = 0; p < 8; ++p) table.SetPositionRole(0, p, ("role" + std::to_string(p)).c_str());
    table.GetAgainstData(0, 1)->winGroup = 2;
    Bytes block(kBRSavedBlockSize);
    SBRSaveToBuff(state, table, block.data(), uint32_t(block.size()));
    Put("battlerace", "block", block);
    SCRoleBRFinals r;
    r.Init(SCRoleBRFinals::kFinalist, "role1", "Name", 1, 0, 30, 1, 100);
    r.SetCurAgainstIdx(1);
    r.SetCurAgainstGrpID(2);
    r.SetFlowerNum(2, 7);
    uint8_t raw[SCRoleBRFinals::kBlobSize];
    r.BuildFinalsData(raw);
    Put("battlerace", "blob", raw, sizeof raw);
    std::string rows;
    for (int i = 0; i < 9; ++i)
        rows += std::to_string(i % 3) + "\trole" + std::to_string(i) + "\tName" + std::to_string(i) + "\t1\t0\t30\t1\t" +
                std::to_string(100 + i) + "\t" + std::string(reinterpret_cast<char*>(raw), sizeof raw) + "\n";
    Put("battlerace", "rows", rows);
    // The war server's push after its kind: the state block of a finals round and one finalist.
    SCenterBattleRaceMgr war;
    Bytes push(SCenterBattleRaceMgr::kSyncMax);
    push.resize(war.BuildSyncData(push.data(), 1, 1));
    SCRoleBRFinals finalist;
    finalist.Init(SCRoleBRFinals::kFinalist, "role0", "Name0", 1, 0, 30, 1, 100);
    finalist.SetFlowerNum(1, 3);
    Bytes record(SCenterBattleRaceMgr::kFinalistRecord);
    SByteWriter out(record.data(), record.size());
    SCenterBattleRaceMgr::WriteFinalistRecord(finalist, out);
    push.insert(push.end(), record.begin(), record.end());
    push[3] |= 2;
    war.Unit();
    Put("battlerace", "push", Bytes(push.begin() + 2, push.end()));
}

// itemnotice: records (HeadRecord, the world in bit 0) of the bytes after the module byte: a
// treasure notice of two records, one whose count says 200 over one record, secret-shop
// notices of three records and of a count of nine over one record, and an unknown sub.
void ItemNoticeSeeds() {
    Bytes treasure(SCenterItemMgr::kTreasureHead - 1 + 2 * SCenterItemMgr::kTreasureRecord, 'x');
    treasure[0] = SCenterItemMgr::kSubTreasure;
    treasure[19] = 2;
    Bytes over(SCenterItemMgr::kTreasureHead - 1 + SCenterItemMgr::kTreasureRecord, 'y');
    over[0] = SCenterItemMgr::kSubTreasure;
    over[19] = 200;
    Bytes shop(SCenterItemMgr::kShopHead - 1 + 3 * SCenterItemMgr::kShopRecord, 0);
    shop[0] = SCenterItemMgr::kSubSecretShop;
    std::memcpy(&shop[1], "alice", 5);
    shop[18] = 1;
    shop[19] = 3;
    Bytes shopOver = shop;
    shopOver.resize(SCenterItemMgr::kShopMin - 1);
    shopOver[19] = 9;
    Put("itemnotice", "notices",
        Cat({HeadRecord(0, 0, treasure), HeadRecord(1, 0, over), HeadRecord(0, 0, shop),
             HeadRecord(1, 0, shopOver), HeadRecord(0, 0, Bytes{7, 0, 0})}));
}

// leaguewar: the selector byte (even the image, odd the war server's message), then images in
// the signup and the war state, one cut inside a ranked record, and the state message of the
// signup image compressed as the war server sends it, whole, with its length field past what
// arrived, and a goods message of a league not loaded.
void LeagueWarSeeds() {
    SLeagueActivity war;
    for (uint32_t r = 0; r < 3; ++r) {
        SLeagueWarCacheData source;
        std::snprintf(source.uuid, sizeof source.uuid, "lg-%u", r);
        war.DoAddWarLg(("Rank" + std::to_string(r)).c_str(), &source, 0, r, 10 * r, 7);
    }
    Bytes image(kLgWarImageRoom);
    image.resize(war.SaveToBuff(image.data(), uint32_t(image.size())));
    image[2] = 1;  // signup state: the count of signups follows
    image[8] = 2;
    Bytes signups;
    for (int i = 0; i < 2; ++i) {
        Bytes record(84, 0);
        std::snprintf(reinterpret_cast<char*>(record.data()), 50, "sg-%d", i);
        std::snprintf(reinterpret_cast<char*>(record.data()) + 50, 17, "Sign%d", i);
        record[72] = uint8_t(100 + i);
        signups.insert(signups.end(), record.begin(), record.end());
    }
    image.insert(image.begin() + 12 + 3 * 92, signups.begin(), signups.end());
    Put("leaguewar", "signup", Cat({Bytes{0}, image}));
    war.GMFixBeginLeagueWar(1);
    Bytes warImage(kLgWarImageRoom);
    warImage.resize(war.SaveToBuff(warImage.data(), uint32_t(warImage.size())));
    Put("leaguewar", "war", Cat({Bytes{2}, warImage}));
    Put("leaguewar", "cut", Cat({Bytes{4}, Bytes(warImage.begin(), warImage.begin() + 12 + 92 + 40)}));
    ICompressor* lzo = SCreateMiniLzoCompressor();
    Bytes packed(kLgWarPackedRoom);
    uint32_t n = uint32_t(packed.size());
    if (lzo == nullptr || !lzo->Compress(packed.data(), n, image.data(), uint32_t(image.size()), 0)) {
        g_Ok = false;
        return;
    }
    lzo->Release();
    packed.resize(n);
    Bytes msg = {1, 5, 0, 0, 0, 0, 0, 0};
    PutI32(msg, 4, int32_t(n));
    msg.insert(msg.end(), packed.begin(), packed.end());
    Put("leaguewar", "state-msg", msg);
    Bytes longer = msg;
    PutI32(longer, 4, int32_t(n + 1));
    Put("leaguewar", "state-msg-long", longer);
    Bytes goods = {3, 5, 0, 1};
    goods.resize(4 + 17 + 4, 0);
    std::memcpy(&goods[4], "Rank1", 5);
    goods[21] = 3;
    Put("leaguewar", "goods-msg", goods);
}

// taskblob: the answer's form, then the blob: a whole record of 500 values, a short one of two
// values and a half, an empty row, no row, and two refused answers.
void TaskBlobSeeds() {
    Bytes whole(1 + kCShrGlobalTaskBlockSize, 0);
    for (uint32_t n = 0; n < kCShrGlobalTaskCount; ++n) PutI32(whole, 1 + 4 * n, int32_t(n * 7 - 3));
    Put("taskblob", "whole", whole);
    Put("taskblob", "short", Bytes{0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 9, 9});
    Put("taskblob", "empty-row", Bytes{0});
    Put("taskblob", "no-row", Bytes{1, 5, 0, 0, 0});
    Put("taskblob", "ret-zero", Bytes{2, 5, 0, 0, 0});
    Put("taskblob", "exe-failed", Bytes{3, 5, 0, 0, 0});
}

// crosssignup: records of a head byte (the call in bits 0-1, the child slot in bit 2, bit 3 a
// drop) and packed values: child 0 signs alice up and child 1 carol, child 1 tries to quit alice,
// child 0 quits her, child 0 signs up a name past its field and it goes offline, and child 1's
// link drops with carol queued; then a signup of the wrong types.
Bytes Values(const std::function<void(SScriptValPacker&)>& fill) {
    const std::string packed = Packed(fill);
    return Bytes(packed.begin(), packed.end());
}

void CrossSignupSeeds() {
    const auto sup = [](const char* name) {
        return Values([name](SScriptValPacker& p) {
            p.PushVal(name), p.PushVal(555u), p.PushVal(30), p.PushVal(400), p.PushVal(2u), p.PushVal(7u),
                p.PushVal(8u), p.PushVal("team");
        });
    };
    const Bytes quit = Values([](SScriptValPacker& p) { p.PushVal("alice"), p.PushVal(101u); });
    const std::string longName(40, 'd');
    // Call 0 signs up, 1 quits, 2 goes offline; 8 drops the link.
    const auto rec = [](int head, const Bytes& b) { return HeadRecord(head & 1, head >> 1, b); };
    constexpr int kChild1 = 4;
    Put("crosssignup", "road",
        Cat({rec(0, sup("alice")), rec(kChild1, sup("carol")), rec(kChild1 | 1, quit), rec(1, quit),
             rec(0, sup(longName.c_str())),
             rec(2, Values([&](SScriptValPacker& p) { p.PushVal(longName.c_str()); })), rec(8 | kChild1, {})}));
    Put("crosssignup", "types",
        rec(0, Values([](SScriptValPacker& p) { p.PushVal(1u), p.PushVal("x"), p.PushVal(3); })));
}

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zor_fuzzseeds <out-dir> <sample-dir>\n");
        return 2;
    }
    g_Out = fs::absolute(argv[1]);  // the seeds of the world targets are written from its sample copy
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
    NavEditorSeeds();
    NavBuildSceneSeeds();
    BodySeeds();
    ItemSeeds();
    StepSeeds();
    ChatMailSeeds();
    FriendSeeds();
    TeamMsgSeeds();
    LeagueRowSeeds();
    ActivitySeeds();
    IBShopSeeds();
    RankMsgSeeds();
    RankRowSeeds();
    QuizVerifySeeds();
    BrPagesSeeds();
    AuctionSeeds();
    LeagueMsgSeeds();
    LeaguePlayerSeeds();
    LeagueOpSeeds();
    CrtFightSeeds();
    BattleRaceSeeds();
    ItemNoticeSeeds();
    TaskBlobSeeds();
    LeagueWarSeeds();
    CrossSignupSeeds();
    ScriptSeeds(sample);
    WorldSeeds();
    LoginSeeds();
    PaySeeds();
    DbgSeeds();
    fs::remove_all(scratch);
    if (!g_Ok) std::fprintf(stderr, "zor_fuzzseeds: a seed could not be written\n");
    return g_Ok ? 0 : 1;
}
