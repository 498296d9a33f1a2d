#pragma once

#include "Engine/World/GameObjects/oIGameAtom.h"

// A game atom with member atoms, chained through their tiny nodes, first
// member first. The composite passes each life-cycle call on to its members
// in list order; CheckData, GameUpdate and WantsGameUpdate are not passed
// on. Members are not owned: whoever adds one removes it before it goes.
class oIGameComposite : public oIGameAtom
{
    oMETA_CLASS_DECLARE(oIGameComposite);

public:
    static constexpr std::uint32_t ClassId = 45427;

    oMETA_CLASS_VIRTUALS()

    // Unlinks every member.
    ~oIGameComposite() override { ClearMembers(); }

    // Flag and field list, then each member's GameRegister.
    void GameRegister() override;
    void OnPostGameRegister() override;
    // Each member's GameUnregister, then the flag.
    void GameUnregister() override;
    // Flag, then each member's GameStart.
    void GameStart() override;
    // Each member's GameStop, then the flag.
    void GameStop() override;
    void GameNotify() override;

    // Puts a_pMember (in no list) at the front of the members.
    void AddMember(oIGameAtom* a_pMember);
    // Unlinks a_pMember (its link becomes all-ones); false when it is not a
    // member.
    bool RemoveMember(oIGameAtom* a_pMember);
    void ClearMembers();
    oIGameAtom* GetFirstMember() const { return m_pFirstMember; }
    static oIGameAtom* GetNextMember(oIGameAtom* a_pMember) { return oTinyNodeOf<0>(a_pMember).GetTinyNext(); }

protected:
    // Calls a_Visit(member) for each member, first to last.
    template <class F>
    void ForEachMember(F&& a_Visit)
    {
        oForEachTinyNode<0>(m_pFirstMember, a_Visit);
    }

private:
    oIGameAtom* m_pFirstMember = nullptr;
};
