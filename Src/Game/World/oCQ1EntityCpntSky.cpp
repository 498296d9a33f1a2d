/*
 * Scales a camera-following sky by the game's far distance and, in the remaster look, fades potion
 * and twister overlays over it. Activation finds the domes and gives the two overlays a shared
 * alpha parameter; each post-update then feeds the same two blends to the render settings, the
 * alphas and the dome switches. Deactivation takes back what activation gave, which needs the dome
 * pointers to be the ones the parameters were given to. The original look stops after scaling and
 * holds none of these parts.
 */
#include "Game/World/oCQ1EntityCpntSky.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderSettingsGo.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Shaders/oIShaderParam.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntSkySettings, oCQ1EntityCpntSkySettings::ClassId,
                            oCEntityCpntFollowCameraSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCQ1EntityCpntSky, oCQ1EntityCpntSky::ClassId, oCEntityCpntFollowCamera,
                            oEMetaRoute::Virtual)
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCRenderSettingsGo>)

const char* const oCQ1EntityCpntSkySettings::DomeNames[3] = {"Sky", "Sky_Potion", "Sky_Twister"};

namespace
{
// The dome scales: the overlays sit just inside the normal sky.
constexpr float s_afDomeScales[3] = {1.0f, 0.998f, 0.996f};

const oCHashId& SkyAlphaName()
{
    static const oCHashId s_oName("u_RemSkyAlpha");
    return s_oName;
}

// Near 1 the tolerance is about one float step: 1 itself and the next float below it pass, while
// the next one above, about 1.2e-7 away, does not.
bool IsOne(float a_f) { return std::fabs(a_f - 1.0f) <= oCQ1EntityCpntSky::BlendEpsilon; }
bool IsZero(float a_f) { return std::fabs(a_f) <= oCQ1EntityCpntSky::BlendEpsilon; }

void SwitchDome(oCEntityCpnt3dGraphicObject* a_pDome, bool a_bOn)
{
    // Called on every remaster update, so a request is made only while the dome's state differs
    // from the wanted one.
    if (a_pDome == nullptr || a_pDome->IsActive() == a_bOn)
        return;
    if (a_bOn)
        a_pDome->RequestActivate();
    else
        a_pDome->RequestDeactivate();
}

// The dome's overrides and the sky both refer to the new parameter: the sky writes its value
// through the returned pointer and must return it through TakeAlpha. A missing dome gives null,
// which later steps skip. The value starts at 0, as for an absent overlay.
oCFloatShaderParam* GiveAlpha(oCEntityCpnt3dGraphicObject* a_pDome)
{
    if (a_pDome == nullptr)
        return nullptr;
    oCFloatShaderParam* pParam = oNewShaderParam<oCFloatShaderParam>();
    pParam->SetKey(SkyAlphaName());
    pParam->SetValue(0.0f);
    oCEntityCpnt3dGraphicObject::AddSharedParam(a_pDome->GetFirstOverrides(), pParam);
    return pParam;
}

// With a dome the parameter goes back through the dome's overrides; without one it is destroyed
// here. The caller's pointer is nulled through the reference either way, so a second call does
// nothing.
void TakeAlpha(oCEntityCpnt3dGraphicObject* a_pDome, oCFloatShaderParam*& a_rpParam)
{
    if (a_rpParam == nullptr)
        return;
    if (a_pDome != nullptr)
        oCEntityCpnt3dGraphicObject::RemoveSharedParam(a_pDome->GetFirstOverrides(), a_rpParam);
    else
        oDestroyShaderParam(a_rpParam);
    a_rpParam = nullptr;
}

void FadeUser(oCRenderPipelineSettingsUser& a_rUser, oCRenderPipeline* a_pPipeline, float a_fBlend)
{
    // The weight is set even without a pipeline. With one, Attach gets true only for a blend
    // beyond 1e-7 from zero, so 0.3 passes true and 0 passes false.
    a_rUser.SetWeight(a_fBlend);
    if (a_pPipeline != nullptr)
        a_rUser.Attach(*a_pPipeline, std::fabs(a_fBlend) > oCQ1EntityCpntSky::BlendEpsilon);
}

void ClearUser(oCRenderPipelineSettingsUser& a_rUser)
{
    // The user leaves whatever stack it is on: the main view may have
    // changed since it was attached.
    if (oCRenderPipelineSettingsStack* pStack = a_rUser.GetStack())
        pStack->RemoveUser(&a_rUser);
    // Cleared only after the removal, so the user never sits on a stack without its settings.
    a_rUser.m_pOwner = nullptr;
    a_rUser.SetWeight(0.0f);
}
} // namespace

