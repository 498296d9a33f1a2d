#include "Legacy/Gameplay/Heroes/CKHkGrumbo.h"

#include "Legacy/Scene/CSGLeaf.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKHkGrumbo> s_oGrumboRegistration(2, CKHkGrumbo::ClassId);

constexpr KHeroAnimState s_aGrumboAnimStates[CKHkGrumbo::AnimStateCount] = {
    {IKHkTrio::AnimPush, 0},        {IKHkTrio::AnimOnce, 41},       {IKHkTrio::AnimChain, IKHkTrio::ChainF},
    {IKHkTrio::AnimCatapult, 0},    {IKHkTrio::AnimPushed, 0},      {IKHkTrio::AnimChain, IKHkTrio::ChainE},
    {IKHkTrio::AnimBeamSwing, 0},   {IKHkTrio::AnimChain, IKHkTrio::ChainD}, {IKHkTrio::AnimOnce, 52},
    {IKHkTrio::AnimPunch, 0},       {IKHkTrio::AnimChain, IKHkTrio::ChainA}, {IKHkTrio::AnimAir, 0},
    {IKHkTrio::AnimLand, 0},        {IKHkTrio::AnimChain, IKHkTrio::ChainG}, {IKHkTrio::AnimOnFoot, 0},
    {IKHkTrio::AnimLoop, 29},       {IKHkTrio::AnimLoop, 13},       {IKHkTrio::AnimOnce, 45},
    {IKHkTrio::AnimLoop, 12},       {IKHkTrio::AnimIdle, 0},        {IKHkTrio::AnimHeroSpecific, 0},
    {IKHkTrio::AnimOnce, 70},       {IKHkTrio::AnimOnceHit, 0},     {IKHkTrio::AnimMoveSetJK, 0},
    {IKHkTrio::AnimOnce, 84},       {IKHkTrio::AnimOnce, 85},       {IKHkTrio::AnimSpeedSet, 0},
    {IKHkTrio::AnimLoop, 89},       {IKHkTrio::AnimOnce, 74},
};
} // namespace

static_assert(CKHkGrumbo::ClassWord == 1858u);

void CKHkGrumbo::BuildAnimStates()
{
    if (!m_oAnimStates.m_uCount)
        SetAnimTable(s_aGrumboAnimStates, AnimStateCount);
}

std::uint8_t CKHkGrumbo::ChooseAnimStateMode6()
{
    if (m_u32Move & (3u << 21))
        return 22;
    if (m_u32Air & (1u << 22))
        return 25;
    if (m_u32Air & (1u << 23))
        return 24;
    return 23;
}

int CKHkGrumbo::LoadTail(IKFile* a_pFile)
{
    if (!KRecordHolds(a_pFile, TailSize))
        return 0;
    return a_pFile->ReadValues(&m_fPropAttachParam, 4, 1) == 4 && ReadTailRefs(a_pFile, m_apPropRefs, 4)
                   && a_pFile->ReadValues(&m_fExtraParam, 4, 1) == 4 && a_pFile->ReadValues(&m_fBodySize, 4, 1) == 4
                   && a_pFile->ReadValues(&m_fBodySizeLeading, 4, 1) == 4
                   && ReadTailRefs(a_pFile, m_apGrumboRefs, TailRefCount)
               ? 1
               : 0;
}

void CKHkGrumbo::SaveTail(IKFile* a_pFile)
{
    a_pFile->WriteValues(&m_fPropAttachParam, 4, 1);
    WriteTailRefs(a_pFile, m_apPropRefs, 4);
    a_pFile->WriteValues(&m_fExtraParam, 4, 1);
    a_pFile->WriteValues(&m_fBodySize, 4, 1);
    a_pFile->WriteValues(&m_fBodySizeLeading, 4, 1);
    WriteTailRefs(a_pFile, m_apGrumboRefs, TailRefCount);
}

void CKHkGrumbo::AttachNodes()
{
    if (!m_pSoundDict)
        return;
    const std::uint32_t uCount = std::min(HeroSounds, m_pSoundDict->GetCount());
    for (std::uint32_t i = 0; i < uCount; ++i)
        if (CSSoundObject* pSound = m_pSoundDict->GetObject(i))
        {
            pSound->m_pAttached = m_pNode;
            pSound->m_uFlags |= CSSoundObject::FlagAttached;
        }
}
