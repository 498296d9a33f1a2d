/*
 * Lets the user page through a list of characters and play their animations with buttons. Each
 * frame UpdateViewer reads the buttons into two masks, picks the character, picks the animation
 * and advances its time, each step relying on the masks and the current index left by the ones
 * before. A character is made of several parts, and a part's node and animation list share an
 * index. DefaultAnimation is the resting state from which other animations start and to which they
 * return.
 */
#include "Legacy/Gameplay/Characters/CKHkCharacterDemo.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cmath>
#include <cstring>

namespace
{
const CKTClassRegistration<CKHkCharacterDemo> s_oCharacterDemo(2, CKHkCharacterDemo::ClassId);
const CKTClassRegistration<CKHkCharacterDemoLife> s_oCharacterDemoLife(3, CKHkCharacterDemoLife::ClassId);

CKInput* DemoInput()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}
} // namespace

static_assert(CKHkCharacterDemo::ClassWord == 13058u && CKHkCharacterDemoLife::ClassWord == 8323u);

int CKHkCharacterDemo::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    for (SCharacter& rCharacter : m_vCharacters)
        for (CAnimationDictionary* pList : rCharacter.m_apAnimations)
            if (pList)
                pList->DeclareSave(a_iKind);
    return 1;
}

int CKHkCharacterDemo::Save(IKFile* a_pFile, int a_iKind)
{
    IKHook::Save(a_pFile, a_iKind);
    // Load reads these references in the same order, so a change here must be made there too.
    for (IKBaseClass* pObject : {m_pRef0, m_pNameText, m_pRef2, m_pRef3, m_pRef4})
        KWriteObjectRef(a_pFile, pObject);
    const std::uint32_t uCount = std::uint32_t(m_vCharacters.size());
    a_pFile->WriteValues(&uCount, 4, 1);
    for (const SCharacter& rCharacter : m_vCharacters)
    {
        // Written without the terminator and capped at NameCapacity - 1, the longest name Load
        // accepts.
        const std::uint16_t uLength = std::uint16_t(::strnlen(rCharacter.m_szName, NameCapacity - 1));
        a_pFile->WriteValues(&uLength, 2, 1);
        if (uLength > 0)
            a_pFile->WriteValues(rCharacter.m_szName, 1, uLength);
        for (int i = 0; i < Parts; ++i)
        {
            KWriteObjectRef(a_pFile, rCharacter.m_apNodes[i]);
            KWriteObjectRef(a_pFile, rCharacter.m_apAnimations[i]);
        }
    }
    return 1;
}

int CKHkCharacterDemo::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    m_vCharacters.clear();
    IKBaseClass* apRun[4] = {};
    std::uint32_t uCount = 0;
    // One reference and then a run of four (16 bytes) match the five that Save writes one by one.
    if (!KReadObjectRef(a_pFile, m_pRef0) || a_pFile->ReadInts(apRun, 4) != 16 || !KReadValue(a_pFile, uCount))
        return 0;
    if (!a_pFile->GetReader())
        apRun[0] = apRun[1] = apRun[2] = apRun[3] = nullptr;
    // Taken without a kind check; ShowName tests the type before it uses the text.
    m_pNameText = apRun[0];
    m_pRef2 = apRun[1];
    m_pRef3 = apRun[2];
    m_pRef4 = apRun[3];
    // The count is checked against what the record holds before anything
    // is claimed for it.
    if (!KRecordHolds(a_pFile, std::int64_t(uCount) * LeastEntrySize))
        return 0;
    // The size check above multiplies in 64 bits. In 32 bits a large count could wrap to a small
    // size and reach this call.
    m_vCharacters.reserve(uCount);
    for (std::uint32_t uEntry = 0; uEntry < uCount; ++uEntry)
    {
        SCharacter oCharacter;
        std::int16_t iLength = 0;
        if (!KReadValue(a_pFile, iLength))
            return 0;
        // A name the field cannot hold with its terminator is a damaged
        // record.
        if (iLength >= NameCapacity)
            return 0;
        // A zero or negative length reads nothing, and the entry keeps the name it was built with.
        if (iLength > 0 && a_pFile->ReadValues(oCharacter.m_szName, 1, iLength) != iLength)
            return 0;
        for (int i = 0; i < Parts; ++i)
            if (!KReadKindRef(a_pFile, oCharacter.m_apNodes[i], CSGLeaf::ClassWord)
                || !KReadKindRef(a_pFile, oCharacter.m_apAnimations[i], CAnimationDictionary::ClassWord))
                return 0;
        // An entry joins the list only when it is whole; a failure further on leaves the earlier
        // entries in the list.
        m_vCharacters.push_back(oCharacter);
    }
    return 1;
}

// The first part decides whether an entry can be selected; an index past the end answers false.
bool CKHkCharacterDemo::HasFirstNode(std::size_t a_uIndex) const
{
    return a_uIndex < m_vCharacters.size() && m_vCharacters[a_uIndex].m_apNodes[0] != nullptr;
}

