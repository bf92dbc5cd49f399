// SCPlayerBattleRace: the battle race facet of a center player, held by value in its SCPlayer. It
// keeps only its owner and reports the player's base values to the center battle race module when
// the player goes offline. Center core thread only.
#pragma once

class SCPlayer;

class SCPlayerBattleRace {
public:
    void Init(SCPlayer* owner) { m_Owner = owner; }
    void Unit() {}
    // The module's offline update of the owner (base data, sign-up, finalist record).
    void Offline();

private:
    SCPlayer* m_Owner = nullptr;
};
