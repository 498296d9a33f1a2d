/*
 * Puts the outline of an entity into the scene's line-of-sight tree as edges that block sight. The
 * settings turn a circle, rectangle or list of points into an edge mesh, which the component's
 * shape refers to from spawn on. Activation registers the shape in the tree, and Place then sets
 * its flat transform from the locator. After that the placement is renewed at every step for
 * dynamic occluders, or on the entity's move and turn events for the others.
 */
#include "Engine/Entities/Perception/oCEntityCpntLosOccluder.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Perception/oCLosSceneContext.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLosOccluderSettings, oCEntityCpntLosOccluderSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLosOccluder, oCEntityCpntLosOccluder::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntLosOccluderSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetLineOfSightMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Line of sight Occluder"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntLosOccluderSettings::oCEntityCpntLosOccluderSettings()
{
    m_oLocator.SetOwner(this);
    // Gives default settings a mesh that matches them, even when nothing is ever read into them.
    RebuildEdgeMesh();
}

bool oCEntityCpntLosOccluderSettings::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeBool(&m_bDynamic, nullptr))
        return false;
    std::int32_t iShape = std::int32_t(m_eShape);
    if (!a_rSerializer.SerializeInt32(&iShape, nullptr))
        return false;
    // The shape travels as a plain integer and is checked before it becomes the enum, so
    // RebuildEdgeMesh is not handed a value from the stream that its switch has no case for.
    if (iShape < 0 || iShape > std::int32_t(oELosOccluderShape::FreeShape))
        return false;
    m_eShape = oELosOccluderShape(iShape);
    if (!a_rSerializer.SerializeFloat(&m_fRadius, nullptr) || !a_rSerializer.SerializeUInt32(&m_uSegments, nullptr) ||
        !oSerializeVec2(a_rSerializer, m_v2Size))
        return false;
    if (uVersion >= 3 && !oTSerializeVector(a_rSerializer, m_vv2Points, nullptr))
        return false;
    bool bDone = true;
    // Unlike the points, the locator is present in every version; before 1.2 it has the older type
    // and is converted after a successful read.
    if (uVersion >= 2)
        bDone = a_rSerializer.SerializeObject(&m_oLocator, nullptr);
    else
    {
        oCEntity3dNodeCpntLocatorSettings oOld;
        bDone = a_rSerializer.SerializeObject(&oOld, nullptr);
        if (bDone)
            m_oLocator.CopyFrom(oOld);
    }
    // The mesh is derived and not stored, so reading has to rebuild it. Writing changes none of
    // its sources.
    if (!a_rSerializer.IsWriting())
        RebuildEdgeMesh();
    return bDone;
}

void oCEntityCpntLosOccluderSettings::RebuildEdgeMesh()
{
    m_oEdgeMesh.Clear();
    switch (m_eShape)
    {
    case oELosOccluderShape::Circle:
        // The segment count is limited only here; the member keeps the value that was read.
        m_oEdgeMesh.AddCircle(m_fRadius, 0.0f, 0.0f, std::clamp(m_uSegments, MinSegments, MaxSegments));
        break;
    case oELosOccluderShape::Rectangle:
        m_oEdgeMesh.AddCenteredRectangle(m_v2Size.m_fX, m_v2Size.m_fY);
        break;
    case oELosOccluderShape::FreeShape:
    {
        const std::uint32_t uCount = m_vv2Points.Count();
        // Fewer than two points make no edge, and the mesh stays empty.
        if (uCount < 2)
            break;
        for (std::uint32_t i = 0; i < uCount; ++i)
            m_oEdgeMesh.m_vVertices.Add(m_vv2Points[i]);
        // Two points give one edge, as closing the loop would add the same edge backwards. Four
        // points give 0-1, 1-2, 2-3 and 3-0.
        if (uCount == 2)
            m_oEdgeMesh.m_vEdges.Add(oS2dEdge{0, 1});
        else
            for (std::uint32_t i = 0; i < uCount; ++i)
                m_oEdgeMesh.m_vEdges.Add(oS2dEdge{i, i + 1 == uCount ? 0 : i + 1});
        break;
    }
    }
}

oIMetaClass* oCEntityCpntLosOccluderSettings::GetCpntMetaClass() const
{
    return oCEntityCpntLosOccluder::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntLosOccluderSettings::CreateCpnt() const
{
    return new oCEntityCpntLosOccluder(this);
}

void oCEntityCpntLosOccluderSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    RebuildEdgeMesh();
}

void oCEntityCpntLosOccluderSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    m_oLocator.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntLosOccluder::~oCEntityCpntLosOccluder()
{
    m_oShape.Unregister();
    if (m_bSubscribed && m_pEntity)
    {
        m_pEntity->m_oPositionListeners.Disconnect(this, &oCEntityCpntLosOccluder::OnMoved);
        m_pEntity->m_oOrientationListeners.Disconnect(this, &oCEntityCpntLosOccluder::OnTurned);
    }
}

