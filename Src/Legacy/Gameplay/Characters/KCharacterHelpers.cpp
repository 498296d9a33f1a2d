/*
 * Gives characters their node's matrix, the frame step and the collision service, and turns
 * headings by bounded steps. Handing out the matrix marks nothing, so code that writes through it
 * has to mark the frame dirty afterwards.
 */
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Scene/CSGMovable.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

namespace
{
// 2 pi is twice pi in floats: half a turn is then exactly pi either way.
constexpr float CharacterPi = 3.14159265f;
constexpr float CharacterTwoPi = 2.0f * CharacterPi;
} // namespace

GfxMatrix* KCharacterModel(CSGMovable* a_pNode)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    return pFrame ? &pFrame->m_oModel : nullptr;
}

void KCharacterMarkDirty(CSGMovable* a_pNode)
{
    if (GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr)
    {
        // The matrix may have been given any values, and a bit left set would still claim identity
        // or orthonormality for it.
        pFrame->m_oModel.m_uFlags &= ~(GfxMatrixIdentity | GfxMatrixOrthonormal);
        GfxFrameMarkDirty(pFrame);
    }
}

float KCharacterFrameTime(const IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

CKCollisionQueries* KCharacterQueries()
{
    return KCharacterCollision();
}

CKSrvCollision* KCharacterCollision()
{
    return KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
}

float KCharacterTurn(float a_fHeading, float a_fTarget, float a_fStep)
{
    if (a_fHeading == a_fTarget)
        return a_fHeading;
    // From 6.2 towards 0.1 the difference -6.1 becomes an arc of 0.183; a step of 0.1 then reaches
    // 6.3 and wraps to 0.017.
    float f = a_fTarget - a_fHeading;
    if (f < 0.0f)
        f += CharacterTwoPi;
    float fHeading;
    if (f <= CharacterPi)
    {
        fHeading = a_fStep > f ? a_fTarget : a_fHeading + a_fStep;
        if (fHeading >= CharacterTwoPi)
            fHeading -= CharacterTwoPi;
    }
    else
    {
        // The arc left this way is the full circle less f: 0.183 from 0.1 down to 6.2, so a step
        // of 0.2 lands on 6.2.
        fHeading = a_fStep > CharacterTwoPi - f ? a_fTarget : a_fHeading - a_fStep;
        if (fHeading < 0.0f)
            fHeading += CharacterTwoPi;
    }
    return fHeading;
}
