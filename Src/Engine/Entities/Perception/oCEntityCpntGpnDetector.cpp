/*
 * Turns the nodes a traverser component finds into outputs, and switches two linked components as
 * nodes appear and vanish. The settings object holds the pickers and creates the runtime
 * component, which turns them into pointers while its links are resolved. Activation publishes an
 * empty state and then registers the step; each step queries the traverser, compares the new count
 * with the stored one and publishes the result. Publishing runs receivers that may destroy the
 * component, so a false result ends the method before a member is touched again.
 */
#include "Engine/Entities/Perception/oCEntityCpntGpnDetector.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCEntityCpntGpnTraverser.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnDetectorSettings, oCEntityCpntGpnDetectorSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntGpnDetector, oCEntityCpntGpnDetector::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntGpnDetectorSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGpnMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Gpn Detector"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntGpnDetectorSettings::oCEntityCpntGpnDetectorSettings()
    : m_oActivateOnDetectionCpnt(this), m_oActiveWhileDetectedCpnt(this),
      m_oGpnTraverserCpnt(this, oCEntityCpntGpnTraverserSettings::GetStaticMetaClass())
{
}

bool oCEntityCpntGpnDetectorSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version; reading must follow the one the data was stored
    // with.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnDetectionCpnt, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oActiveWhileDetectedCpnt, nullptr))
        return false;
    // Data of minor 0 ends after the two pickers above. Reading a third would consume bytes that
    // belong to whatever follows, so the traverser picker keeps its present value.
    if (!bWriting && uMinor == 0)
        return true;
    return a_rSerializer.SerializeObject(&m_oGpnTraverserCpnt, nullptr);
}

bool oCEntityCpntGpnDetectorSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oSClassAlias{"oCEntityCpntGpnAutoDetectSettings", "oCEntityCpntGpnDetectorSettings"}.Match(a_rContext) ||
           oIEntityCpntSettings::FixupClassName(a_rContext);
}

oIMetaClass* oCEntityCpntGpnDetectorSettings::GetCpntMetaClass() const
{
    return oCEntityCpntGpnDetector::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntGpnDetectorSettings::CreateCpnt() const { return new oCEntityCpntGpnDetector(this); }

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntGpnDetector::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case DetectedOutputId:
        return &m_oDetectedOutput;
    case DetectedCountOutputId:
        return &m_oDetectedCountOutput;
    case DetectedPositionOutputId:
        return &m_oDetectedPositionOutput;
    case DetectedDirectionOutputId:
        return &m_oDetectedDirectionOutput;
    case DetectedRadiusOutputId:
        return &m_oDetectedRadiusOutput;
    case DetectedDistanceOutputId:
        return &m_oDetectedDistanceOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntGpnDetector::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    const oCEntityCpntGpnDetectorSettings& rSettings = Settings();
    m_pTraverser = oResolveEntityCpntPicker<oCEntityCpntGpnTraverser>(rSettings.m_oGpnTraverserCpnt, m_pEntity);
    m_pActiveWhileDetected = rSettings.m_oActiveWhileDetectedCpnt.Resolve(m_pEntity);
    m_pActivateOnDetection = rSettings.m_oActivateOnDetectionCpnt.Resolve(m_pEntity);
}

void oCEntityCpntGpnDetector::_UnresolveLinks()
{
    // Cleared before the base unresolves, the reverse of _ResolveLinks. A null m_pTraverser also
    // makes OnStepUpdate and DebugDraw return at once.
    m_pTraverser = nullptr;
    m_pActiveWhileDetected = nullptr;
    m_pActivateOnDetection = nullptr;
    oIEntityCpnt::_UnresolveLinks();
}

oCVec3 oCEntityCpntGpnDetector::ForwardAxis() const
{
    return m_pEntity != nullptr ? oEntityForwardAxis(m_pEntity->GetOrientation()) : oCVec3(0.0f, 0.0f, 1.0f);
}

void oCEntityCpntGpnDetector::_OnActivate()
{
    // Starting from 0 makes the first step that finds a node count as a new detection, even if
    // nodes were present when the component was last active.
    m_uDetectedCount = 0;
    if (!m_oDetectedCountOutput.PublishInt(0) || !m_oDetectedOutput.PublishBool(false) ||
        !m_oDetectedPositionOutput.PublishVec3(m_pEntity != nullptr ? m_pEntity->GetPosition() : oCVec3()) ||
        !m_oDetectedDirectionOutput.PublishVec3(ForwardAxis()) || !m_oDetectedRadiusOutput.PublishFloat(0.0f))
        return;
    // Registered last, so a component destroyed by one of the receivers above is not registered
    // for steps.
    _RegisterStepUpdate(StepPriority);
}

