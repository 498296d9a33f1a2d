#include "Engine/Ui/Game/oCUIGaugeDescs.h"

#include "Common/Files/oTSerializeArray.h"
#include "Common/Kernel/Serialize/oISerializer.h"
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"
#include "Engine/Ui/Game/oC2dTextDescs.h"
#include "Engine/Ui/oCUICircularGauge.h"
#include "Engine/Ui/oCUIGauge.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIGaugeDesc, oCUIGaugeDesc::ClassId, oC2dElementDesc, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUICircularGaugeDesc, oCUICircularGaugeDesc::ClassId, oC2dElementDesc,
                            oEMetaRoute::Virtual)

void oCUIGaugeDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Gauge"));
    a_pClass->SetVersion(1, Version);
}

void oCUICircularGaugeDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Circular Gauge"));
    a_pClass->SetVersion(1, Version);
}

namespace
{
// A reference read anew drops what it held before; one that is loaded
// again keeps a texture held by other means while it names no file.
template <std::uint32_t N>
void ResolveTextures(oCTResourceRef<oCTexture> (&a_rTextures)[N], bool a_bReadAnew)
{
    for (oCTResourceRef<oCTexture>& rTexture : a_rTextures)
    {
        if (a_bReadAnew)
            rTexture.ReleaseResource();
        if (!rTexture.IsEmpty())
            rTexture.Resolve();
    }
}

template <std::uint32_t N>
void ReleaseTextures(oCTResourceRef<oCTexture> (&a_rTextures)[N])
{
    for (oCTResourceRef<oCTexture>& rTexture : a_rTextures)
        rTexture.ReleaseResource();
}

// Element windows take no pointer focus and do not clip unless told to.
void PrepareElementWindow(oCUIWindow& a_rWindow, float a_fAngle)
{
    a_rWindow.m_uFlags &= ~(oCUIWindow::FlagClipChildren | oCUIWindow::FlagTakesMouse | oCUIWindow::FlagFocusOnClick);
    a_rWindow.m_fAngle = a_fAngle;
}
} // namespace

// --- Bar gauge ------------------------------------------------------------------------

bool oCUIGaugeDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!oTSerializePlainArray(s, m_arTextures, nullptr))
        return false;
    if (uVersion >= 2 && !oTSerializePlainArray(s, m_aoColors, nullptr))
        return false;
    if (uVersion >= 3 && (!s.SerializeInt32(&m_iDirection, nullptr) || !s.SerializeBool(&m_bClipFill, nullptr)))
        return false;
    if (!bWriting)
        ResolveTextures(m_arTextures, true);
    return true;
}

oCTResourceRef<oCTexture>* oCUIGaugeDesc::GetTextureRef(std::uint32_t a_uIndex)
{
    return a_uIndex < kuPictures ? &m_arTextures[a_uIndex] : nullptr;
}

void oCUIGaugeDesc::Load()
{
    oC2dElementDesc::Load();
    ResolveTextures(m_arTextures, false);
}

void oCUIGaugeDesc::Unload()
{
    ReleaseTextures(m_arTextures);
    oC2dElementDesc::Unload();
}

oCUIWindow* oCUIGaugeDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pGauge = new oCUIGauge();
    if (a_pParent)
        a_pParent->AddChild(pGauge);
    PrepareElementWindow(*pGauge, m_fRotation);
    for (std::uint32_t i = 0; i < kuPictures; ++i)
    {
        pGauge->SetPicture(i, m_arTextures[i].IsEmpty() ? nullptr : m_arTextures[i].GetResource());
        pGauge->SetPictureColor(i, m_aoColors[i]);
    }
    pGauge->m_iDirection = m_iDirection;
    pGauge->m_bClipFill = m_bClipFill;
    return pGauge;
}

// --- Ring gauge -----------------------------------------------------------------------

oCUICircularGaugeDesc::oCUICircularGaugeDesc()
{
    m_oRamp.SetKey(0.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
    m_oRamp.SetKey(1.0f, oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

bool oCUICircularGaugeDesc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oC2dElementDesc::Serialize(s))
        return false;
    if (!oTSerializePlainArray(s, m_arTextures, nullptr) || !m_oRamp.Serialize(s))
        return false;
    if (!s.IsWriting())
    {
        m_bClockwise = true;
        ResolveTextures(m_arTextures, true);
    }
    return true;
}

void oCUICircularGaugeDesc::Load()
{
    oC2dElementDesc::Load();
    ResolveTextures(m_arTextures, false);
}

void oCUICircularGaugeDesc::Unload()
{
    ReleaseTextures(m_arTextures);
    oC2dElementDesc::Unload();
}

oCUIWindow* oCUICircularGaugeDesc::CreateWindow(oCUIWindow* a_pParent)
{
    auto* pRing = new oCUICircularGauge();
    if (a_pParent)
        a_pParent->AddChild(pRing);
    PrepareElementWindow(*pRing, m_fRotation);
    for (std::uint32_t i = 0; i < kuPictures; ++i)
        pRing->SetPicture(i, m_arTextures[i].IsEmpty() ? nullptr : m_arTextures[i].GetResource());
    pRing->m_oRamp = m_oRamp;
    pRing->m_bClockwise = m_bClockwise;
    return pRing;
}
