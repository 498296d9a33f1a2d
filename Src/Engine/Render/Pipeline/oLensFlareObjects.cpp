/*
 * Puts lens flares into levels in two ways. A runtime component follows a pointer to a settings
 * object and lends that object's group to its helper, while a simpler component owns its group and
 * waits for its owner to assign a layer. The placed flare and the light flare embed one each and
 * give its pool a FillSource callback, through which position, direction and intensity are pulled.
 * Groups and layers are borrowed by raw pointer, so teardown detaches the pool before the things
 * it points at go. The light flares share one counted layer, kept in file-level variables.
 */
#include "Engine/Render/Pipeline/oLensFlareObjects.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTMetaMethod.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Module/oIRenderModule.h"
#include "Engine/Render/Pipeline/oCLensRenderLayer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oLightGameObjects.h"
#include "Engine/World/GameObjects/oSCheckReport.h"
#include "Engine/World/GameObjects/oIGameObject.h"

oMETA_CLASS_DEFINE_CONCRETE(oCLensFlareSettingsGo, oCLensFlareSettingsGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptLensFlareRuntime, oCGoCptLensFlareRuntime::ClassId, oCGoComponent,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLensFlareSpawner, oCLensFlareSpawner::ClassId, oCPosRotGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCGoCptLensFlare, oCGoCptLensFlare::ClassId, oCGoComponent, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCLightLensFlareGo, oCLightLensFlareGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

// The pointer meta classes of the two pointer targets here.
template class oCTGoPtrImpl<oCLensFlareSettingsGo>;
template class oCTGoPtr<oCLensFlareSettingsGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCLensFlareSettingsGo>)
template class oCTGoPtrImpl<oCBaseLightGo>;
template class oCTGoPtr<oCBaseLightGo>;
oMETA_GOPTR_DEFINE(oCTGoPtrImpl<oCBaseLightGo>)

namespace oLensFlareObjectsImpl
{
// The process-wide lens layer of the light flares and its holders.
oCLensRenderLayer* s_pLightLayer = nullptr;
oCRenderPipeline* s_pLightLayerPipeline = nullptr;
// Counts the objects whose m_bHoldsLayer is set. The layer is created on the step from 0 to 1 and
// given up on the step from 1 to 0.
std::uint32_t s_uLightLayerCount = 0;

// Compares addresses and never dereferences a_pLayer, so it can be asked about a layer that has
// already been destroyed.
bool PipelineHolds(const oCRenderPipeline& a_rPipeline, const oIRenderLayer* a_pLayer)
{
    for (std::uint32_t i = 0; i < a_rPipeline.GetLayerCount(); ++i)
        if (a_rPipeline.GetLayer(i) == a_pLayer)
            return true;
    return false;
}
} // namespace oLensFlareObjectsImpl

// Turns the local z axis by the quaternion, which must have unit length for the result to have it
// too. The identity (0, 0, 0, 1) gives (0, 0, 1); a quarter turn about y, (0, 0.7071, 0, 0.7071),
// gives about (1, 0, 0).
oCVec3 oLensFlareDirectionOf(const oCQuaternion& a_rqRotation)
{
    const float x = a_rqRotation.m_fX, y = a_rqRotation.m_fY, z = a_rqRotation.m_fZ, w = a_rqRotation.m_fW;
    return oCVec3(2.0f * (x * z + y * w), 2.0f * (y * z - x * w), 1.0f - 2.0f * (x * x + y * y));
}

// --- settings object

void oCLensFlareSettingsGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Lens flare settings"));
}

bool oCLensFlareSettingsGo::Serialize(oISerializer& a_rSerializer)
{
    return oIImmaterialGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oSettingsGroup, nullptr);
}

// --- runtime component

void oCGoCptLensFlareRuntime::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Lens flare runtime"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCGoCptLensFlareRuntime::oCGoCptLensFlareRuntime() : m_pSettings(this) {}

