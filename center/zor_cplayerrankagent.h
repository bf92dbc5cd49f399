// SCPlayerRank: the ranking facet of a center player, held by value in its SCPlayer. It keeps
// only its owner, for the center's rankings to reach the player by. Center core thread only.
#pragma once

class SCPlayer;

class SCPlayerRank {
public:
    void Init(SCPlayer* owner) { m_Owner = owner; }
    void Unit() { m_Owner = nullptr; }
    SCPlayer* GetOwner() const { return m_Owner; }

private:
    SCPlayer* m_Owner = nullptr;
};
