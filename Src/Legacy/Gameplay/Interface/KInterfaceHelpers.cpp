/*
 * Gives the front end's screens short ways to the registry's localisation manager, input module
 * and sound module, and steps their colour pulses. The modules are looked up on each call and
 * nothing is kept here, so a module that is missing turns the call into a null, a zero or no
 * action.
 */
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"

#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KMath.h"
#include "Legacy/Graphics/Core/GfxValueTypes.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

IKText2d* KTextOf(IKNode2d* a_pNode)
{
    return dynamic_cast<IKText2d*>(a_pNode);
}

CLocManager* KInterfaceLocManager()
{
    return KFindInPages<CLocManager>(&CKYellowPages::GetLocManager);
}

void KSetInterfaceVariable(std::uint32_t a_uIndex, std::int32_t a_iValue)
{
    if (CLocManager* pLoc = KInterfaceLocManager())
        pLoc->SetVariable(a_uIndex, a_iValue);
}

std::int32_t KGetInterfaceVariable(std::uint32_t a_uIndex)
{
    const CLocManager* pLoc = KInterfaceLocManager();
    return pLoc ? pLoc->GetVariable(a_uIndex) : 0;
}

std::uint32_t KColourWord(const GfxRGBA& a_rColour)
{
    // Each byte is widened before its shift, so a high alpha never reaches the sign bit of an int.
    // Red 0x11, green 0x22, blue 0x33 and alpha 0xFF give 0xFF332211.
    return std::uint32_t(a_rColour.m_uRed) | std::uint32_t(a_rColour.m_uGreen) << 8 | std::uint32_t(a_rColour.m_uBlue) << 16
           | std::uint32_t(a_rColour.m_uAlpha) << 24;
}

CKInput* KInterfaceInputModule()
{
    return KFindInPages<CKInput>(&CKYellowPages::GetInputModule);
}

std::uint32_t KStepPulse(CKColourFader& a_rFader, std::uint32_t a_uColourA, std::uint32_t a_uColourB, float a_fDt)
{
    const std::uint32_t uColour = MoveColorTowards(a_rFader, a_fDt);
    // The target changes only when the colour held is exactly one of the two; in between, the
    // fader keeps its direction.
    if (uColour == a_uColourA)
        a_rFader.m_uTarget = a_uColourB;
    else if (uColour == a_uColourB)
        a_rFader.m_uTarget = a_uColourA;
    return uColour;
}

void KPlayListSoundUnlessPlaying(CKSoundDictionaryID* a_pList, std::uint32_t a_uIndex)
{
    auto* pSounds = KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
    CSSoundObject* pObject = a_pList ? a_pList->GetObject(a_uIndex) : nullptr;
    if (pSounds && pObject && !pSounds->UpdateSoundObject(pObject))
        pSounds->PlaySound(pObject, false, 0.0f, false, 1.0f);
}
