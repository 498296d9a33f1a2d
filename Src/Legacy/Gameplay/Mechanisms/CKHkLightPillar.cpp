/*
 * Shows a column of light by handing one pair of beam nodes from pillar to pillar. The messages
 * only change states; Update does the work frame by frame. A fading pillar shrinks to height 0 and
 * then detaches the beams, and a lighting one waits until they have no parent, takes them and
 * grows. The rates, the full height and the beams belong to the mechanism group, so without it no
 * pillar grows or shrinks gradually.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkLightPillar.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/KMecaLinks.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Mechanisms/KMecaTools.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Services/KServiceRecord.h"

#include <algorithm>

namespace
{
const CKTClassRegistration<CKHkLightPillar> s_oLightPillarRegistration(2, 60);

constexpr std::uint32_t PillarSoundEntry = 2;

// The group's sound 2 at a pillar's node.
void PillarPlaySound(const CKGrpMeca* a_pGroup, const CSGLeaf* a_pNode, float a_fPitch)
{
    if (!a_pGroup)
        return;
    const KV3d v = KMecaNodePosition(a_pNode);
    KMecaPlaySound(a_pGroup->m_pSounds, PillarSoundEntry, &v, a_fPitch);
}
} // namespace

int CKHkLightPillar::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    return 1;
}

int CKHkLightPillar::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        KWriteSavedState(a_pFile, GetState());
    }
    return 1;
}

int CKHkLightPillar::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    // A pillar that starts lit begins as lighting, because Update does nothing in the lit state:
    // only the lighting state fetches the beams and grows the column.
    if (a_iKind == KSaveLevel)
        SetState((m_u32Flags & FlagStartsLit) ? StateLighting : StateDark);
    else if (a_iKind == KSaveCheckpoint)
    {
        std::uint8_t uState = 0;
        if (!KReadValue(a_pFile, uState))
            return 0;
        // A half-finished change is not resumed: a pillar saved while fading comes back dark, one
        // saved while lit or growing goes through the lighting again.
        if (uState == StateLit || uState == StateLighting)
            SetState(StateLighting);
        else if (uState == StateDark || uState == StateFading)
            SetState(StateDark);
    }
    return 1;
}

float CKHkLightPillar::GetHeight() const
{
    const GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode);
    return pMatrix ? pMatrix->m_vUp.y : 0.0f;
}

void CKHkLightPillar::SetHeight(float a_fHeight)
{
    if (GfxMatrix* pMatrix = KMecaNodeMatrix(m_pNode))
    {
        pMatrix->m_vUp.y = a_fHeight;
        // An up row of another length than 1 breaks what the matrix type bits promise, so they are
        // cleared before the node is told of the change.
        pMatrix->m_uFlags &= ~GfxMatrixTypeMask;
        KMecaNodeChanged(m_pNode);
    }
}

void CKHkLightPillar::Fade()
{
    SetState(StateFading);
    PillarPlaySound(KMecaGroup(), m_pNode, 0.8f);
}

int CKHkLightPillar::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    const int iState = GetState();
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0900:
        // A pillar that is lit or lighting already ignores the message, so the growth is not
        // restarted and no sound is repeated.
        if (iState != StateDark && iState != StateFading)
            return 0;
        SetState(StateLighting);
        if (CKGrpMeca* pGroup = KMecaGroup())
        {
            std::uint32_t uCount = 0;
            // The count ends the walk even if the hook list were to loop.
            for (IKHook* p = pGroup->GetFirstHook(); p && uCount < KMaxFrameworkList; p = p->m_pNextHook, ++uCount)
            {
                // This pillar is lighting by now, so without the test against this it would fade
                // itself.
                auto* pOther = p != this && p->IsKindOf(ClassWord) ? dynamic_cast<CKHkLightPillar*>(p) : nullptr;
                if (pOther && (pOther->GetState() == StateLit || pOther->GetState() == StateLighting))
                    pOther->Fade();
            }
        }
        return 0;
    case 0x0901:
        if (iState == StateLit || iState == StateLighting)
            Fade();
        return 0;
    default:
        return 1;
    }
}

void CKHkLightPillar::Update(IKTime* a_pTime)
{
    const float fDt = KMecaFrameTime(a_pTime);
    CKGrpMeca* pGroup = KMecaGroup();
    auto* pBranch = dynamic_cast<CSGBranch*>(m_pNode);
    switch (GetState())
    {
    case StateFading:
    {
        // Height 2 at a fade rate of 4 falls to 1.6 after 0.1 s. Without a group the rate is 0 and
        // a standing column keeps its height.
        const float fHeight = GetHeight() - (pGroup ? pGroup->m_afAux[1] : 0.0f) * fDt;
        if (fHeight > 0.0f)
        {
            SetHeight(fHeight);
            return;
        }
        SetHeight(0.0f);
        // This lets go of the beams: a pillar waiting in the lighting state takes them only once
        // they have no parent.
        if (pBranch)
            pBranch->DetachAllChildren();
        SetState(StateDark);
        return;
    }
    case StateLighting:
        if (!pGroup)
            return;
        // Children under the node mean that the beams were taken in an earlier frame, so this is
        // the growing phase.
        if (pBranch && pBranch->m_pFirstChild)
        {
            const float fFull = pGroup->m_afAux[2];
            const float fHeight = GetHeight() + pGroup->m_afAux[0] * fDt;
            if (fHeight < fFull)
            {
                SetHeight(fHeight);
                return;
            }
            SetHeight(fFull);
            SetState(StateLit);
            return;
        }
        // The beams come only once the other pillar let go of them (a group
        // without beams lights nothing).
        if (!pBranch || (!pGroup->m_apSpinNode[0] && !pGroup->m_apSpinNode[1]))
            return;
        // Both beams must be free before either is taken; while one still hangs somewhere, the
        // pillar tries again in the next frame.
        for (CSGLeaf* pBeam : pGroup->m_apSpinNode)
            if (pBeam && pBeam->m_pParent)
                return;
        for (CSGLeaf* pBeam : pGroup->m_apSpinNode)
            if (pBeam)
                pBranch->AddChild(pBeam);
        // The column starts flat; it grows from the next update on, when the children are found
        // under the node.
        SetHeight(0.0f);
        PillarPlaySound(pGroup, m_pNode, 1.2f);
        return;
    default:
        return;
    }
}

void CKHkLightPillar::OnStart()
{
    SetHeight(0.0f);
}
