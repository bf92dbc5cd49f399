/*
 * Pins the binary layout of INavMeshEditor, which callers may use by slot number alone. The first
 * test compares the slots of selected members with fixed numbers; the second calls a real editor
 * through its table and checks the effects against the named members. Moving or inserting a
 * virtual member breaks these numbers.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>

#include "navbuild/zor_naveditor.h"
#include "tests/support/zor_vtableslots.h"

namespace {

// A virtual destructor would take up entries in the table and could shift the members behind it.
static_assert(!std::has_virtual_destructor_v<INavMeshEditor>);

// An editor host calls the interface by slot number: each member sits at its place in the
// interface's order, right after the three base members.
TEST(NavEditorSlots, MembersSitAtTheirSlots) {
    using E = INavMeshEditor;
    using zortest::VirtualSlot;
    // Overloaded members need a static_cast to the exact signature, since the bare name does not
    // say which slot is meant.
    struct Case {
        const char* name;
        size_t slot, expected;
    } cases[] = {
        {"AddRef", VirtualSlot(&E::AddRef), 0},
        {"GetRef", VirtualSlot(&E::GetRef), 2},
        {"Init", VirtualSlot(&E::Init), 3},
        {"GetPar", VirtualSlot(&E::GetPar), 4},
        {"SetTileFileSize", VirtualSlot(&E::SetTileFileSize), 6},
        {"AddTriangels 32-bit",
         VirtualSlot(static_cast<bool (E::*)(const unsigned int*, unsigned int, const float*, unsigned int)>(
             &E::AddTriangels)),
         7},
        {"AddTriangels 16-bit",
         VirtualSlot(
             static_cast<bool (E::*)(const unsigned short*, unsigned int, const float*, unsigned int)>(
                 &E::AddTriangels)),
         8},
        {"RemoveLinkTriangels 2",
         VirtualSlot(static_cast<void (E::*)(const float*, const float*)>(&E::RemoveLinkTriangels)), 28},
        {"GetLogMessageCount", VirtualSlot(&E::GetLogMessageCount), 47},
        {"LogMessage", VirtualSlot(&E::LogMessage), 49},
        {"GetTilePathes", VirtualSlot(&E::GetTilePathes), 72},
    };
    for (const Case& c : cases) EXPECT_EQ(c.slot, c.expected) << c.name;
}

// Calls through the table of a real editor reach the members of those slots.
TEST(NavEditorSlots, CallsBySlotReachTheirMembers) {
    using zortest::CallSlot;
    // Held as a raw pointer because the reference count itself is under test: it goes 1, 2, 1 and
    // reaches 0 with the last Release.
    INavMeshEditor* e = SCreatNavMeshEditor();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(CallSlot<uint32_t>(e, 2), 1u) << "GetRef";
    EXPECT_EQ(CallSlot<uint32_t>(e, 0), 2u) << "AddRef";
    EXPECT_EQ(CallSlot<uint32_t>(e, 1), 1u) << "Release";
    ASSERT_TRUE(CallSlot<bool>(e, 3)) << "Init";
    EXPECT_EQ(CallSlot<SNavMeshParameter*>(e, 4), e->GetPar()) << "GetPar";
    // The template arguments must match the member's real signature, as the compiler cannot check
    // a call made by number.
    CallSlot<void, unsigned int>(e, 6, 1234u);
    EXPECT_EQ(e->GetTileFileSize(), 1234u) << "SetTileFileSize";
    EXPECT_EQ(CallSlot<unsigned int>(e, 5), 1234u) << "GetTileFileSize";
    CallSlot<void>(e, 50);  // CleanLogMessage
    CallSlot<void, const char*>(e, 49, "slot check");
    ASSERT_EQ(CallSlot<unsigned int>(e, 47), 1u) << "GetLogMessageCount";
    // Wrapped in a string so that the text is compared and not the pointer.
    EXPECT_EQ(std::string(CallSlot<const char*, unsigned int>(e, 48, 0u)), "slot check") << "GetLogMessage";
    EXPECT_EQ(e->Release(), 0u);
}

}  // namespace
