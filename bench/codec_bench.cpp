// The byte codec against raw memcpy of the same fields: 4,096 messages of the shape most
// client and channel messages have (a family byte, ids, a position, a float, a 64-bit value,
// a short fixed text), written from records and read back into them. The codec checks every
// field against the span and keeps its sticky failure flag; the baseline copies each field at
// its offset with memcpy and checks nothing. Prints both rates and their ratio (goal 1.1x or
// less of the time).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_ratio.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr size_t kMessages = 4096;
constexpr size_t kNameField = 16;
constexpr size_t kMsgLen = 1 + 2 + 4 + 4 + 4 + 4 + 4 + 8 + kNameField;

struct SRecord {
    uint8_t family;
    uint16_t sub;
    uint32_t id;
    int32_t x, y, z;
    float speed;
    uint64_t stamp;
    char name[kNameField];
};

const std::vector<SRecord>& Records() {
    static const std::vector<SRecord> records = [] {
        std::vector<SRecord> out(kMessages);
        for (size_t i = 0; i < kMessages; ++i) {
            SRecord& r = out[i];
            r = SRecord{uint8_t(i),     uint16_t(i * 7), uint32_t(i * 131), int32_t(i), -int32_t(i),
                        int32_t(i * 3), float(i) / 8,    uint64_t(i) << 33, {}};
            std::memcpy(r.name, "walker", 7);
        }
        return out;
    }();
    return records;
}

bool CodecWrite(const SRecord& r, uint8_t* out) {
    SByteWriter w(out, kMsgLen);
    w.U8(r.family).U16(r.sub).U32(r.id).I32(r.x).I32(r.y).I32(r.z).F32(r.speed).U64(r.stamp).Text(r.name,
                                                                                                  kNameField);
    return w.Ok();
}

bool CodecRead(const uint8_t* in, SRecord& r) {
    SByteReader rd(in, kMsgLen);
    rd.Read(r.family).Read(r.sub).Read(r.id).Read(r.x).Read(r.y).Read(r.z).Read(r.speed).Read(r.stamp);
    rd.Text(r.name, kNameField);
    return rd.Ok();
}

bool RawWrite(const SRecord& r, uint8_t* out) {
    out[0] = r.family;
    std::memcpy(out + 1, &r.sub, 2);
    std::memcpy(out + 3, &r.id, 4);
    std::memcpy(out + 7, &r.x, 4);
    std::memcpy(out + 11, &r.y, 4);
    std::memcpy(out + 15, &r.z, 4);
    std::memcpy(out + 19, &r.speed, 4);
    std::memcpy(out + 23, &r.stamp, 8);
    const size_t n = strnlen(r.name, kNameField - 1);
    std::memcpy(out + 31, r.name, n);
    std::memset(out + 31 + n, 0, kNameField - n);
    return true;
}

bool RawRead(const uint8_t* in, SRecord& r) {
    r.family = in[0];
    std::memcpy(&r.sub, in + 1, 2);
    std::memcpy(&r.id, in + 3, 4);
    std::memcpy(&r.x, in + 7, 4);
    std::memcpy(&r.y, in + 11, 4);
    std::memcpy(&r.z, in + 15, 4);
    std::memcpy(&r.speed, in + 19, 4);
    std::memcpy(&r.stamp, in + 23, 8);
    std::memcpy(r.name, in + 31, kNameField);
    r.name[kNameField - 1] = '\0';
    return true;
}

// The batches take their buffers as a handler does, through pointers the compiler cannot see
// the origin of, so neither side's checks fold away on a known buffer.
template <bool (*Write)(const SRecord&, uint8_t*)>
[[gnu::noinline]] uint32_t WriteBatch(const SRecord* records, uint8_t* wire) {
    uint32_t ok = 0;
    for (size_t i = 0; i < kMessages; ++i) ok += Write(records[i], wire + i * kMsgLen);
    return ok;
}

template <bool (*Read)(const uint8_t*, SRecord&)>
[[gnu::noinline]] uint32_t ReadBatch(const uint8_t* wire, SRecord* back) {
    uint32_t ok = 0;
    for (size_t i = 0; i < kMessages; ++i) ok += Read(wire + i * kMsgLen, back[i]);
    return ok;
}

template <bool (*Write)(const SRecord&, uint8_t*), bool (*Read)(const uint8_t*, SRecord&)>
void WriteAndRead(benchmark::State& state) {
    const std::vector<SRecord>& records = Records();
    std::vector<uint8_t> wire(kMessages * kMsgLen);
    std::vector<SRecord> back(kMessages);
    for (auto _ : state) {
        uint32_t ok = WriteBatch<Write>(records.data(), wire.data());
        benchmark::ClobberMemory();
        ok += ReadBatch<Read>(wire.data(), back.data());
        benchmark::DoNotOptimize(ok);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * kMessages));
}

void BM_CodecWriteRead(benchmark::State& state) {
    WriteAndRead<CodecWrite, CodecRead>(state);
}
void BM_MemcpyWriteRead(benchmark::State& state) {
    WriteAndRead<RawWrite, RawRead>(state);
}

BENCHMARK(BM_CodecWriteRead);
BENCHMARK(BM_MemcpyWriteRead);

}  // namespace

int main(int argc, char** argv) {
    return SRunWithRatios(argc, argv, {{"BM_CodecWriteRead", "BM_MemcpyWriteRead"}});
}
