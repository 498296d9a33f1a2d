/*
 * Saves and loads a split picture's settings through one Serialize that runs the same calls in
 * both directions, so the order of the calls is the stored layout. The minor version decides how
 * many of the later values follow. A read also drops the texture held before and resolves the
 * newly named one through AcquireResources, which can equally be called on its own later.
 */
#include "Engine/Render/Resources/Textures/oCUISplitPictureStyle.h"

#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUISplitPictureStyle, oCUISplitPictureStyle::ClassId, oI2dElementStyle,
                            oEMetaRoute::Virtual)

    void oCUISplitPictureStyle::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d Split Texture Style"));
    // Version 6 adds no field to version 5.
    a_pClass->SetVersion(1, 6);
}

bool oCUISplitPictureStyle::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // Writing uses the newest layout, so every version test below passes; reading follows the
    // stored minor version. Version 3 data, for example, holds the tiles and colour but neither
    // flag nor factor.
    const std::uint32_t uVersion = bWriting ? 6u : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rTexture.Serialize(s) || !s.SerializeInt32(&m_iBorderX, nullptr) ||
        !s.SerializeInt32(&m_iBorderY, nullptr) || !s.SerializeBool(&m_oScreenBorder.m_bEnabled, nullptr) ||
        !s.SerializeBool(&m_oScreenBorder.m_bRelativeToScreenHeight, nullptr) ||
        !s.SerializeFloat(&m_oScreenBorder.m_fX, nullptr) ||
        !s.SerializeFloat(&m_oScreenBorder.m_fY, nullptr))
        return false;
    if (uVersion >= 2 && (!s.SerializeUInt32(&m_uTilesX, nullptr) || !s.SerializeUInt32(&m_uTilesY, nullptr)))
        return false;
    if (uVersion >= 3 &&
        (!s.SerializeFloat(&m_oColor.m_fR, nullptr) || !s.SerializeFloat(&m_oColor.m_fG, nullptr) ||
         !s.SerializeFloat(&m_oColor.m_fB, nullptr) || !s.SerializeFloat(&m_oColor.m_fA, nullptr)))
        return false;
    if (!bWriting)
    {
        // The names were just read: whatever was resolved before goes.
        m_rTexture.ReleaseResource();
        AcquireResources();
    }
    // Older data gets false here, not the member's default of true. The factor below is different:
    // without a stored value it keeps what the object already held, 1.0 on a fresh one.
    if (uVersion >= 4)
    {
        if (!s.SerializeBool(&m_bFlag, nullptr))
            return false;
    }
    else
        m_bFlag = false;
    if (uVersion >= 5 && !s.SerializeFloat(&m_fFactor, nullptr))
        return false;
    return true;
}

void oCUISplitPictureStyle::AcquireResources()
{
    if (!m_rTexture.IsEmpty() && !m_rTexture.GetResource())
        m_rTexture.Resolve();
}

void oCUISplitPictureStyle::ReleaseResources()
{
    m_rTexture.ReleaseResource();
}