oCGoCptLensFlareRuntime::~oCGoCptLensFlareRuntime()
{
    m_oHelper.Shutdown();
    m_oHelper.SetGroup(nullptr);
    m_pSettings.Clear();
}

bool oCGoCptLensFlareRuntime::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (bWriting)
    {
        // The helper holds the live values; the two members only carry them to and from the
        // stream, so they are refreshed before writing.
        m_bUseQuery = m_oHelper.GetUseQuery();
        m_fQueryRadius = m_oHelper.GetQueryRadius();
    }
    if (!oCGoComponent::Serialize(a_rSerializer) || !m_pSettings.Serialize(a_rSerializer))
        return false;
    if ((bWriting || uMinor >= 1) && !a_rSerializer.SerializeBool(&m_bShown, nullptr))
        return false;
    // Records of minors 2 to 4 have one more boolean between the shown flag and the use-query
    // flag. It must be consumed although its value is thrown away, or the later reads would start
    // too early in the stream.
    if (!bWriting && uMinor >= 2 && uMinor <= 4)
    {
        bool bDropped = false;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
    }
    // A minor 3 record supplies the use-query flag but no radius, so m_fQueryRadius keeps its
    // value; a minor 5 record skips the dropped boolean and supplies both.
    const bool bDone = (!(bWriting || uMinor >= 3) || a_rSerializer.SerializeBool(&m_bUseQuery, nullptr)) &&
                       (!(bWriting || uMinor >= 4) || a_rSerializer.SerializeFloat(&m_fQueryRadius, nullptr));
    if (!bWriting)
    {
        m_oHelper.SetUseQuery(m_bUseQuery);
        m_oHelper.SetQueryRadius(m_fQueryRadius);
    }
    return bDone;
}

void oCGoCptLensFlareRuntime::TakeGroupFromSettings()
{
    oCLensFlareSettingsGo* pSettings = m_pSettings.Get();
    oIRsSettingsGroup* pGroup = pSettings != nullptr ? &pSettings->m_oSettingsGroup : nullptr;
    if (pGroup != m_oHelper.GetGroup())
        m_oHelper.SetGroup(pGroup);
    // Setting the flag to its own value changes nothing in itself but runs the helper's Refresh,
    // which attaches or detaches as the group now requires.
    m_oHelper.SetEnabled(m_oHelper.IsEnabled());
}

void oCGoCptLensFlareRuntime::GameRegister()
{
    oCGoComponent::GameRegister();
    m_oHelper.SetEnabled(m_oHelper.IsEnabled());
    // Linked here so that an object added on its own (registered without a
    // post-registration pass) finds its settings too.
    if (m_pSettings.IsSet())
        m_pSettings.Link(oEGoPtrLinkReason::Link);
}

void oCGoCptLensFlareRuntime::OnPostGameRegister()
{
    oCGoComponent::OnPostGameRegister();
    if (m_pSettings.IsSet())
    {
        // A pointer set after GameRegister has no link yet and gets it here; one linked earlier is
        // resolved again. The group is taken afterwards in both cases, as the settings object may
        // only now be reachable.
        if (!m_pSettings.IsLinked())
            m_pSettings.Link(oEGoPtrLinkReason::Link);
        else
            m_pSettings.Resolve();
    }
    TakeGroupFromSettings();
}

void oCGoCptLensFlareRuntime::GameUnregister()
{
    oCGoComponent::GameUnregister();
    // Shutdown comes before Unlink, so the pool is detached and its runtimes are destroyed while
    // the group they were built from is still linked.
    m_oHelper.Shutdown();
    m_pSettings.Unlink();
    // The group belongs to the settings object, which may go now.
    m_oHelper.SetGroup(nullptr);
}

void oCGoCptLensFlareRuntime::GameStop()
{
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        m_oHelper.GetQuery().DiscardPending(*pModule);
    oCGoComponent::GameStop();
}

void oCGoCptLensFlareRuntime::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGoComponent::CheckData(a_uLevel, a_rReport);
    m_pSettings.ReportSceneScope(a_rReport, GetOwnerObject());
}

