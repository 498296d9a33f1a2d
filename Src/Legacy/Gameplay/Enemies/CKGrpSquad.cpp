#include "Legacy/Gameplay/Enemies/CKGrpSquad.h"

#include "Legacy/Core/CKTClassRegistration.h"

namespace
{
const CKTClassRegistration<CKGrpSquad> s_oSquadRegistration(4, 24);
} // namespace

int CKGrpSquad::Save(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKGroup<IKHook>::Save(a_pFile, a_iKind) : 1;
}

int CKGrpSquad::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKGroup<IKHook>::Load(a_pFile, a_iKind) : 1;
}

std::uint32_t CKGrpSquad::CountMembers(int a_iSlot) const
{
    if (!(m_u8State & StateActive))
        return 0;
    if (a_iSlot >= 0)
        return std::size_t(a_iSlot) < m_vSlots.size() ? m_vSlots[std::size_t(a_iSlot)].m_uMembers : 0;
    std::uint32_t uSum = 0;
    for (const SMemberSlot& r : m_vSlots)
        uSum += r.m_uMembers;
    return uSum;
}

std::uint32_t CKGrpSquad::CountTotal(int a_iSlot) const
{
    if (a_iSlot >= 0)
        return std::size_t(a_iSlot) < m_vSlots.size() ? m_vSlots[std::size_t(a_iSlot)].m_u16Count : 0;
    std::uint32_t uSum = 0;
    for (const SMemberSlot& r : m_vSlots)
        uSum += r.m_u16Count;
    return uSum;
}
