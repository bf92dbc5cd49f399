// The actor's pass-throughs to its player's mount list.
#include "actor/zor_npc.h"
#include "pet/zor_ridelist.h"
#include "player/zor_player.h"

namespace {

// Null for an actor that is not a player body or has no player. The methods below all start from
// this test, directly or through SummonedOf, and so do nothing or return a default for other
// actors.
SRideList* RideListOf(const SNpc& npc) {
    SPlayer* player = npc.IsPlayerBody() ? npc.GetPlayer() : nullptr;
    return player != nullptr ? &player->GetRideList() : nullptr;
}

// A summon status of 0 gives null without asking for the activated mount, so getters built on this
// report only while a mount is summoned.
const SRide* SummonedOf(const SNpc& npc) {
    const SRideList* list = RideListOf(npc);
    return list != nullptr && list->GetSummonStatus() != 0 ? list->GetCurActivatedRide() : nullptr;
}

}  // namespace

void SNpc::SummonRide(int32_t on) {
    if (SRideList* list = RideListOf(*this)) list->SummonRide(on);
}

// Asks the list itself, since SummonedOf would give null in the very state where summoning
// matters.
int32_t SNpc::CanSummonRide() const {
    const SRideList* list = RideListOf(*this);
    return list != nullptr ? list->CanSummon() : 0;
}

int32_t SNpc::GetRideEvolNum() const {
    const SRide* ride = SummonedOf(*this);
    return ride != nullptr ? ride->GetEvolNum() : 0;
}

int32_t SNpc::GetRideLife() const {
    const SRide* ride = SummonedOf(*this);
    return ride != nullptr ? ride->GetUnaryAttr(ride_ua_life) : 0;
}

int32_t SNpc::GetCurRideLv() const {
    const SRide* ride = SummonedOf(*this);
    return ride != nullptr ? ride->GetLv() : 0;
}

int32_t SNpc::GetSummonedRideFeedLv() const {
    const SRide* ride = SummonedOf(*this);
    return ride != nullptr ? ride->GetUnaryAttr(ride_ua_feedlv) : 0;
}

// 0 means either another food type or no summoned mount.
int32_t SNpc::IsCurRideFoodType(int32_t type) const {
    const SRide* ride = SummonedOf(*this);
    return ride != nullptr && ride->GetFoodType() == type ? 1 : 0;
}

int32_t SNpc::GetCurRideColor() const {
    const SRide* ride = SummonedOf(*this);
    // No mount gives -1 here, not 0, which keeps it distinct from colour 0.
    return ride != nullptr ? ride->GetColor() : -1;
}

// Passes the change on without testing the summon status, unlike GetRideLife, which can therefore
// return 0 although the list received the change.
void SNpc::ModRideLife(int32_t delta) {
    if (SRideList* list = RideListOf(*this)) list->ModRideLife(delta);
}

void SNpc::ModRideLifeUpLimit(int32_t delta) {
    if (SRideList* list = RideListOf(*this)) list->ModRideLifeUpLimit(delta);
}

void SNpc::ModRideSpeedApp(int32_t delta) {
    if (SRideList* list = RideListOf(*this)) list->ModRideSpeedApp(delta);
}

// Also bypasses SummonedOf: the answer is the list's own, whatever the summon status.
int32_t SNpc::HaveCurSuperAttr() const {
    const SRideList* list = RideListOf(*this);
    return list != nullptr ? list->HaveCurSuperAttr() : 0;
}

int32_t SNpc::HaveCurSpecialSkill() const {
    const SRideList* list = RideListOf(*this);
    return list != nullptr ? list->HaveCurSpecialSkill() : 0;
}

// Returns nothing, so a caller cannot tell whether there was a list to act on.
void SNpc::RandomCurSuperAttr() {
    if (SRideList* list = RideListOf(*this)) list->RandomCurSuperAttr();
}

void SNpc::RandomCurSpecialSkill(int32_t enhance) {
    if (SRideList* list = RideListOf(*this)) list->RandomCurSpecialSkill(enhance);
}