void oCGoCptLensFlareRuntime::OnGoPtrLinked(oEGoPtrLinkReason, oIGoPtr* a_pPointer)
{
    if (a_pPointer == &m_pSettings)
        TakeGroupFromSettings();
}

void oCGoCptLensFlareRuntime::OnGoPtrUnlinked(oEGoPtrLinkReason, oIGoPtr* a_pPointer)
{
    if (a_pPointer != &m_pSettings)
        return;
    // The same order as in GameUnregister, for settings that go while this component stays: first
    // the runtimes, then the borrowed group.
    m_oHelper.Shutdown();
    m_oHelper.SetGroup(nullptr);
}

// --- placed flare

void oCLensFlareSpawner::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCLensFlareSpawner;
    a_pClass->SetLabel(oSStringRef("Lens flare"));
    a_pClass->SetVersion(1, 0);
    oCreateMetaMethod<C, void>(207749245, "Sc_Show", &C::Sc_Show);
    oCreateMetaMethod<C, void>(207749246, "Sc_Hide", &C::Sc_Hide);
}

oCLensFlareSpawner::oCLensFlareSpawner()
{
    // The pool keeps a raw pointer to this object. That holds because the pool sits inside the
    // embedded component and is destroyed with it.
    m_oRuntime.GetHelper().GetPool().SetSourceCallback({this, &FillSource});
    AddComponent(&m_oRuntime, oCString());
}

oCLensFlareSpawner::~oCLensFlareSpawner()
{
    // The component is a member, so it is destroyed before the base class destructor runs.
    // Removing it here keeps the base from listing a component that is gone.
    RemoveComponent(&m_oRuntime);
}

void oCLensFlareSpawner::FillSource(void* a_pObject, oSLensFlareSource& a_rSource)
{
    const oCLensFlareSpawner* pSpawner = static_cast<const oCLensFlareSpawner*>(a_pObject);
    a_rSource.m_v3Position = pSpawner->GetWorldPosition();
    a_rSource.m_v3Direction = oLensFlareDirectionOf(pSpawner->GetWorldRotation());
    a_rSource.m_fIntensity = 1.0f;
}

bool oCLensFlareSpawner::Serialize(oISerializer& a_rSerializer)
{
    return oCPosRotGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oRuntime, nullptr);
}

void oCLensFlareSpawner::SetVisible(bool a_bVisible)
{
    oCPosRotGo::SetVisible(a_bVisible);
    m_oRuntime.GetHelper().SetEnabled(a_bVisible);
}

void oCLensFlareSpawner::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    const float fRadius = m_oRuntime.GetHelper().GetQueryRadius();
    const oCVec3 v3Position = GetWorldPosition();
    a_rDrawer.DrawSphere(v3Position, fRadius, a_rOptions.m_cColor);
    a_rDrawer.DrawLine(v3Position, v3Position + oLensFlareDirectionOf(GetWorldRotation()) * fRadius,
                       a_rOptions.m_cColor, 1.0f);
}

// --- flare component

void oCGoCptLensFlare::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Lens flare component"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCGoCptLensFlare::~oCGoCptLensFlare()
{
    Hide();
    m_pLayer = nullptr;
    // Hide returns at once when m_bVisible is already false. As that field is public and may have
    // been cleared directly, the pool can still be attached here and is detached regardless.
    m_oPool.Detach();
    // The runtimes go before the settings they point at.
    (void)m_oPool.DestroyAll(); // a teardown goes on
}

bool oCGoCptLensFlare::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCGoComponent::Serialize(a_rSerializer))
        return false;
    if (bWriting || uMinor >= 1)
    {
        const bool bGroup = a_rSerializer.SerializeObject(&m_oGroup, nullptr);
        // The runtimes follow the group read, whatever it holds now.
        if (!bWriting && !m_oGroup.UpdateRuntimePool(m_oPool))
            return false;
        if (!bGroup)
            return false;
    }
    // The gates continue field by field: a minor 2 record supplies m_bSecond alone, so a new
    // object keeps 0 in m_u8Flag and 0.1 in m_fValue.
    return (!(bWriting || uMinor >= 2) || a_rSerializer.SerializeBool(&m_bSecond, nullptr)) &&
           (!(bWriting || uMinor >= 3) || a_rSerializer.SerializeUInt8(&m_u8Flag, nullptr)) &&
           (!(bWriting || uMinor >= 4) || a_rSerializer.SerializeFloat(&m_fValue, nullptr));
}

