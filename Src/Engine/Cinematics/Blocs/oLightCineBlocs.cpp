/*
 * Changes lights while a cinematic span runs and puts them back when it ends. One bloc walks the
 * scene's objects at its start, records each visible light with a life guard and hides it; its
 * stop empties that record and shows the survivors. The other reaches a single light through a
 * stored path: it is linked at Register, resolved at OnPostGameRegister and unlinked at
 * Unregister. Its start saves the light's flag before changing it, and its stop writes the saved
 * value back.
 */
#include "Engine/Cinematics/Blocs/oLightCineBlocs.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Camera/Objects/oCCameraGameObject.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLightOverrideCineBloc, oCLightOverrideCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCCameraActiveLightCineBloc, oCCameraActiveLightCineBloc::ClassId, oIDurationCineBloc,
                            oEMetaRoute::Virtual)

// --- light override -----------------------------------------------------------

void oCLightOverrideCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Disable all lights"));
    a_pClass->SetVersion(1, 0);
}

// Lights whose guard has expired are left out. The entries own their guards and cannot be copied,
// so each surviving light gets a new one; a copy made during the span shows the same lights at its
// own stop.
oCLightOverrideCineBloc::oCLightOverrideCineBloc(const oCLightOverrideCineBloc& a_rOther) : oIDurationCineBloc(a_rOther)
{
    for (oCBaseLightGo* pLight : a_rOther.GetHiddenLights())
        Hide(pLight);
}

// Only records the light with a guard; its visibility is not touched. The light must be non-null
// and alive, because its life is read here.
void oCLightOverrideCineBloc::Hide(oCBaseLightGo* a_pLight)
{
    oSHidden oEntry;
    oEntry.m_pLight = a_pLight;
    oEntry.m_pAlive = std::make_unique<oCLifeGuard>(a_pLight->GetLife());
    m_vHidden.push_back(std::move(oEntry));
}

std::vector<oCBaseLightGo*> oCLightOverrideCineBloc::GetHiddenLights() const
{
    std::vector<oCBaseLightGo*> vpLights;
    for (const oSHidden& r : m_vHidden)
        if (r.m_pAlive->IsAlive())
            vpLights.push_back(r.m_pLight);
    return vpLights;
}

void oCLightOverrideCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    const oCGameScene* pScene = GetCinematicScene();
    if (pScene == nullptr)
        return;
    // A copy: hiding a light may call out (its controller, the flare), and
    // the walk must not stand on the scene's own array meanwhile. Each light
    // is guarded before any is hidden, so that one destroyed by hiding
    // another is passed over.
    const oCTVector<oCGameObject*> vpObjects = pScene->GetObjects();
    std::vector<oSHidden> vCandidates;
    for (oCGameObject* pObject : vpObjects)
        if (auto* pLight = dynamic_cast<oCBaseLightGo*>(pObject); pLight != nullptr && pLight->IsVisible())
        {
            oSHidden oEntry;
            oEntry.m_pLight = pLight;
            oEntry.m_pAlive = std::make_unique<oCLifeGuard>(pLight->GetLife());
            vCandidates.push_back(std::move(oEntry));
        }
    // The state is asked again for each light, since hiding an earlier one may have changed it. If
    // hiding A destroys B and turns C invisible, only A is recorded, and the stop will not show C.
    for (oSHidden& r : vCandidates)
    {
        if (!r.m_pAlive->IsAlive() || !r.m_pLight->IsVisible())
            continue;
        oCBaseLightGo* pLight = r.m_pLight;
        // Recorded before the call, so that anything SetVisible calls out to already finds the
        // light in the list. The entry's guard is moved away here and must not be used afterwards.
        m_vHidden.push_back(std::move(r));
        pLight->SetVisible(false);
    }
}

void oCLightOverrideCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    // Taken out first: showing a light may call out, and a handler may
    // start this bloc again.
    std::vector<oSHidden> vHidden = std::move(m_vHidden);
    m_vHidden.clear();
    // The guard is asked just before each light is shown, because showing one light may destroy a
    // later one.
    for (oSHidden& r : vHidden)
        if (r.m_pAlive->IsAlive())
            r.m_pLight->SetVisible(true);
    oICineBloc::Stop(a_rTime);
}

// --- camera active light ------------------------------------------------------

void oCCameraActiveLightCineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCCameraActiveLightCineBloc;
    a_pClass->SetLabel(oSStringRef("Force light activation"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<oCTGoPtrImpl<oCBaseLightGo>, C>(0x86D74F2, oSStringRef("m_pLight"),
                                                         oMETA_OFFSETOF(C, m_pLight));
    oCreateMetaAttribute<oCTriBool, C>(0x86D7526, oSStringRef("m_bEnable"), oMETA_OFFSETOF(C, m_bEnable));
}

oCCameraActiveLightCineBloc::oCCameraActiveLightCineBloc() : oIDurationCineBloc(1.0f), m_pLight(this) {}

oCCameraActiveLightCineBloc::oCCameraActiveLightCineBloc(const oCCameraActiveLightCineBloc& a_rOther)
    : oIDurationCineBloc(a_rOther), m_pLight(this), m_bEnable(a_rOther.m_bEnable), m_bSavedOn(a_rOther.m_bSavedOn)
{
    // Only the path is taken over. The pointer keeps this bloc as its owner and is linked when
    // this bloc is registered.
    m_pLight.SetPath(oSStringRef(a_rOther.m_pLight.GetPath()));
}

bool oCCameraActiveLightCineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    if (!oIDurationCineBloc::Serialize(s) || !m_pLight.Serialize(s))
        return false;
    // Read through a local word, so that a bad value never reaches m_bEnable: a stored 3 fails the
    // load and leaves the member as it was.
    std::uint32_t uEnable = static_cast<std::uint32_t>(m_bEnable.m_iValue);
    if (!s.SerializeUInt32(&uEnable, nullptr))
        return false;
    // Only the three states have a meaning.
    if (!s.IsWriting())
    {
        if (uEnable > oCTriBool::Default)
            return false;
        m_bEnable.m_iValue = static_cast<std::int32_t>(uEnable);
    }
    return true;
}

void oCCameraActiveLightCineBloc::Register()
{
    oICineBloc::Register();
    m_pLight.Link(oEGoPtrLinkReason::Link);
}

void oCCameraActiveLightCineBloc::OnPostGameRegister()
{
    m_pLight.Resolve();
}

void oCCameraActiveLightCineBloc::Unregister()
{
    // Undone in the reverse order of Register.
    m_pLight.Unlink();
    oICineBloc::Unregister();
}

void oCCameraActiveLightCineBloc::Start(const oSCineBlocTime& a_rTime)
{
    oICineBloc::Start(a_rTime);
    oCBaseLightGo* pLight = m_pLight.Get();
    if (pLight == nullptr || m_bEnable.m_iValue == oCTriBool::Default)
        return;
    // Must be read before the change. A light that is on, under a bloc set to False, saves true,
    // stays off for the span and is switched on again by Stop.
    m_bSavedOn = pLight->m_bCameraEnabled;
    // SetCameraEnabled leaves a light that ignores cameras alone.
    pLight->SetCameraEnabled(m_bEnable.m_iValue == oCTriBool::True);
}

void oCCameraActiveLightCineBloc::Stop(const oSCineBlocTime& a_rTime)
{
    oCBaseLightGo* pLight = m_pLight.Get();
    if (pLight != nullptr && m_bEnable.m_iValue != oCTriBool::Default)
    {
        // Written before the camera switches its lights; the other way round, the saved flag would
        // overwrite the camera's choice. Without a scene, a camera context or a camera of that
        // type, the saved flag stands.
        pLight->SetCameraEnabled(m_bSavedOn);
        const oCGameScene* pScene = GetCinematicScene();
        const oCCameraSceneContext* pCameras = pScene != nullptr ? oCCameraSceneContext::Find(pScene) : nullptr;
        if (pCameras != nullptr)
            if (auto* pCamera = dynamic_cast<oCCameraGameObject*>(pCameras->GetPreviousCamera()))
                pCamera->SwitchLights();
    }
    oICineBloc::Stop(a_rTime);
}

void oCCameraActiveLightCineBloc::AppendLabel(oCTString<char>& a_rOut) const
{
    a_rOut.Append(m_pLight.GetPath());
}

void oCCameraActiveLightCineBloc::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame)
{
    if (a_uLevel != 0)
        return;
    m_pLight.ReportSceneScope(a_rReport, a_pGame);
    m_pLight.ReportNotFound(a_rReport, oSStringRef("CameraActiveLightCineBloc : Light"), a_pGame);
}
