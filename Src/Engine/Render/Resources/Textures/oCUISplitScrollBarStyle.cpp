/*
 * Saves and loads the settings of a scroll bar, and resolves or releases its three textures
 * together. Serialize runs the same calls for both directions: scalars first, then the per-part
 * arrays, then the trailing values that depend on the version. Only a read that succeeded to the
 * end goes on to AcquireResources. The two free functions serialize single border records, which
 * the header registers as container elements.
 */
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Serialize/oISerializer.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUISplitScrollBarStyle, oCUISplitScrollBarStyle::ClassId, oI2dElementStyle,
                            oEMetaRoute::Virtual)

    bool oSerializeUIBorderPair(oISerializer& a_rSerializer, oSUIBorderPair& a_rPair)
{
    return a_rSerializer.SerializeInt32(&a_rPair.m_iX, nullptr) &&
           a_rSerializer.SerializeInt32(&a_rPair.m_iY, nullptr);
}

// Same four values in the same order as oCUISplitPictureStyle::Serialize writes for its own screen
// border; the first failing call ends the chain.
bool oSerializeUIScreenBorder(oISerializer& a_rSerializer, oSUIScreenBorder& a_rBorder)
{
    return a_rSerializer.SerializeBool(&a_rBorder.m_bEnabled, nullptr) &&
           a_rSerializer.SerializeBool(&a_rBorder.m_bRelativeToScreenHeight, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rBorder.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&a_rBorder.m_fY, nullptr);
}

void oCUISplitScrollBarStyle::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Scrollbar Style"));
    a_pClass->SetVersion(1, 3);
}

oCUISplitScrollBarStyle::oCUISplitScrollBarStyle()
{
    // Colours and tiles get their neutral values here, opaque white and 1 x 1; the other arrays
    // take theirs from member initialisers or their element types.
    for (uint32_t i = 0; i < kuParts; ++i)
    {
        m_aoColors[i] = oCColor(1.0f, 1.0f, 1.0f, 1.0f);
        m_aoTiles[i] = oCUInt2(1, 1);
    }
}

bool oCUISplitScrollBarStyle::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? 3u : s.GetClassVersion(ClassId).m_uMinor;
    // Refused before any value is read, so the object stays as it was.
    if (uVersion < 1)
        return false;
    if (!s.SerializeInt32(&m_iKind, nullptr) || !s.SerializeBool(&m_abSwitches[0], nullptr) ||
        !s.SerializeBool(&m_abSwitches[1], nullptr) || !s.SerializeFloat(&m_afScales[0], nullptr) ||
        !s.SerializeFloat(&m_afScales[1], nullptr) || !s.SerializeBool(&m_abMoreSwitches[0], nullptr) ||
        !s.SerializeBool(&m_abMoreSwitches[1], nullptr) || !s.SerializeFloat(&m_fScale, nullptr))
        return false;
    // Grouped by field, not by part: the textures of all three parts come first, then all three
    // colours, and so on. Index i means the same part in every array.
    if (!oTSerializePlainArray(s, m_arTextures, nullptr) || !oTSerializePlainArray(s, m_aoColors, nullptr) ||
        !oTSerializePlainArray(s, m_aoBorders, nullptr) ||
        !oTSerializePlainArray(s, m_aoScreenBorders, nullptr) ||
        !oTSerializePlainArray(s, m_aoSecondScreenBorders, nullptr) ||
        !oTSerializePlainArray(s, m_afValues, nullptr) || !oTSerializePlainArray(s, m_aoTiles, nullptr) ||
        !oTSerializePlainArray(s, m_abFlags, nullptr))
        return false;
    if (!s.SerializeBool(&m_abTrailing[0], nullptr) || !s.SerializeBool(&m_abTrailing[1], nullptr))
        return false;
    // Version 1 data ends before this switch and version 2 data before the float below; a missing
    // value leaves the member unchanged.
    if (uVersion >= 2 && !s.SerializeBool(&m_bLastSwitch, nullptr))
        return false;
    if (uVersion >= 3 && !s.SerializeFloat(&m_fLastValue, nullptr))
        return false;
    if (!bWriting)
        AcquireResources();
    return true;
}

void oCUISplitScrollBarStyle::AcquireResources()
{
    // References without a name or with a resource already present are passed over, so repeated
    // calls resolve only what is still missing.
    for (oCTResourceRef<oCTexture>& rTexture : m_arTextures)
        if (!rTexture.IsEmpty() && !rTexture.GetResource())
            rTexture.Resolve();
}

void oCUISplitScrollBarStyle::ReleaseResources()
{
    for (oCTResourceRef<oCTexture>& rTexture : m_arTextures)
        rTexture.ReleaseResource();
}
