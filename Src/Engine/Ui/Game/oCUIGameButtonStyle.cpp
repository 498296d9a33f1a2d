/*
 * Keeps the looks, sounds and actions that game buttons share, and handles their storage, copying
 * and loading. The style owns its actions: copying clones them, while reading and destruction
 * destroy the old ones. AcquireResources and ReleaseResources form a pair that covers pictures,
 * sounds, the text style and the actions. Serialize already resolves the pictures, but sounds and
 * actions are loaded only by AcquireResources.
 */
#include "Engine/Ui/Game/oCUIGameButtonStyle.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Math/oContainerElements.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGameButtonStyle, oCUIGameButtonStyle::ClassId, oI2dElementStyle,
                            oEMetaRoute::Virtual)

void oCUIGameButtonStyle::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("UI Game Button Style"));
    a_pClass->SetVersion(1, Version);
}

oCUIGameButtonStyle::oCUIGameButtonStyle(const oCUIGameButtonStyle& a_rOther)
    : oI2dElementStyle(a_rOther), m_oActivationSound(a_rOther.m_oActivationSound),
      m_oRefusalSound(a_rOther.m_oRefusalSound), m_oHoverSound(a_rOther.m_oHoverSound),
      m_oPictureAreaPos(a_rOther.m_oPictureAreaPos), m_oPictureAreaSize(a_rOther.m_oPictureAreaSize),
      m_oTextAreaPos(a_rOther.m_oTextAreaPos), m_oTextAreaSize(a_rOther.m_oTextAreaSize),
      m_oTextStyle(a_rOther.m_oTextStyle), m_iSliceBorderX(a_rOther.m_iSliceBorderX),
      m_iSliceBorderY(a_rOther.m_iSliceBorderY), m_oScreenBorder(a_rOther.m_oScreenBorder)
{
    for (std::uint32_t i = 0; i < StateCount; ++i)
    {
        m_arStatePictures[i] = a_rOther.m_arStatePictures[i];
        m_aoStateAnims[i] = a_rOther.m_aoStateAnims[i];
        m_aoPictureColors[i] = a_rOther.m_aoPictureColors[i];
        m_aoTextColors[i] = a_rOther.m_aoTextColors[i];
    }
    // Each style destroys its own actions, so sharing the pointers would destroy them twice. Null
    // entries and failed clones are left out, which can make the copy's list shorter than the
    // source's.
    for (oIUIGameButtonAction* pAction : a_rOther.m_vpActions)
        if (pAction)
            if (oISerializable* pClone = static_cast<oISerializable*>(pAction->GetMetaClass()->Clone(pAction)))
                m_vpActions.Add(static_cast<oIUIGameButtonAction*>(pClone));
}

oCUIGameButtonStyle::~oCUIGameButtonStyle()
{
    DestroyActions();
}

void oCUIGameButtonStyle::DestroyActions()
{
    for (oIUIGameButtonAction* pAction : m_vpActions)
        oDestroySerializable(pAction);
    // Emptying the list keeps a later call, from the destructor for instance, from destroying the
    // same actions again.
    m_vpActions.Clear();
}

bool oCUIGameButtonStyle::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    // Reading may fill a style already in use, so its actions go first. Data from before version 1
    // has none and leaves the list empty.
    if (!bWriting)
        DestroyActions();
    // The data has no names to go by, so the order of these calls is the format and must not
    // change without a new version.
    if (!oTSerializePlainArray(s, m_arStatePictures, nullptr) || !oTSerializePlainArray(s, m_aoStateAnims, nullptr) ||
        !oTSerializePlainArray(s, m_aoPictureColors, nullptr) || !oTSerializePlainArray(s, m_aoTextColors, nullptr) ||
        !s.SerializeObject(&m_oActivationSound, nullptr) || !s.SerializeObject(&m_oRefusalSound, nullptr) ||
        !s.SerializeObject(&m_oHoverSound, nullptr))
        return false;
    if (uVersion >= 1 && !oTSerializeOwnedVector(s, m_vpActions, nullptr))
        return false;
    if (!m_oPictureAreaPos.Serialize(s) || !m_oPictureAreaSize.Serialize(s) || !m_oTextAreaPos.Serialize(s) ||
        !m_oTextAreaSize.Serialize(s) || !s.SerializeObject(&m_oTextStyle, nullptr))
        return false;
    if (uVersion >= 2)
    {
        if (!s.SerializeInt32(&m_iSliceBorderX, nullptr) || !s.SerializeInt32(&m_iSliceBorderY, nullptr) ||
            !s.SerializeBool(&m_oScreenBorder.m_bEnabled, nullptr) ||
            !s.SerializeBool(&m_oScreenBorder.m_bRelativeToScreenHeight, nullptr) ||
            !s.SerializeFloat(&m_oScreenBorder.m_fX, nullptr) || !s.SerializeFloat(&m_oScreenBorder.m_fY, nullptr))
            return false;
    }
    else if (!bWriting)
    {
        // Old data has no rim, so it is reset here; otherwise a style read again would keep the
        // rim it had before.
        m_iSliceBorderX = m_iSliceBorderY = 0;
        m_oScreenBorder = oSUIScreenBorder();
    }
    if (!bWriting)
        for (oCTResourceRef<oCTexture>& rPicture : m_arStatePictures)
            if (!rPicture.IsEmpty() && !rPicture.GetResource())
                rPicture.Resolve();
    return true;
}

void oCUIGameButtonStyle::AcquireResources()
{
    // Only pictures that are set and still lack their texture are resolved, so those found by
    // Serialize aren't looked up twice.
    for (oCTResourceRef<oCTexture>& rPicture : m_arStatePictures)
        if (!rPicture.IsEmpty() && !rPicture.GetResource())
            rPicture.Resolve();
    // Unset sounds are skipped here, while ReleaseResources goes over all three without that test.
    for (oCSoundDesc* pSound : {&m_oActivationSound, &m_oRefusalSound, &m_oHoverSound})
        if (IsSoundSet(*pSound))
            pSound->LoadSound();
    m_oTextStyle.AcquireResources();
    // An action holds resources of its own, such as an FMOD event, and can't play it before this
    // call.
    for (oIUIGameButtonAction* pAction : m_vpActions)
        if (pAction)
            pAction->Load();
}

void oCUIGameButtonStyle::ReleaseResources()
{
    for (oCSoundDesc* pSound : {&m_oActivationSound, &m_oRefusalSound, &m_oHoverSound})
        pSound->ReleaseSound();
    for (oCTResourceRef<oCTexture>& rPicture : m_arStatePictures)
        rPicture.ReleaseResource();
    m_oTextStyle.ReleaseResources();
    // Unloads the actions but keeps them in the list, so a later AcquireResources can load them
    // again.
    for (oIUIGameButtonAction* pAction : m_vpActions)
        if (pAction)
            pAction->Unload();
}
