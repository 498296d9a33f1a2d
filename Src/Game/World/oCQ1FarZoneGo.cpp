/*
 * Sends the graphic synchronisation a far distance and a weight that depends on where the viewer
 * stands. GameUpdate picks the viewer's position, PullFarPlane turns it into a weight, and
 * GameUnregister withdraws that weight. The synchronisation is looked up on each call, and without
 * a current one nothing is sent.
 */
#include "Game/World/oCQ1FarZoneGo.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Engine/Camera/oCCamera.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1FarZoneGo, oCQ1FarZoneGo::ClassId, oCRenderSettingsZoneGo, oEMetaRoute::Virtual)

void oCQ1FarZoneGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Q1 Far Zone Go"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oCQ1FarZoneGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oCRenderSettingsZoneGo::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // A write uses the current minor, a read the one the data was stored with. Data of minor 0
    // skips the float, so the member keeps its value.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uMinor >= 1 && !a_rSerializer.SerializeFloat(&m_fFarDistance, nullptr))
        return false;
    return true;
}

void oCQ1FarZoneGo::GameUnregister()
{
    oCRenderSettingsZoneGo::GameUnregister();
    // Updates stop here, so the last weight sent would otherwise stay in force.
    if (oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent())
        pSync->SetFarZoneWeight(0.0f);
}

void oCQ1FarZoneGo::GameUpdate(const oSTime& a_rTime)
{
    // Past the zone's own update, which would put settings on the stack.
    oCDynPosRotGo::GameUpdate(a_rTime);
    const oCGameScene* pScene = GetScene();
    if (!pScene)
        return;
    if (auto* pGame = dynamic_cast<oIGame*>(pScene->GetGame()))
        PullFarPlane(pGame->GetViewCamera().m_v3Position);
    else
        PullFarPlane(pScene->GetViewpointPosition());
}

void oCQ1FarZoneGo::PullFarPlane(const oCVec3& a_rv3Viewer) const
{
    if (oCQ1GraphicSynchronisation* pSync = oCQ1GraphicSynchronisation::GetCurrent())
        pSync->SetFarZone(GetWeightAt(a_rv3Viewer), m_fFarDistance);
}
