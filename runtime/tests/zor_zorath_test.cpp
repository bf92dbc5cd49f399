/*
 * Guards the virtual table layout of the runtime interfaces, which callers that go by slot number
 * depend on. Compile-time checks keep virtual destructors out, and the tests compare each listed
 * member's slot with a fixed number. The first test also calls a real compressor through its
 * table, to show that the numbers lead to the intended functions. Adding, moving or removing a
 * virtual member ahead of others shifts the slots behind it and breaks such callers.
 */
#include "runtime/zor_zorath.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "runtime/zor_compressor.h"
#include "runtime/zor_regexp.h"
#include "runtime/zor_tcpclient.h"
#include "runtime/zor_tcpconnection.h"
#include "runtime/zor_tcpserver.h"
#include "runtime/zor_tinyregexp.h"
#include "tests/support/zor_vtableslots.h"

namespace {

// No one deletes a service through an interface pointer, and no destructor takes a slot.
static_assert(!std::is_destructible_v<IZorath>);
// A virtual destructor would take table entries of its own and push the members declared after it
// to higher slots.
static_assert(!std::has_virtual_destructor_v<IZorath>);
static_assert(!std::has_virtual_destructor_v<ICompressor>);
static_assert(!std::has_virtual_destructor_v<IConnection>);
static_assert(!std::has_virtual_destructor_v<IServer>);
static_assert(!std::has_virtual_destructor_v<IClient>);
static_assert(!std::has_virtual_destructor_v<IRegexp>);

// The base members take slots 0..2 and an interface's own members follow from slot 3, as a
// host calls them: through the table of a real compressor.
TEST(Zorath, SlotsAreTheMembersInOrder) {
    using zortest::VirtualSlot;
    EXPECT_EQ(VirtualSlot(&IZorath::AddRef), 0u);
    EXPECT_EQ(VirtualSlot(&IZorath::Release), 1u);
    EXPECT_EQ(VirtualSlot(&IZorath::GetRef), 2u);
    EXPECT_EQ(VirtualSlot(&ICompressor::Compress), 3u);
    EXPECT_EQ(VirtualSlot(&ICompressor::DeCompress), 4u);

    // The new compressor starts with one reference. The calls below depend on their order, as each
    // count builds on the one before: 1, then 2 after AddRef, then 1 again after Release.
    ICompressor* lzo = SCreateMiniLzoCompressor();
    ASSERT_NE(lzo, nullptr);
    using zortest::CallSlot;
    EXPECT_EQ(CallSlot<uint32_t>(lzo, 2), 1u) << "GetRef";
    EXPECT_EQ(CallSlot<uint32_t>(lzo, 0), 2u) << "AddRef";
    EXPECT_EQ(lzo->GetRef(), 2u);
    EXPECT_EQ(CallSlot<uint32_t>(lzo, 1), 1u) << "Release";

    // The pattern repeats every 7 bytes, so the packed data must come out smaller than the 3000
    // bytes put in.
    std::vector<uint8_t> in(3000);
    for (size_t i = 0; i < in.size(); ++i) in[i] = static_cast<uint8_t>(i % 7);
    std::vector<uint8_t> packed(SLzoCompressBound(3000)), out(3000);
    // Passed in as the room in packed; after the call it holds the size of the packed data, which
    // DeCompress needs as its input length.
    uint32_t packedLen = static_cast<uint32_t>(packed.size());
    // The template arguments give the return type and then the parameter types, and must match the
    // member's real signature, since a call by slot number has no declaration to be checked
    // against. The extra parentheses keep the macro from splitting the expression at the commas
    // between them.
    ASSERT_TRUE((CallSlot<bool, void*, uint32_t*, const void*, uint32_t, int32_t>(
        lzo, 3, packed.data(), &packedLen, in.data(), 3000, 0)))
        << "Compress";
    EXPECT_LT(packedLen, 3000u);
    uint32_t outLen = 3000;
    ASSERT_TRUE((CallSlot<bool, void*, uint32_t*, const void*, uint32_t>(lzo, 4, out.data(), &outLen,
                                                                         packed.data(), packedLen)))
        << "DeCompress";
    EXPECT_EQ(out, in);
    // This gives up the last reference, so lzo must not be used after it.
    EXPECT_EQ(lzo->Release(), 0u);
}

// Every runtime interface lists its own members from slot 3 on, overloads in the order they
// are declared; a member moved, or a destructor that takes slots, shows here.
TEST(Zorath, RuntimeInterfacesKeepTheirSlotOrder) {
    using zortest::VirtualSlot;
    using Groups = std::vector<std::string>;
    // Pairs the slot found for a member with the one it must keep. Overloaded members are cast to
    // a full member pointer type in the table, because the name alone does not say which one is
    // meant: the two forms of IRegexp::Match sit in slots 3 and 5, with Reload between them.
    struct Case {
        const char* name;
        size_t slot, expected;
    } cases[] = {
        {"IConnection::SendPak", VirtualSlot(&IConnection::SendPak), 3},
        {"IConnection::RecvPak", VirtualSlot(&IConnection::RecvPak), 4},
        {"IConnection::Send", VirtualSlot(&IConnection::Send), 5},
        {"IConnection::Recv", VirtualSlot(&IConnection::Recv), 6},
        {"IConnection::Shutdown", VirtualSlot(&IConnection::Shutdown), 7},
        {"IConnection::IsConnected", VirtualSlot(&IConnection::IsConnected), 8},
        {"IConnection::GetPeerInfo", VirtualSlot(&IConnection::GetPeerInfo), 9},
        {"IConnection::GetLocalInfo", VirtualSlot(&IConnection::GetLocalInfo), 10},
        {"IConnection::IsConnecting", VirtualSlot(&IConnection::IsConnecting), 11},
        {"IServer::Start", VirtualSlot(&IServer::Start), 3},
        {"IServer::Close", VirtualSlot(&IServer::Close), 4},
        {"IServer::GetNewConnection", VirtualSlot(&IServer::GetNewConnection), 5},
        {"IServer::GetStatInfo", VirtualSlot(&IServer::GetStatInfo), 6},
        {"IClient::Start", VirtualSlot(&IClient::Start), 3},
        {"IClient::Close", VirtualSlot(&IClient::Close), 4},
        {"IClient::AllocateClient", VirtualSlot(&IClient::AllocateClient), 5},
        {"ITinyRegexp::Match", VirtualSlot(&ITinyRegexp::Match), 3},
        {"IRegexp::Match(text)", VirtualSlot(static_cast<int (IRegexp::*)(const char*)>(&IRegexp::Match)), 3},
        {"IRegexp::Reload", VirtualSlot(&IRegexp::Reload), 4},
        {"IRegexp::Match(text, groups)",
         VirtualSlot(static_cast<int (IRegexp::*)(const char*, Groups&)>(&IRegexp::Match)), 5},
        {"IRegexp::Search(text, groups)",
         VirtualSlot(static_cast<int (IRegexp::*)(const char*, Groups&)>(&IRegexp::Search)), 6},
        {"IRegexp::Search(text)", VirtualSlot(static_cast<int (IRegexp::*)(const char*)>(&IRegexp::Search)),
         7},
        {"IRegexp::Split", VirtualSlot(&IRegexp::Split), 8},
        {"IRegexp::Replace", VirtualSlot(&IRegexp::Replace), 9},
    };
    // A mismatch does not stop the loop, so one run names every member that has moved.
    for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.name;
}

}  // namespace