void oCEntityCpntGpnDetector::_OnDeactivate()
{
    _UnregisterStepUpdate();
    // Asked whatever the count was, so this component does not outlast the detector. The one
    // behind m_pActivateOnDetection is left as it is.
    oRequestEntityCpntDeactivate(m_pActiveWhileDetected);
    m_uDetectedCount = 0;
    // A count receiver may destroy the component.
    if (m_oDetectedCountOutput.PublishInt(0))
        (void)m_oDetectedOutput.PublishBool(false); // nothing follows
}

void oCEntityCpntGpnDetector::OnStepUpdate(const oSTime& a_rTime)
{
    if (m_pTraverser == nullptr || m_pEntity == nullptr)
        return;
    const oCVec3 v3Entity = m_pEntity->GetPosition();
    oCGpnNodeArray vpNodes;
    m_pTraverser->Traverse(vpNodes, this);
    const std::uint32_t uCount = vpNodes.Count();
    const std::uint32_t uPrevious = m_uDetectedCount;
    // Stored before any listener runs, so GetDetectedCount gives the new count inside callbacks;
    // uPrevious keeps the old one for the comparisons below.
    m_uDetectedCount = uCount;

    // These defaults are what an empty result publishes: the entity's own position, its forward
    // axis, radius 0 and so distance 0.
    oCVec3 v3Position = v3Entity;
    oCVec3 v3Direction = ForwardAxis();
    float fRadius = 0.0f;
    // The nodes are read before the listeners hear them: a listener may
    // destroy detected nodes (their entities despawned) or this component.
    if (uCount > 0)
    {
        // For an entity at the origin, nodes at (2,0,0) and (4,0,6) give the mean (3,0,3), a
        // direction of about (0.71,0,0.71) and a distance of about 4.24.
        oCVec3 v3Sum;
        for (const oSGpnNode* p : vpNodes)
            v3Sum += p->m_v3Position;
        v3Position = v3Sum / float(uCount);
        const oCVec3 v3Offset = v3Position - v3Entity;
        const float fSquared = v3Offset.SquaredLength();
        // Nodes on opposite sides can average to the entity's position; dividing by that length
        // would fail, so the forward axis stays.
        if (fSquared > oDegenerateSquaredLength)
            v3Direction = v3Offset / std::sqrt(fSquared);
        if (uCount == 1)
            fRadius = vpNodes[0]->m_fRadius;
        if (!m_oDetectedNodesListeners.Emit(vpNodes, a_rTime.m_fDelta))
            return;
    }
    // Receivers may despawn the entity: each publication is checked.
    const float fDx = v3Position.m_fX - v3Entity.m_fX;
    // Y is left out: a node straight above gives distance 0 although the direction points up.
    const float fDz = v3Position.m_fZ - v3Entity.m_fZ;
    if (!m_oDetectedPositionOutput.PublishVec3(v3Position) || !m_oDetectedDirectionOutput.PublishVec3(v3Direction) ||
        !m_oDetectedRadiusOutput.PublishFloat(fRadius) ||
        !m_oDetectedDistanceOutput.PublishFloat(std::sqrt(fDx * fDx + fDz * fDz)))
        return;
    if (uCount != uPrevious && !m_oDetectedCountOutput.PublishInt(std::int32_t(uCount)))
        return;
    const bool bDetected = uCount != 0;
    // Going from 2 nodes to 3 sends the count but stops here; going from 0 to 2, or from 2 to 0,
    // carries on as a switch.
    if (bDetected == (uPrevious != 0))
        return;
    if (!m_oDetectionListeners.Emit(bDetected) || !m_oDetectedOutput.PublishBool(bDetected))
        return;
    // The activation request reports nothing back, so the guard tells whether this component
    // survived it before m_pActiveWhileDetected is read.
    const oCLifeGuard oAlive(GetLife());
    if (bDetected)
        oRequestEntityCpntActivate(m_pActivateOnDetection);
    if (!oAlive.IsAlive())
        return;
    if (bDetected)
        oRequestEntityCpntActivate(m_pActiveWhileDetected);
    else
        oRequestEntityCpntDeactivate(m_pActiveWhileDetected);
}

void oCEntityCpntGpnDetector::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if (m_pTraverser == nullptr)
        return;
    const bool bOwn = (m_pSettings != nullptr && m_pSettings->m_bDebugDraw) || a_bOptionA || a_bOptionB;
    // The detector's own flag or an option draws even while it is inactive; the traverser's flag
    // draws only while the detector is active.
    if (bOwn || (m_pTraverser->IsDebugDrawOn() && IsActive()))
        m_pTraverser->DrawTraversers(a_rDrawer, oCColor(0.0f, 0.0f, 1.0f, 1.0f));
}
