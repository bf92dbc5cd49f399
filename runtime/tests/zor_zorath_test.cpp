#include "runtime/zor_zorath.h"

#include <gtest/gtest.h>

#include <type_traits>
#include <vector>

#include "runtime/zor_compressor.h"
#include "tests/support/zor_vtableslots.h"

namespace {

// No one deletes a service through an interface pointer, and no destructor takes a slot.
static_assert(!std::is_destructible_v<IZorath>);
static_assert(!std::has_virtual_destructor_v<IZorath>);
static_assert(!std::has_virtual_destructor_v<ICompressor>);

// The base members take slots 0..2 and an interface's own members follow from slot 3, as a
// host calls them: through the table of a real compressor.
TEST(Zorath, SlotsAreTheMembersInOrder) {
    using zortest::VirtualSlot;
    EXPECT_EQ(VirtualSlot(&IZorath::AddRef), 0u);
    EXPECT_EQ(VirtualSlot(&IZorath::Release), 1u);
    EXPECT_EQ(VirtualSlot(&IZorath::GetRef), 2u);
    EXPECT_EQ(VirtualSlot(&ICompressor::Compress), 3u);
    EXPECT_EQ(VirtualSlot(&ICompressor::DeCompress), 4u);

    ICompressor* lzo = SCreateMiniLzoCompressor();
    ASSERT_NE(lzo, nullptr);
    using zortest::CallSlot;
    EXPECT_EQ(CallSlot<uint32_t>(lzo, 2), 1u) << "GetRef";
    EXPECT_EQ(CallSlot<uint32_t>(lzo, 0), 2u) << "AddRef";
    EXPECT_EQ(lzo->GetRef(), 2u);
    EXPECT_EQ(CallSlot<uint32_t>(lzo, 1), 1u) << "Release";

    std::vector<uint8_t> in(3000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i % 7);
    std::vector<uint8_t> packed(SLzoCompressBound(3000)), out(3000);
    uint32_t packedLen = static_cast<uint32_t>(packed.size());
    ASSERT_TRUE((CallSlot<bool, void*, uint32_t*, const void*, uint32_t, int32_t>(
        lzo, 3, packed.data(), &packedLen, in.data(), 3000, 0)))
        << "Compress";
    EXPECT_LT(packedLen, 3000u);
    uint32_t outLen = 3000;
    ASSERT_TRUE((CallSlot<bool, void*, uint32_t*, const void*, uint32_t>(lzo, 4, out.data(), &outLen,
                                                                         packed.data(), packedLen)))
        << "DeCompress";
    EXPECT_EQ(out, in);
    EXPECT_EQ(lzo->Release(), 0u);
}

}  // namespace