// Compares the wanted state with the pool's actual one and does nothing when they agree, so Hide
// and the game hooks can call it repeatedly without adding quads twice.
void oCGoCptLensFlare::Refresh()
{
    if (m_pLayer == nullptr)
        return;
    if (m_bVisible && !m_oPool.IsAttached())
    {
        // The group is applied before the layer is set, because SetLayer adds the runtimes the
        // pool holds at that moment and gives them m_u8Flag. If the update fails the pool stays
        // detached, and a later Refresh tries again.
        if (!m_oGroup.UpdateRuntimePool(m_oPool))
            return;
        m_oPool.SetLayer(m_pLayer, m_u8Flag);
    }
    else if (!m_bVisible && m_oPool.IsAttached())
        m_oPool.Detach();
}

void oCGoCptLensFlare::SetLayer(oCLensRenderLayer* a_pLayer)
{
    if (a_pLayer == m_pLayer)
        return;
    // A hidden component only records the layer; it joins on a Refresh made once m_bVisible is
    // set.
    if (m_bVisible)
    {
        if (m_pLayer != nullptr)
            m_oPool.Detach();
        if (a_pLayer != nullptr)
        {
            if (!m_oGroup.UpdateRuntimePool(m_oPool))
                return;
            m_oPool.SetLayer(a_pLayer, m_u8Flag);
        }
    }
    m_pLayer = a_pLayer;
}

void oCGoCptLensFlare::Hide()
{
    if (!m_bVisible)
        return;
    m_bVisible = false;
    Refresh();
}

void oCGoCptLensFlare::GameRegister()
{
    oCGoComponent::GameRegister();
    Refresh();
}

void oCGoCptLensFlare::GameStart()
{
    oCGoComponent::GameStart();
    Refresh();
}

void oCGoCptLensFlare::GameStop()
{
    oCGoComponent::GameStop();
    Refresh();
}

void oCGoCptLensFlare::CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport)
{
    oCGoComponent::CheckData(a_uLevel, a_rReport);
    if (m_pLayer == nullptr)
        a_rReport.AddEntry(1, oCString("No lens flare layer assigned"), 0, GetOwnerObject());
}

// --- light flare

void oCLightLensFlareGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Light lens flare"));
    a_pClass->SetVersion(1, 0);
}

oCLightLensFlareGo::oCLightLensFlareGo() : m_pLight(this)
{
    m_oFlare.GetPool().SetSourceCallback({this, &FillSource});
    AddComponent(&m_oFlare, oCString("Lens flare"));
}

oCLightLensFlareGo::~oCLightLensFlareGo()
{
    // An object destroyed while still registered gives its share back here. After GameUnregister
    // m_bHoldsLayer is false and this is skipped.
    if (m_bHoldsLayer)
        ReleaseSharedLayer();
    RemoveComponent(&m_oFlare);
    m_pLight.Clear();
}

oCLensRenderLayer* oCLightLensFlareGo::GetSharedLayer()
{
    return oLensFlareObjectsImpl::s_pLightLayer;
}

std::uint32_t oCLightLensFlareGo::GetSharedLayerCount()
{
    return oLensFlareObjectsImpl::s_uLightLayerCount;
}

