// SCWPlayerShrData: the integers that the center and the world of one online player share
// without messages: 12 slots written by the center, then 29 written by the world. The block
// lives in the center's player record; the world holds only its address while the player is
// there. Safe from the center's and the player's world thread at once: every slot is one
// atomic 32-bit value with one writing side, except the two change masks, which one side
// sets (atomic OR) and the other takes (world: exchange with 0; center: clear only while it
// still equals the snapshot), so that no bit of the other side is lost.
#pragma once

#include <atomic>
#include <cstdint>

enum SPlayerShrCenterWIData : int {
    player_shrc_enthral_exempt = 0,
    player_shrc_enthral_left = 1,
    player_shrc_acc_id = 2,
    player_shrc_role_id = 3,
    player_shrc_gboss_slot = 4,
    player_shrc_friend_cnt = 5,
    player_shrc_client_type = 6,
    player_shrc_marriage = 7,
    player_shrc_svr_id = 8,
    player_shrc_data_svr = 9,
    player_shrc_exchged = 10,
    player_shrc_notify = 11,
    player_shrc_num = 12
};

enum SPlayerShrWorldWIData : int {
    player_shrw_sex = 0,
    player_shrw_job = 1,
    player_shrw_spare2 = 2,
    player_shrw_figure = 3,
    player_shrw_life_pct = 4,
    player_shrw_mana_pct = 5,
    player_shrw_level = 6,
    player_shrw_alive = 7,
    player_shrw_combat_val = 8,
    player_shrw_activity_task = 9,
    player_shrw_battle_score = 10,
    player_shrw_money = 11,
    player_shrw_bind_money = 12,
    player_shrw_exp_lo = 13,
    player_shrw_exp_hi = 14,
    player_shrw_talent_style = 15,
    player_shrw_history = 16,
    player_shrw_constell = 17,
    player_shrw_notify = 18,
    player_shrw_lg_cur_contrib = 19,
    player_shrw_lg_all_contrib = 20,
    player_shrw_spare21 = 21,
    player_shrw_tbowl_cnt = 22,
    player_shrw_friend_limit = 23,
    player_shrw_answer_score = 24,
    player_shrw_team_trap = 25,
    player_shrw_lg_buff = 26,
    player_shrw_save_map = 27,
    player_shrw_save_inst = 28,
    player_shrw_num = 29
};

// Bits of the center-to-world mask (player_shrc_notify).
constexpr int32_t kShrcNotifyFriendCnt = 1;
// Bits of the world-to-center mask (player_shrw_notify).
constexpr int32_t kShrwNotifyLevel = 1;
constexpr int32_t kShrwNotifyCurContrib = 2;
constexpr int32_t kShrwNotifyAllContrib = 4;
constexpr int32_t kShrwNotifyAnswerScore = 8;

class SCWPlayerShrData {
public:
    // All 41 slots 0.
    bool Init();
    void Unit() {}

    // Indexes outside the side's slots (negatives included) change nothing and read 0.
    void ChgCenterShrIData(SPlayerShrCenterWIData index, int32_t value);
    void ChgWorldShrIData(SPlayerShrWorldWIData index, int32_t value);
    int32_t GetCenterShrIData(SPlayerShrCenterWIData index) const;
    int32_t GetWorldShrIData(SPlayerShrWorldWIData index) const;

    // The center stores a value slot and adds bits to its mask (the mask before is
    // returned); the world takes the mask and leaves 0 in one exchange, returning the bits.
    int32_t ChgCenterShrIDataNotify(SPlayerShrCenterWIData index, int32_t value, int32_t bits);
    int32_t TakeCenterNotify();
    // The world stores a value slot and adds bits to its mask. The center reads a snapshot,
    // handles it, and clears the mask only while it still equals the snapshot: true when
    // cleared; false leaves the newer bits for its next pass. The setter returns the mask
    // before.
    int32_t ChgWorldShrIDataNotify(SPlayerShrWorldWIData index, int32_t value, int32_t bits);
    int32_t GetWorldNotify() const;
    bool ClearWorldNotify(int32_t snapshot);

private:
    static constexpr int kSlots = int{player_shrc_num} + int{player_shrw_num};

    // Value slots are relaxed: a reader sees the old or the new value. A mask is set with
    // release and taken with acquire, so the side that sees a bit also sees the value stored
    // before it.
    std::atomic<int32_t> m_Data[kSlots];
};