void CKHkCharacterDemo::SetCharacterHidden(int a_iIndex, std::uint8_t a_uHidden)
{
    if (a_iIndex < 0 || std::size_t(a_iIndex) >= m_vCharacters.size())
        return;
    for (CSGLeaf* pNode : m_vCharacters[std::size_t(a_iIndex)].m_apNodes)
        if (pNode)
            pNode->m_uFlags = a_uHidden ? std::uint16_t(pNode->m_uFlags | CSGLeaf::FlagHidden)
                                        : std::uint16_t(pNode->m_uFlags & ~CSGLeaf::FlagHidden);
}

void CKHkCharacterDemo::HideAll()
{
    for (std::size_t i = 0; i < m_vCharacters.size(); ++i)
        SetCharacterHidden(int(i), 1);
}

// Restarts every animated part of the current character from time 0, so its parts stay in step.
void CKHkCharacterDemo::SetCharacterAnimation(std::uint32_t a_uAnimation)
{
    if (m_u8Current < m_vCharacters.size())
    {
        const SCharacter& rCharacter = m_vCharacters[m_u8Current];
        for (int i = 0; i < Parts; ++i)
        {
            auto* pNode = dynamic_cast<CAnimatedNode*>(rCharacter.m_apNodes[i]);
            if (!pNode)
                continue;
            // A part without a list gets an empty pair, so it does not go on playing its previous
            // animation.
            const CSAnimationPair oPair =
                rCharacter.m_apAnimations[i] ? rCharacter.m_apAnimations[i]->GetPair(int(a_uAnimation)) : CSAnimationPair{};
            // A node with a blend state goes over to the new pair by blending; the others switch
            // at once.
            if (pNode->m_pBlendState)
                pNode->SetAnimationBlended(oPair, 1, 0.0f, 0.1f);
            else
                pNode->SetAnimation(oPair, 0.0f);
            pNode->m_fAnimationTime = 0.0f;
        }
    }
    // Recorded even when no character is current, since ChooseAnimation and StepAnimations decide
    // by this number.
    m_u32Animation = a_uAnimation;
}

void CKHkCharacterDemo::ShowName()
{
    IKText2d* pText = dynamic_cast<IKText2d*>(m_pNameText);
    if (pText && m_u8Current < m_vCharacters.size())
        pText->SetText(m_vCharacters[m_u8Current].m_szName);
}

void CKHkCharacterDemo::ResetViewer()
{
    m_u16Buttons = m_u16AnimButtons = 0;
    // Set before the calls below, which show, animate and name the character at this index.
    m_u8Current = 0;
    m_u32Animation = DefaultAnimation;
    HideAll();
    SetCharacterHidden(m_u8Current, 1);
    SetCharacterHidden(m_u8Current, 0);
    SetCharacterAnimation(DefaultAnimation);
    ShowName();
    SetCharacterAnimation(DefaultAnimation);
}

void CKHkCharacterDemo::ReadButtons()
{
    // Cleared first, so a missing input module or map reads as no button pressed.
    m_u16Buttons = m_u16AnimButtons = 0;
    CKInput* pInput = DemoInput();
    const CKInputDico* pMap = pInput ? pInput->GetCell(pInput->FindActionByName(InputMapName), 0) : nullptr;
    if (!pMap)
        return;
    auto Pressed = [&](int a_iButton) { return pInput->GetResult(pMap->ActionAt(a_iButton)) != 0; };
    for (int i = 0; i < 4; ++i)
        if (Pressed(i))
            m_u16Buttons = std::uint16_t(m_u16Buttons | (1u << i));
    // Buttons 4 to 7 all feed bit 0, so any of them asks for animation 0.
    for (int i = 4; i < 8; ++i)
        if (Pressed(i))
            m_u16AnimButtons |= 1u;
    // Buttons 8 to 15 go to bits 1 to 8: button 8 asks for animation 1 and button 15 for animation
    // 8.
    for (int i = 8; i < 16; ++i)
        if (Pressed(i))
            m_u16AnimButtons = std::uint16_t(m_u16AnimButtons | (1u << (i - 7)));
}