void oCLightLensFlareGo::FillSource(void* a_pObject, oSLensFlareSource& a_rSource)
{
    const oCBaseLightGo* pLight = static_cast<const oCLightLensFlareGo*>(a_pObject)->m_pLight.Get();
    // Without a resolved light the source keeps the values the caller put in it.
    if (pLight == nullptr)
        return;
    a_rSource.m_v3Position = pLight->GetWorldPosition();
    a_rSource.m_v3Direction = oLensFlareDirectionOf(pLight->GetWorldRotation());
    a_rSource.m_fIntensity = pLight->GetLightComponent().m_fDiffuseIntensity;
}

bool oCLightLensFlareGo::Serialize(oISerializer& a_rSerializer)
{
    return oIImmaterialGo::Serialize(a_rSerializer) && m_pLight.Serialize(a_rSerializer) &&
           a_rSerializer.SerializeObject(&m_oFlare, nullptr);
}

oCLensRenderLayer* oCLightLensFlareGo::AcquireSharedLayer()
{
    using namespace oLensFlareObjectsImpl;
    // Only the first holder builds the layer; the others share it and raise the count. When there
    // is no pipeline, null is returned before the count changes, so this object has nothing to
    // release later.
    if (s_uLightLayerCount == 0)
    {
        oCRenderPipeline* pPipeline = oGetLensFlarePipeline();
        if (pPipeline == nullptr)
            return nullptr;
        oCLensRenderLayer* pLayer = new oCLensRenderLayer();
        // Drawn over what the pipeline's roots made: it reads them all, and
        // is the new root of the render order.
        for (std::uint32_t i = 0; i < pPipeline->GetLayerCount(); ++i)
            if (pPipeline->GetLayer(i)->m_bInUse)
                pLayer->AddDependency(pPipeline->GetLayer(i));
        pLayer->m_bInUse = true;
        // Added only after the loop above, which would otherwise make the layer one of its own
        // dependencies.
        pPipeline->AddLayer(pLayer);
        pPipeline->BuildRenderOrder();
        s_pLightLayer = pLayer;
        s_pLightLayerPipeline = pPipeline;
    }
    ++s_uLightLayerCount;
    m_bHoldsLayer = true;
    return s_pLightLayer;
}

void oCLightLensFlareGo::ReleaseSharedLayer()
{
    using namespace oLensFlareObjectsImpl;
    // The flare leaves before the count can reach 0, so neither its quads nor its layer pointer
    // refer to a layer that is deleted below.
    if (m_oFlare.GetLayer() != nullptr)
    {
        if (m_oFlare.m_bVisible)
            m_oFlare.GetPool().Detach();
        m_oFlare.SetLayer(nullptr);
    }
    if (!m_bHoldsLayer)
        return;
    m_bHoldsLayer = false;
    // The test for 0 comes first because the unsigned count would wrap. With two holders, the
    // first release leaves 1 and returns; the second reaches 0 and goes on to take the layer out.
    if (s_uLightLayerCount == 0 || --s_uLightLayerCount > 0)
        return;
    // The layer leaves the render order before it goes; a pipeline that
    // destroyed its layers meanwhile took it with them.
    oCRenderPipeline* pPipeline = s_pLightLayerPipeline;
    // The saved pipeline pointer is only compared until it matches the pipeline in use now, so one
    // that was replaced meanwhile is not dereferenced.
    if (pPipeline != nullptr && pPipeline == oGetLensFlarePipeline() && PipelineHolds(*pPipeline, s_pLightLayer))
    {
        pPipeline->RemoveLayer(s_pLightLayer);
        delete s_pLightLayer;
    }
    s_pLightLayer = nullptr;
    s_pLightLayerPipeline = nullptr;
}

void oCLightLensFlareGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    m_pLight.Link(oEGoPtrLinkReason::Link);
    // An object that already holds a share does not take a second one. When no layer can be had,
    // m_bHoldsLayer stays false and a later registration tries again.
    if (!m_bHoldsLayer)
        m_oFlare.SetLayer(AcquireSharedLayer());
}

void oCLightLensFlareGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    m_pLight.Resolve();
}

void oCLightLensFlareGo::GameUnregister()
{
    ReleaseSharedLayer();
    m_pLight.Unlink();
    oIImmaterialGo::GameUnregister();
}
