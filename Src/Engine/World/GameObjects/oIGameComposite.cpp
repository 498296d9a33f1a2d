/*
 * Passes life-cycle calls on to the atoms in an intrusive member list. Registering and starting
 * run the composite's own step first; unregistering and stopping run it last, so members act while
 * the composite's flag is still set.
 */
#include "Engine/World/GameObjects/oIGameComposite.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIGameComposite, oIGameComposite::ClassId, oIGameAtom, oEMetaRoute::Virtual)

void oIGameComposite::GameRegister()
{
    oIGameAtom::GameRegister();
    ForEachMember([](oIGameAtom* a_pMember) { a_pMember->GameRegister(); });
}

void oIGameComposite::OnPostGameRegister()
{
    ForEachMember([](oIGameAtom* a_pMember) { a_pMember->OnPostGameRegister(); });
}

void oIGameComposite::GameUnregister()
{
    ForEachMember([](oIGameAtom* a_pMember) { a_pMember->GameUnregister(); });
    oIGameAtom::GameUnregister();
}

void oIGameComposite::GameStart()
{
    oIGameAtom::GameStart();
    ForEachMember([](oIGameAtom* a_pMember) { a_pMember->GameStart(); });
}

void oIGameComposite::GameStop()
{
    ForEachMember([](oIGameAtom* a_pMember) { a_pMember->GameStop(); });
    oIGameAtom::GameStop();
}

void oIGameComposite::GameNotify()
{
    ForEachMember([](oIGameAtom* a_pMember) { a_pMember->GameNotify(); });
}

void oIGameComposite::AddMember(oIGameAtom* a_pMember)
{
    // An atom has one link, so it can be in only one composite; a linked one is ignored.
    if (a_pMember && !a_pMember->IsTinyLinked())
        oPushTinyNodeFront<0>(m_pFirstMember, a_pMember);
}

bool oIGameComposite::RemoveMember(oIGameAtom* a_pMember)
{
    // Being linked does not tell which composite holds the atom, so the removal's own result
    // decides.
    return a_pMember && a_pMember->IsTinyLinked() && oRemoveTinyNode<0>(m_pFirstMember, a_pMember);
}

void oIGameComposite::ClearMembers()
{
    oClearTinyList<0>(m_pFirstMember);
}