void CKHkCharacterDemo::SelectCharacter()
{
    const std::size_t uCount = m_vCharacters.size();
    if (uCount < 2)
        return;
    bool bAny = false;
    for (std::size_t i = 0; i < uCount; ++i)
        bAny = bAny || HasFirstNode(i);
    // Both loops below run until they find an entry with a first node, so without one they would
    // never end.
    if (!bAny)
        return;
    std::size_t uIndex = m_u8Current < uCount ? m_u8Current : 0;
    // Steps back past entries that have no first node, wrapping at the start: with three entries,
    // 0 goes to 2. Bit 3 does the same forwards, starting from where this step ended.
    if (m_u16Buttons & 0x4)
        do
            uIndex = uIndex == 0 ? uCount - 1 : uIndex - 1;
        while (!HasFirstNode(uIndex));
    if (m_u16Buttons & 0x8)
        do
            uIndex = uIndex + 1 >= uCount ? 0 : uIndex + 1;
        while (!HasFirstNode(uIndex));
    // Reached with no button pressed, or when the steps lead back to the start; returning here
    // keeps the running animation from restarting.
    if (uIndex == m_u8Current)
        return;
    SetCharacterHidden(m_u8Current, 1);
    SetCharacterHidden(int(uIndex), 0);
    // Changed between hiding the old character and the two calls below, which work on the current
    // index.
    m_u8Current = std::uint8_t(uIndex);
    SetCharacterAnimation(DefaultAnimation);
    ShowName();
}

void CKHkCharacterDemo::ChooseAnimation()
{
    // Animation 0 lasts only while its bit is held. The others play to their end, which
    // StepAnimations detects.
    if (m_u32Animation != DefaultAnimation && m_u32Animation == 0 && !(m_u16AnimButtons & 1u))
        SetCharacterAnimation(DefaultAnimation);
    // A running animation is not interrupted by another button; only the resting state accepts a
    // new choice.
    if (m_u32Animation != DefaultAnimation)
        return;
    // Bits are tried from the lowest, so when several are set the lowest number wins.
    for (std::uint32_t i = 0; i < DefaultAnimation; ++i)
        if (m_u16AnimButtons & (1u << i))
        {
            SetCharacterAnimation(i);
            return;
        }
}

void CKHkCharacterDemo::StepAnimations(float a_fStep)
{
    if (m_u8Current >= m_vCharacters.size())
        return;
    bool bEnded = false;
    // The limit of 16 matches the width of the mask and keeps the shift in range for larger
    // animation numbers.
    const bool bHeld = m_u32Animation < 16 && (m_u16AnimButtons & (1u << m_u32Animation)) != 0;
    for (CSGLeaf* pLeaf : m_vCharacters[m_u8Current].m_apNodes)
    {
        auto* pNode = dynamic_cast<CAnimatedNode*>(pLeaf);
        if (!pNode)
            continue;
        const GfxAnimation* pAnimation = pNode->m_pCurrent;
        if (!pAnimation)
        {
            pNode->m_fAnimationTime += a_fStep;
            continue;
        }
        // The time keeps growing over several loops, so the wrap test first reduces it to the
        // current loop: with t = 2.3, d = 1 and a step of 0.8, 0.3 + 0.8 reaches 1 and the
        // animation wraps.
        const float t = pNode->m_fAnimationTime;
        const float d = pAnimation->m_fDuration;
        // A duration of 0 (or not a number) never wraps.
        const bool bWraps = d > 0.0f && (t - std::floor(t / d) * d) + a_fStep >= d;
        // The default animation and one whose button is held run on past the wrap and so loop; any
        // other has ended.
        if (!bWraps || m_u32Animation == DefaultAnimation || bHeld)
            pNode->m_fAnimationTime += a_fStep;
        else
            bEnded = true;
    }
    // Done after the loop, so that one ended part sends all parts back together and no part is
    // judged by an animation that was just replaced.
    if (bEnded)
        SetCharacterAnimation(DefaultAnimation);
}

void CKHkCharacterDemo::UpdateViewer(IKTime* a_pTime)
{
    // The order matters: a newly selected character is back at the default animation before
    // ChooseAnimation looks, so a button pressed in the same frame can already start one on it.
    ReadButtons();
    SelectCharacter();
    ChooseAnimation();
    StepAnimations(KCharacterFrameTime(a_pTime));
}

int CKHkCharacterDemoLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

CKHkCharacterDemo* CKHkCharacterDemoLife::Viewer() const
{
    return KCastRef<CKHkCharacterDemo>(m_pHook);
}

void CKHkCharacterDemoLife::Start()
{
    if (CKHkCharacterDemo* pViewer = Viewer())
        pViewer->ResetViewer();
    // Done on Start only; Restart resets the viewer and leaves the input mapping as it is.
    if (CKInput* pInput = DemoInput())
        pInput->SetMappingEnabled(0, 1);
}

void CKHkCharacterDemoLife::Restart()
{
    if (CKHkCharacterDemo* pViewer = Viewer())
        pViewer->ResetViewer();
}

void CKHkCharacterDemoLife::Stop()
{
    // Only the hidden flags change here; the index and the animation number keep their values
    // until ResetViewer sets them again.
    if (CKHkCharacterDemo* pViewer = Viewer())
        pViewer->HideAll();
}

void CKHkCharacterDemoLife::Update(IKTime* a_pTime)
{
    if (CKHkCharacterDemo* pViewer = Viewer())
        pViewer->UpdateViewer(a_pTime);
}
