/*
 * On activation, the navigation mesh tiles touched by a placed box are queued for rebuilding.
 * Resolving links finds the node and binds the picked transform; the placement is then computed
 * afresh at each call, turned into a world box and handed to the scene's navigation world. Debug
 * drawing goes through the same two computations, so it shows the area an activation at that
 * moment would queue. Settings read from the oldest file form place the box with their own locator
 * instead.
 */
#include "Engine/Entities/oCEntityCpntNavMeshRebuilder.h"

#include "Common/Files/oCDebugDrawFlagsMgr.h"
#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oEntityNavigation.h"
#include "Engine/Navigation/oSDetourAreaMark.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNavMeshRebuilderSettings,
                            oCEntityCpntNavMeshRebuilderSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
    oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntNavMeshRebuilder, oCEntityCpntNavMeshRebuilder::ClassId,
                                oIEntityCpnt, oEMetaRoute::Virtual)

        void oCEntityCpntNavMeshRebuilderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPathFindingMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("NavMesh Rebuilder"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntNavMeshRebuilderSettings::oCEntityCpntNavMeshRebuilderSettings()
{
    m_oLocator.m_oCpnt.m_pOwner = this;
    m_oTransformPicker.SetOwner(this);
    m_oLegacyLocator.SetOwner(this);
}

bool oCEntityCpntNavMeshRebuilderSettings::Serialize(oISerializer& a_rSerializer)
{
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // The layout of a newer minor is unknown here, so the read fails rather than misinterpret what
    // follows the base part.
    if (uVersion > VersionMinor)
        return false;
    // Only a read gets here, as writing uses minor 1.
    if (uVersion == 0)
    {
        if (!s.SerializeObject(&m_oLegacyLocator, nullptr))
            return false;
        m_bLegacyLocatorInUse = true;
        // Set explicitly because the member's default is 0.5: boxes from these files are 2 units a
        // side, not 1.
        m_v3HalfExtents = oCVec3(1.0f, 1.0f, 1.0f);
        return true;
    }
    // Settings that once read a version-0 file would otherwise go on using the old locator after
    // reading a newer one.
    if (!bWriting)
        m_bLegacyLocatorInUse = false;
    // This order is the stored order; the chain stops at the first failure and leaves the later
    // members unread.
    return oSerializeVec3(s, m_v3HalfExtents) && s.SerializeObject(&m_oLocator, nullptr) &&
           s.SerializeObject(&m_oTransformPicker, nullptr);
}

oIMetaClass* oCEntityCpntNavMeshRebuilderSettings::GetCpntMetaClass() const
{
    return oCEntityCpntNavMeshRebuilder::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntNavMeshRebuilderSettings::CreateCpnt() const
{
    return new oCEntityCpntNavMeshRebuilder(this);
}

void oCEntityCpntNavMeshRebuilderSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oTransformPicker.ResolveRefs();
    m_oLegacyLocator.ResolveRefs();
}

void oCEntityCpntNavMeshRebuilderSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The reverse of SetOwner: the references go first, the base's owner last.
    m_oLegacyLocator.ReleaseRefs();
    m_oTransformPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntNavMeshRebuilder::_ResolveLinks()
{
    // The default constructor leaves no settings, and Settings() dereferences the pointer
    // unchecked.
    if (m_pSettings == nullptr)
        return;
    m_oNode = Settings().m_oLocator.Resolve(m_pEntity);
    m_oTransform.Bind(m_pEntity, &Settings().m_oTransformPicker);
}

void oCEntityCpntNavMeshRebuilder::_UnresolveLinks()
{
    m_oTransform.Unbind();
    m_oNode.Clear();
}

oCMatrix4 oCEntityCpntNavMeshRebuilder::ComputeTransform() const
{
    oCMatrix4 m4;
    if (m_pSettings != nullptr && Settings().m_bLegacyLocatorInUse)
    {
        // The locator is bound for this call alone, so this path does not depend on _ResolveLinks
        // having run.
        oCEntity3dLocator oLocator;
        oLocator.Bind(m_pEntity, &Settings().m_oLegacyLocator);
        oLocator.ApplyTransform(m4, true);
        return m4;
    }
    // The node is evaluated at each call and not cached, so the box follows a node that has moved
    // since the links were resolved.
    m_oNode.Evaluate(m4);
    // The picked transform is applied first, then the node's.
    m4.Multiply(m4, m_oTransform.GetMatrix());
    return m4;
}

oCBox3 oCEntityCpntNavMeshRebuilder::ComputeWorldBox() const
{
    const oCVec3 v3Half = m_pSettings != nullptr ? Settings().m_v3HalfExtents : oCVec3();
    // The box is centred on the origin of the transform: half sizes of 0.5 span -0.5 to 0.5 on
    // each axis. Without settings it shrinks to a point.
    return oSDetourAreaMark::GetWorldBox(oCBox3(-v3Half, v3Half), ComputeTransform());
}

void oCEntityCpntNavMeshRebuilder::_OnActivate()
{
    // Reset first, so an activation that finds no navigation context reports 0 and not the count
    // of the one before.
    m_uLastQueued = 0;
    oCDetourSceneContext* pContext = oFindEntityNavigationContext(m_pEntity);
    if (pContext == nullptr)
        return;
    const oCBox3 b3World = ComputeWorldBox();
    m_uLastQueued = pContext->GetWorld().QueueTilesInBox(b3World.m_v3Min, b3World.m_v3Max);
}

void oCEntityCpntNavMeshRebuilder::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    // Any one of four switches is enough to draw: the settings' flag, either option, or the global
    // environment flag.
    const bool bAsked = m_pSettings != nullptr && m_pSettings->m_bDebugDraw;
    if (!bAsked && !a_bOptionA && !a_bOptionB &&
        !oCDebugDrawFlagsMgr::IsFlagEnabled(oCDetourSceneContext::EnvironmentDrawFlagId))
        return;
    const oCMatrix4 m4 = ComputeTransform();
    // Row 3 holds the translation and rows 0 to 2 the axes.
    const oCVec3 v3Origin = m4.GetRow(3);
    // Axes of length 1, the box placed by the transform.
    a_rDrawer.DrawLine(v3Origin, v3Origin + m4.GetRow(0), oCColor(1, 0, 0, 1), 1.0f);
    a_rDrawer.DrawLine(v3Origin, v3Origin + m4.GetRow(1), oCColor(0, 1, 0, 1), 1.0f);
    a_rDrawer.DrawLine(v3Origin, v3Origin + m4.GetRow(2), oCColor(0, 0, 1, 1), 1.0f);
    const oCVec3 v3Half = m_pSettings != nullptr ? Settings().m_v3HalfExtents : oCVec3();
    // This box turns with the transform, while the white one below is the world box that
    // _OnActivate passes on for queuing.
    a_rDrawer.DrawPlacedBox(-v3Half, v3Half, m4, oCColor(1, 0.5f, 0, 0.3f));
    if (a_bOptionA || a_bOptionB)
        a_rDrawer.DrawAlignedBox(ComputeWorldBox(), oCColor(1, 1, 1, 0.3f), 1.0f);
}
