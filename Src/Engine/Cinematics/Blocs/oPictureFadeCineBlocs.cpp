/*
 * Lays a tinted picture over the cinematic's UI root window and changes its opacity with the
 * bloc's local time. The base class manages the picture: Register creates it hidden, Start shows
 * it, Update sets its opacity, Stop hides it and Unregister destroys it. The fades supply the
 * opacity formula and the timeline curve. They are named for the scene behind the picture: a fade
 * in ends with the picture transparent, a fade out with it opaque.
 */
#include "Engine/Cinematics/Blocs/oPictureFadeCineBlocs.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/UiToolkit/oCUIPicture.h"
#include "Engine/UiToolkit/oCUIWindow.h"

#include <algorithm>

oMETA_CLASS_DEFINE_ABSTRACT(oIPictureDurationCineBloc, oIPictureDurationCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPictureCineBlocFadeIn, oCPictureCineBlocFadeIn::ClassId, oIPictureDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPictureCineBlocFadeOut, oCPictureCineBlocFadeOut::ClassId, oIPictureDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCPictureCineBlocFadeOutIn, oCPictureCineBlocFadeOutIn::ClassId,
                            oIPictureDurationCineBloc, oEMetaRoute::Virtual)

namespace
{
// The comparisons are arranged so that NaN fails the first one and gives 0, a transparent picture.
float Limit01(float a_fValue)
{
    return a_fValue > 0.0f ? (a_fValue < 1.0f ? a_fValue : 1.0f) : 0.0f;
}
} // namespace

// --- picture base ---------------------------------------------------------------

void oIPictureDurationCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Picture duration cinematic bloc"));
    a_pClass->SetVersion(1, VersionMinor);
    using C = oIPictureDurationCineBloc;
    // The picture and the tint share one identifier, as stored editor layouts
    // know them.
    oCreateMetaProperty<C>(0x69D8B40, oSStringRef("Ui_GetTexture/Ui_SetTexture"), &C::Ui_GetTexture, &C::Ui_SetTexture)
        ->SetLabel("Picture");
    oCreateMetaAttribute<oCColor, C>(0x69D8B40, oSStringRef("m_oColor"), oMETA_OFFSETOF(C, m_oColor));
    auto* pStill = oCreateMetaProperty<C>(0x89E2D2D, oSStringRef("GetTimeToStayStill/Ui_SetTimeToStayStill"),
                                          &C::GetTimeToStayStill, &C::Ui_SetTimeToStayStill);
    pStill->SetLabel("Time to stay still");
    oSetMetaFieldUnit(pStill, oSUnit::Find(oSStringRef("Duration"), oSStringRef("s")));
}

// The picture is not taken over, since DestroyPicture would otherwise close the same one from two
// blocs. Both state flags are cleared, so the copy has to be registered and started itself.
oIPictureDurationCineBloc::oIPictureDurationCineBloc(const oIPictureDurationCineBloc& a_rOther)
    : oIDurationCineBloc(a_rOther), m_fTimeToStayStill(a_rOther.m_fTimeToStayStill), m_oColor(a_rOther.m_oColor)
{
    m_rTexture = static_cast<const oCResourceRef&>(a_rOther.m_rTexture);
    m_bRegistered = false;
    m_bRunning = false;
}

oIPictureDurationCineBloc::~oIPictureDurationCineBloc()
{
    DestroyPicture();
}

bool oIPictureDurationCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // The version is looked up under the base's own ClassId, apart from the versions of the fades.
    // A 1.0 file ends after the texture, 1.1 adds the still time and 1.2 the tint; members the
    // file lacks keep their values.
    const std::uint16_t uMinor = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIDurationCineBloc::Serialize(s) || !m_rTexture.Serialize(s))
        return false;
    if (uMinor >= 1 && !s.SerializeFloat(&m_fTimeToStayStill, nullptr))
        return false;
    return uMinor < 2 || (s.SerializeFloat(&m_oColor.m_fR, nullptr) && s.SerializeFloat(&m_oColor.m_fG, nullptr) &&
                          s.SerializeFloat(&m_oColor.m_fB, nullptr) && s.SerializeFloat(&m_oColor.m_fA, nullptr));
}

