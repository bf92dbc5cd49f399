// SPlayerMarriageCooper: a world player's part in choosing the wedding type at the wedding NPC, a
// facet of its player record held by value: the partner who opens the choice first chooses, the other
// watches; the choice's NPC is kept for the wedding. Called on the player's world core thread only.
#pragma once

#include <cstdint>

class SNpc;
class SPlayer;

class SPlayerMarriageCooper {
public:
    void Init(int32_t playerIndex) {
        m_PlayerIndex = playerIndex;
        m_Chooser = 0;
    }
    void Unit() {}
    void ClearMarriageNPCId() { m_MarriageNpcId = 0; }
    uint32_t GetMarriageNPCId() const { return m_MarriageNpcId; }
    uint32_t IsChooser() const { return m_Chooser; }

    // A valid player in a team of two whose other member on this world is of the other sex.
    int32_t HasDifferentSex() const;
    // Opens the choice at the NPC (null: the dialogue NPC) for the player and the partner.
    void ReqOpenWeddingChoose(SNpc* npc);
    // Closes it (0 from the player, 1 from the chooser's partner).
    void ReqCloseWeddingChoose(int32_t fromPartner);
    // The chooser switched the wedding type: the partner sees it.
    void RspSwitchWeddingType(uint32_t type);
    // The window opened: "OpWed" with the chooser flag.
    void DoOpenWeddingChoose(uint32_t chooser);

private:
    SPlayer* Owner() const;

    int32_t m_PlayerIndex = -1;
    uint32_t m_MarriageNpcId = 0;
    uint32_t m_Chooser = 0;
};