// --- settings ----------------------------------------------------------------

void oCQ1EntityCpntSkySettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Q1 Sky"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCQ1EntityCpntSkySettings::oCQ1EntityCpntSkySettings()
    : m_pPotionRenderSettings(static_cast<oIGoPtrOwner*>(this)),
      m_pTwisterRenderSettings(static_cast<oIGoPtrOwner*>(this))
{
}

bool oCQ1EntityCpntSkySettings::Serialize(oISerializer& a_rSerializer)
{
    // When writing, the current minor is used and both pointers are stored; a file of minor 0 ends
    // after the flag and returns early with the pointers untouched.
    const std::uint32_t uMinor =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCEntityCpntFollowCameraSettings::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeBool(&m_bOriginalLook, nullptr))
        return false;
    if (uMinor < 1)
        return true;
    return m_pPotionRenderSettings.Serialize(a_rSerializer) && m_pTwisterRenderSettings.Serialize(a_rSerializer);
}

oIMetaClass* oCQ1EntityCpntSkySettings::GetCpntMetaClass() const { return oCQ1EntityCpntSky::GetStaticMetaClass(); }

oIEntityCpnt* oCQ1EntityCpntSkySettings::CreateCpnt() const { return new oCQ1EntityCpntSky(this); }

void oCQ1EntityCpntSkySettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oCEntityCpntFollowCameraSettings::SetOwner(a_pOwner);
    // Empty pointers have nothing to link, and the IsLinked test keeps a repeated SetOwner from
    // linking twice.
    for (oIGoPtr* p : {static_cast<oIGoPtr*>(&m_pPotionRenderSettings), static_cast<oIGoPtr*>(&m_pTwisterRenderSettings)})
        if (p->IsSet() && !p->IsLinked())
            p->Link(oEGoPtrLinkReason::Link);
}

void oCQ1EntityCpntSkySettings::ResolveOwnerLinks(oCEntitySettings* a_pOwner)
{
    oCEntityCpntFollowCameraSettings::ResolveOwnerLinks(a_pOwner);
    for (oIGoPtr* p : {static_cast<oIGoPtr*>(&m_pPotionRenderSettings), static_cast<oIGoPtr*>(&m_pTwisterRenderSettings)})
        if (p->IsLinked())
            p->Resolve();
}

void oCQ1EntityCpntSkySettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // Unlinked before the base class clears the owner, the reverse of the order in SetOwner.
    for (oIGoPtr* p : {static_cast<oIGoPtr*>(&m_pPotionRenderSettings), static_cast<oIGoPtr*>(&m_pTwisterRenderSettings)})
        if (p->IsLinked())
            p->Unlink();
    oCEntityCpntFollowCameraSettings::ClearOwner(a_pOwner);
}

void oCQ1EntityCpntSkySettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                                    oCGameObject* a_pObject) const
{
    oCEntityCpntFollowCameraSettings::CollectEditionNotes(a_uMode, a_rReport, a_pObject);
    if (a_uMode != 0 || m_bOriginalLook || GetOwner() == nullptr)
        return;
    oCString sName;
    GetFullName(sName, false);
    for (const char* pDome : DomeNames)
    {
        // Looks for the same name hash that _OnActivate uses, so a note here foretells a null dome
        // pointer there.
        if (GetOwner()->FindCpntSettings(oCHashId(oSStringRef(pDome)).GetHash(),
                                         oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass(), true))
            continue;
        oCString sText;
        oFormat(sText, "{} : no 3d graphic object named \"{}\": the sky goes without it.", sName, pDome);
        a_rReport.AddEntry(UnresolvedNoteSeverity, sText, 0, a_pObject);
    }
}

// --- runtime -----------------------------------------------------------------

oCQ1EntityCpntSky::~oCQ1EntityCpntSky()
{
    // Deactivation gives the parameters back; a sky destroyed while still
    // holding them (its domes already gone) only frees them.
    for (oCFloatShaderParam** pp : {&m_pPotionAlpha, &m_pTwisterAlpha})
        if (*pp != nullptr)
            oDestroyShaderParam(*pp);
}