void oIPictureDurationCineBloc::Ui_SetTimeToStayStill(float a_fSeconds)
{
    // Kept from 0 up to the duration: with a duration of 3, a value of 5 becomes 3. NaN fails the
    // comparison and gives 0. Serialize does not apply this limit, so the opacity formulas handle
    // a still time beyond the duration themselves.
    m_fTimeToStayStill = a_fSeconds > 0.0f ? std::min(a_fSeconds, m_fDuration) : 0.0f;
}

void oIPictureDurationCineBloc::Register()
{
    oICineBloc::Register();
    if (!m_rTexture.IsEmpty())
        m_rTexture.Resolve();
    oCTexture* pTexture = m_rTexture.GetResource();
    // The engine's scenes show no view of their own: the picture goes under
    // the game's UI root.
    oCUIWindow* pParent = m_pCinematic != nullptr ? m_pCinematic->GetUiRootWindow() : nullptr;
    // An existing picture is kept, so a second Register does not add another. Without a texture or
    // a UI root the bloc still runs, but shows nothing.
    if (pTexture == nullptr || pParent == nullptr || m_pPicture != nullptr)
        return;
    m_pPicture = pParent->AddPicture(pTexture);
    m_pPicture->m_oTint = m_oColor;
    m_pPicture->SetVisible(false, false);
    m_pPicture->SetTakesMouse(false);
}

void oIPictureDurationCineBloc::Unregister()
{
    // The picture goes before the texture it was created with is released.
    DestroyPicture();
    m_rTexture.ReleaseResource();
    oICineBloc::Unregister();
}

void oIPictureDurationCineBloc::DestroyPicture()
{
    if (m_pPicture == nullptr)
        return;
    oCUIPicture* pPicture = m_pPicture;
    // Cleared before closing, so a call that comes back here meanwhile finds nothing left to
    // destroy.
    m_pPicture = nullptr;
    pPicture->CloseAndDelete();
}

// Before registration only the reference is stored, and Register resolves it. Afterwards the old
// resource is released before its reference is overwritten, and the picture is updated, created
// or, if the new texture does not resolve, destroyed.
void oIPictureDurationCineBloc::SetTexture(const oCResourceRef& a_rTexture)
{
    if (m_bRegistered)
        m_rTexture.ReleaseResource();
    m_rTexture = a_rTexture;
    if (!m_bRegistered)
        return;
    if (!m_rTexture.IsEmpty())
        m_rTexture.Resolve();
    oCTexture* pTexture = m_rTexture.GetResource();
    if (pTexture == nullptr)
    {
        DestroyPicture();
        return;
    }
    if (m_pPicture != nullptr)
        m_pPicture->SetTexture(pTexture);
    else if (oCUIWindow* pParent = m_pCinematic != nullptr ? m_pCinematic->GetUiRootWindow() : nullptr)
    {
        m_pPicture = pParent->AddPicture(pTexture);
        m_pPicture->m_oTint = m_oColor;
        m_pPicture->SetTakesMouse(false);
    }
    // Covers a picture created just now as well: it appears at once if the bloc is running and
    // stays hidden otherwise.
    if (m_pPicture != nullptr)
        m_pPicture->SetVisible(m_bRunning, false);
    FillWithPicture();
}

void oIPictureDurationCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    if (m_pPicture == nullptr)
        return;
    // The tint is set again to pick up a colour changed since the picture was created. The start
    // opacity replaces the alpha left by an earlier run.
    m_pPicture->m_oTint = m_oColor;
    m_pPicture->SetVisible(true, false);
    FillWithPicture();
    m_pPicture->SetAlpha(GetStartOpacity());
}

void oIPictureDurationCineBloc::Update(const oSCineBlocTime& a_rTime)
{
    ApplyOpacity(a_rTime.m_fLocalTime);
}

void oIPictureDurationCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    if (m_pPicture != nullptr)
        m_pPicture->SetVisible(false, false);
    oICineBloc::Stop(a_rTime);
}

void oIPictureDurationCineBloc::FillWithPicture()
{
    if (m_pPicture != nullptr)
        m_pPicture->FillParent(false);
}

void oIPictureDurationCineBloc::ApplyOpacity(float a_fLocalTime)
{
    if (m_pPicture != nullptr)
        m_pPicture->SetAlpha(Limit01(ComputeOpacity(a_fLocalTime)));
}

// The same limited value ApplyOpacity uses, available without a picture.
float oIPictureDurationCineBloc::GetOpacity(float a_fLocalTime) const
{
    return Limit01(ComputeOpacity(a_fLocalTime));
}

// --- fade in --------------------------------------------------------------------

void oCPictureCineBlocFadeIn::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Picture fade in"));
    a_pClass->SetVersion(1, 0);
}

// Opaque for the still time, then falling to 0 at the end. With a duration of 4 and a still time
// of 1, t = 2.5 gives 0.5. A still time that fills the span keeps the picture opaque and avoids
// dividing by zero.
float oCPictureCineBlocFadeIn::ComputeOpacity(float t) const
{
    const float D = m_fDuration, S = m_fTimeToStayStill;
    if (t < S || S >= D)
        return 1.0f;
    return 1.0f - (t - S) / (D - S);
}

// The curve plots one minus the opacity, so it rises as the picture clears. The other two fades do
// the same.
void oCPictureCineBlocFadeIn::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    a_rvPoints.Add(oCVec2(0.0f, 0.0f));
    a_rvPoints.Add(oCVec2(m_fTimeToStayStill, 0.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 1.0f));
}

// --- fade out -------------------------------------------------------------------

void oCPictureCineBlocFadeOut::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Picture fade out"));
    a_pClass->SetVersion(1, 0);
}

float oCPictureCineBlocFadeOut::ComputeOpacity(float t) const
{
    const float D = m_fDuration, S = m_fTimeToStayStill;
    if (t > D - S || D <= S)
        return 1.0f;
    return t / (D - S);
}

void oCPictureCineBlocFadeOut::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    a_rvPoints.Add(oCVec2(0.0f, 1.0f));
    a_rvPoints.Add(oCVec2(m_fDuration - m_fTimeToStayStill, 0.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 0.0f));
}

// --- fade out in ----------------------------------------------------------------

void oCPictureCineBlocFadeOutIn::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Picture fade out in"));
    a_pClass->SetVersion(1, 0);
}

bool oCPictureCineBlocFadeOutIn::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Both durations follow the base's data without a version test, fade out first.
    return oIPictureDurationCineBloc::Serialize(s) && s.SerializeFloat(&m_fFadeOutDuration, nullptr) &&
           s.SerializeFloat(&m_fFadeInDuration, nullptr);
}

float oCPictureCineBlocFadeOutIn::ComputeOpacity(float t) const
{
    const float D = m_fDuration, O = m_fFadeOutDuration, I = m_fFadeInDuration;
    // The fade out is tested first and wins where the two overlap. A fade of practically no length
    // is skipped, which avoids dividing by zero. With a duration of 5, a fade out of 1 and a fade
    // in of 2, opacity is 0.5 at t = 0.5, 1 from 1 to 3, and 0.5 again at 4.
    if (O > 1e-7f && t < O)
        return t / O;
    if (I > 1e-7f && t > D - I)
        return (D - t) / I;
    return 1.0f;
}

void oCPictureCineBlocFadeOutIn::BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const
{
    a_rvPoints.Add(oCVec2(0.0f, 1.0f));
    a_rvPoints.Add(oCVec2(m_fFadeOutDuration, 0.0f));
    a_rvPoints.Add(oCVec2(m_fDuration - m_fFadeInDuration, 0.0f));
    a_rvPoints.Add(oCVec2(m_fDuration, 1.0f));
}