// Reduces the world matrix to a turn about the vertical axis and a position in x and z; height and
// tilt are dropped because the edges are flat. Forward (0, 0, 1) gives the identity turn, and
// forward (1, 0, 0) gives cosine 0 and sine 1.
void oCEntityCpntLosOccluder::ShapeTransform(const oCMatrix4& a_rm4World, float (&a_rafOut)[6])
{
    const oCVec3 v3Forward = a_rm4World.GetRow(2);
    const oCVec3 v3Position = a_rm4World.GetTranslation();
    float fYaw = 0.0f;
    // With almost no z part the yaw is set to a quarter turn by the sign of x. A forward axis
    // pointing straight up or down also ends here, and takes a fixed angle instead of one made
    // from rounding noise.
    if (std::fabs(v3Forward.m_fZ) < 1e-6f)
        fYaw = v3Forward.m_fX < 0.0f ? -1.5707964f : 1.5707964f;
    else
        fYaw = std::atan2(v3Forward.m_fX, v3Forward.m_fZ);
    const float fCos = std::cos(fYaw), fSin = std::sin(fYaw);
    a_rafOut[0] = fCos;
    a_rafOut[1] = -fSin;
    a_rafOut[2] = fSin;
    a_rafOut[3] = fCos;
    a_rafOut[4] = v3Position.m_fX;
    a_rafOut[5] = v3Position.m_fZ;
}

oCLosSceneContext* oCEntityCpntLosOccluder::FindContext() const
{
    oIGameScene* pScene = m_pEntity && m_pEntity->m_pSceneContext ? m_pEntity->m_pSceneContext->GetScene() : nullptr;
    if (!pScene)
        return nullptr;
    const _oCTKindOfTypeTester<oCLosSceneContext, oIGameSceneContext> oTester;
    return static_cast<oCLosSceneContext*>(pScene->FindContext(oTester));
}

void oCEntityCpntLosOccluder::_OnSpawn(oCEntity& a_rEntity)
{
    oIEntityCpnt::_OnSpawn(a_rEntity);
    // The mesh belongs to the settings and is passed by address, so the settings must outlive the
    // shape's use of it.
    m_oShape.SetMesh(&Settings().GetEdgeMesh());
}

void oCEntityCpntLosOccluder::_OnDespawn()
{
    m_oShape.Unregister();
    oIEntityCpnt::_OnDespawn();
}

void oCEntityCpntLosOccluder::_ResolveLinks()
{
    oIEntityCpnt::_ResolveLinks();
    m_oLocator.Bind(m_pEntity, &Settings().m_oLocator);
}

void oCEntityCpntLosOccluder::_UnresolveLinks()
{
    m_oLocator.Reset();
    oIEntityCpnt::_UnresolveLinks();
}

// Reads the locator afresh each time, and calls Update only after the transform is set. Callers
// make sure that the shape is registered in a tree.
void oCEntityCpntLosOccluder::Place()
{
    oCMatrix4 m4World;
    m_oLocator.ApplyTransform(m4World, true);
    float afTransform[6];
    ShapeTransform(m4World, afTransform);
    m_oShape.SetTransform(afTransform[0], afTransform[1], afTransform[2], afTransform[3], afTransform[4],
                          afTransform[5]);
    m_oShape.Update();
}

void oCEntityCpntLosOccluder::_OnActivate()
{
    if (oCLosSceneContext* pContext = FindContext())
    {
        // Registration comes before placement. Placing at every activation also catches up with
        // moves made while inactive, when neither route below was running.
        m_oShape.Register(&pContext->GetTree());
        Place();
    }
    // Stepping also follows a locator whose position changes without a move or turn event of the
    // entity. The flags keep the chosen route for _OnDeactivate.
    if (Settings().m_bDynamic)
    {
        _RegisterStepUpdate(StepOrder);
        m_bScheduled = true;
    }
    else if (m_pEntity && !m_bSubscribed)
    {
        m_pEntity->m_oPositionListeners.Connect(this, &oCEntityCpntLosOccluder::OnMoved);
        m_pEntity->m_oOrientationListeners.Connect(this, &oCEntityCpntLosOccluder::OnTurned);
        m_bSubscribed = true;
    }
}

void oCEntityCpntLosOccluder::_OnDeactivate()
{
    if (m_bScheduled)
    {
        _UnregisterStepUpdate();
        m_bScheduled = false;
    }
    if (m_bSubscribed && m_pEntity)
    {
        m_pEntity->m_oPositionListeners.Disconnect(this, &oCEntityCpntLosOccluder::OnMoved);
        m_pEntity->m_oOrientationListeners.Disconnect(this, &oCEntityCpntLosOccluder::OnTurned);
    }
    m_bSubscribed = false;
    m_oShape.Unregister();
}

void oCEntityCpntLosOccluder::OnStepUpdate(const oSTime&)
{
    // Without a line-of-sight context the shape was not registered, and the step has nothing to
    // place.
    if (m_oShape.GetTree())
        Place();
}

void oCEntityCpntLosOccluder::OnMoved(void* a_pThis, const oCVec3&)
{
    auto* p = static_cast<oCEntityCpntLosOccluder*>(a_pThis);
    // The position passed in is ignored, since the placement comes from the locator. That is why
    // OnTurned can forward here with an empty vector.
    if (p->m_oShape.GetTree())
        p->Place();
}

void oCEntityCpntLosOccluder::OnTurned(void* a_pThis, const oCQuaternion&)
{
    OnMoved(a_pThis, oCVec3());
}