void oCQ1EntityCpntSky::_OnActivate()
{
    oCEntityCpntFollowCamera::_OnActivate();
    // The original look leaves before anything is acquired, so its domes and alphas stay null.
    if (m_pSettings == nullptr || m_pEntity == nullptr || SkySettings().m_bOriginalLook)
        return;
    const oCQ1EntityCpntSkySettings& rSettings = SkySettings();
    // Parameters of an earlier activation go back to the domes they were given to.
    TakeAlpha(m_apDomes[1], m_pPotionAlpha);
    TakeAlpha(m_apDomes[2], m_pTwisterAlpha);
    // The old dome pointers may be overwritten only now: the two TakeAlpha calls above needed them
    // to reach the right overrides.
    for (std::uint32_t i = 0; i < 3; ++i)
        m_apDomes[i] = m_pEntity->FindCpnt<oCEntityCpnt3dGraphicObject>(
            oCHashId(oSStringRef(oCQ1EntityCpntSkySettings::DomeNames[i])).GetHash());
    m_oPotionUser.m_pOwner = rSettings.m_pPotionRenderSettings.Get();
    m_oTwisterUser.m_pOwner = rSettings.m_pTwisterRenderSettings.Get();
    // Both users start without weight; the first post-update gives them the current blends.
    m_oPotionUser.SetWeight(0.0f);
    m_oTwisterUser.SetWeight(0.0f);
    // Only the two overlays get an alpha. The normal sky is switched on and off but never faded
    // through one.
    m_pPotionAlpha = GiveAlpha(m_apDomes[1]);
    m_pTwisterAlpha = GiveAlpha(m_apDomes[2]);
    // Set once per activation. The changing scale goes to the entity, not to the domes, so the
    // ratios between them are left alone.
    for (std::uint32_t i = 0; i < 3; ++i)
        if (m_apDomes[i] != nullptr)
            m_apDomes[i]->GetNode().SetUniformScale(s_afDomeScales[i]);
}

void oCQ1EntityCpntSky::OnPostUpdate(const oSTime& a_rTime)
{
    oCEntityCpntFollowCamera::OnPostUpdate(a_rTime);
    if (m_pSettings == nullptr || m_pEntity == nullptr)
        return;
    const bool bOriginal = SkySettings().m_bOriginalLook;
    const oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent();
    // The null test comes first because both other branches read pSync. The value is a percentage:
    // 80 becomes a scale of 0.8, and the fallback of 100 becomes 1.
    const float fPercent =
        pSync == nullptr ? 100.0f : bOriginal ? pSync->GetOriginalFarDistance() : pSync->GetRemasterFarDistance();
    const float fScale = 0.01f * fPercent;
    // A failed SetScale ends the update before any member is used again.
    if (!m_pEntity->SetScale(oCVec3(fScale, fScale, fScale)) || bOriginal)
        return;
    const float fPotion = pSync != nullptr ? pSync->GetPotionBlend() : 0.0f;
    const float fTwister = pSync != nullptr ? pSync->GetTwisterBlend() : 0.0f;
    // Fetched on every update because the main pipeline can change or be absent.
    oCRenderPipeline* pPipeline = oGetMainRenderPipeline();
    FadeUser(m_oPotionUser, pPipeline, fPotion);
    FadeUser(m_oTwisterUser, pPipeline, fTwister);
    if (m_pPotionAlpha != nullptr)
        m_pPotionAlpha->SetValue(fPotion);
    if (m_pTwisterAlpha != nullptr)
        m_pTwisterAlpha->SetValue(fTwister);
    // A potion blend of 0.4 with no twister shows the normal and potion domes. At 1 the potion
    // dome stands alone, and a twister blend of 1 turns both others off, whatever the potion blend
    // is.
    SwitchDome(m_apDomes[0], !IsOne(fPotion) && !IsOne(fTwister));
    SwitchDome(m_apDomes[1], !IsZero(fPotion) && !IsOne(fTwister));
    SwitchDome(m_apDomes[2], !IsZero(fTwister));
}

void oCQ1EntityCpntSky::ReleaseRemasterParts()
{
    // The users leave their stacks first, then the alphas go back. Both helpers accept parts
    // already released, so calling this twice does no harm.
    ClearUser(m_oPotionUser);
    ClearUser(m_oTwisterUser);
    TakeAlpha(m_apDomes[1], m_pPotionAlpha);
    TakeAlpha(m_apDomes[2], m_pTwisterAlpha);
}

void oCQ1EntityCpntSky::_OnDeactivate()
{
    // The same look test as in _OnActivate, so only a sky that could have acquired remaster parts
    // releases them, before the base class deactivates.
    if (m_pSettings != nullptr && !SkySettings().m_bOriginalLook)
        ReleaseRemasterParts();
    oCEntityCpntFollowCamera::_OnDeactivate();
}
