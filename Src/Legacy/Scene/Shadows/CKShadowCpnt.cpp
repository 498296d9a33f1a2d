/*
 * Fills a shadow's tuning values from a level record and passes later colour changes through the
 * registry's shadow service to spots that are already bound.
 */
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Scene/Shadows/CKShadowSpot.h"

#include <cstring>

namespace
{
const CKTClassRegistration<CKShadowCpnt> s_oShadowCpntRegistration(IKComponent::Category, CKShadowCpnt::ClassId);
} // namespace

int CKShadowCpnt::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint8_t auRecord[RecordSize];
    if (a_pFile->ReadValues(auRecord, 1, RecordSize) != RecordSize)
        return 0;
    float afValues[9];
    std::memcpy(afValues, auRecord, sizeof(afValues));
    m_fWidth = afValues[0];
    m_fLength = afValues[1];
    m_fFadeHeight = afValues[2];
    m_fMinimumScale = afValues[3];
    m_fMaximumDistance = afValues[4];
    m_fFadeDistance = afValues[5];
    // The seventh value is four packed colour bytes, not a number, so its bits are copied raw from
    // offset 24 (6 x 4) and afValues[6] goes unused.
    std::memcpy(&m_uColour, auRecord + 24, 4);
    m_fColourRate = afValues[7];
    m_fDirectionRate = afValues[8];
    m_uPriorityList = auRecord[36];
    m_uShape = auRecord[37];
    m_uAlways = auRecord[38];
    m_uSmoothDirection = auRecord[39];
    return 1;
}

void CKShadowCpnt::SetColour(std::uint32_t a_uColour)
{
    m_uColour = a_uColour;
    // A spot copies the colour when it is bound, so storing the field alone would not reach spots
    // bound earlier.
    if (IKShadowHost* pHost = KFindShadowHost())
        pHost->SetBoundColour(this, a_uColour);
}

void CKShadowCpnt::SetShape(std::uint8_t a_uShape)
{
    const IKShadowHost* pHost = KFindShadowHost();
    if (pHost && a_uShape < pHost->GetShapeCount())
        m_uShape = a_uShape;
}
