/*
 * Draws a ribbon behind each live particle of a holder. Render matches the particles by id to
 * heads in one trail object and moves, sizes and colours them; OnStep ages the trails through the
 * same object, and OnStepDone keeps it on the holder's node. m_oPoints holds borrowed pointers to
 * the object's heads, so an entry has to go whenever its head is released or the object is cleared
 * or deleted.
 */
#include "Engine/Vfx/Trails/oC3dTrailParticleRenderer.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Render/Resources/Meshes/oCMeshBuffer.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Scene/oI3dGraphNode.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Engine/Vfx/oVfxMeshDebugDraw.h"
#include "Engine/Vfx/Particles/oCPartHolder3dObject.h"
#include "Engine/Vfx/Trails/oCTrailGraphic3dObject.h"
#include "Engine/Vfx/Trails/oTrailForceEffectors.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailParticleRendererSettings, oC3dTrailParticleRendererSettings::ClassId,
                            oI3dParticleRendererSetting, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC3dTrailParticleRenderer, oC3dTrailParticleRenderer::ClassId, oI3dParticleRenderer,
                            oEMetaRoute::Virtual)

void oC3dTrailParticleRendererSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oC3dTrailParticleRendererSettings;
    a_pClass->SetLabel(oSStringRef("Trail Fx"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaProperty<C>(133008056, "Ui_GetMaterial/Ui_SetMaterial", &C::Ui_GetMaterial, &C::Ui_SetMaterial);
    oCreateMetaAttribute<float, C>(133016259, "m_fSegmentLengthMax", oMETA_OFFSETOF(C, m_fSegmentLengthMax));
    oCreateMetaAttribute<oCVec3, C>(0, "m_v3TrailFront", oMETA_OFFSETOF(C, m_v3TrailFront));
    oCreateMetaAttribute<float, C>(133017482, "m_fPersistence", oMETA_OFFSETOF(C, m_fPersistence));
    oCreateMetaAttribute<float, C>(133017483, "m_fSizeFactor", oMETA_OFFSETOF(C, m_fSizeFactor));
}

void oC3dTrailParticleRendererSettings::Ui_SetMaterial(const oCTResourceRef<oCMaterial>& a_rRef)
{
    m_rMaterial = a_rRef;
    if (!m_rMaterial.IsEmpty())
        m_rMaterial.Resolve();
}

bool oC3dTrailParticleRendererSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    if (!oI3dParticleRendererSetting::Serialize(s))
        return false;
    const uint32_t uMinor = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!m_rMaterial.Serialize(s) || !oSerializeFiniteFloat(s, m_fSegmentLengthMax) ||
        !oSerializeFiniteVec3(s, m_v3TrailFront) || !oSerializeFiniteFloat(s, m_fPersistence))
        return false;
    if (uMinor >= 1 && !oSerializeFiniteFloat(s, m_fSizeFactor))
        return false;
    if (!bWriting)
    {
        // The old resource is released even when the reference just read is empty, so that no
        // earlier material stays in use.
        m_rMaterial.ReleaseResource();
        if (!m_rMaterial.IsEmpty())
            m_rMaterial.Resolve();
    }
    return true;
}

oIMetaClass* oC3dTrailParticleRendererSettings::GetRuntimeMetaClass() const
{
    return oC3dTrailParticleRenderer::GetStaticMetaClass();
}

// Copies only the base part. The copy makes its own trail object when first needed; a shared
// pointer would be deleted by both destructors.
oC3dTrailParticleRenderer::oC3dTrailParticleRenderer(const oC3dTrailParticleRenderer& a_rOther)
    : oI3dParticleRenderer(a_rOther)
{
}

oC3dTrailParticleRenderer::~oC3dTrailParticleRenderer()
{
    Empty();
    oDeleteGraphOwned(m_pObject);
}

void oC3dTrailParticleRenderer::OnObjectDeleted(void* a_pRenderer)
{
    // The heads went with the object.
    oC3dTrailParticleRenderer* p = static_cast<oC3dTrailParticleRenderer*>(a_pRenderer);
    p->m_oPoints.Clear();
    p->m_pObject = nullptr;
}

oCTrailGraphic3dObject& oC3dTrailParticleRenderer::GetTrailObject()
{
    // This renderer updates it each step: the trail objects' own step would
    // age the trails a second time.
    return oMakeGraphOwned(m_pObject, this, &OnObjectDeleted,
                           [](oCTrailGraphic3dObject& a_rObject) { a_rObject.SetOwnStep(false); });
}

oCTrailEmitPoint* oC3dTrailParticleRenderer::FindEmitPoint(uint32_t a_uId) const
{
    const oSTrailed* p = m_oPoints.Find(a_uId);
    return p ? p->m_pPoint : nullptr;
}

void oC3dTrailParticleRenderer::Empty()
{
    m_oPoints.Clear();
    if (!m_pObject)
        return;
    m_pObject->ClearAll();
    // The mesh of the freed trails would be drawn again when the object is
    // hung back on a node.
    m_pObject->RebuildMesh();
    if (oI3dGraphNode* pOn = m_pObject->GetNode())
        (void)pOn->DetachObject(m_pObject); // a teardown goes on
}

oCVec3 oC3dTrailParticleRenderer::TurnedFront(const oSParticle& a_rParticle, const oCVec3& a_v3Front)
{
    const auto Unit = [](const oCVec3& v, const oCVec3& a_v3Else) {
        const float fSq = oCVec3::Dot(v, v);
        // An axis too short to normalise is replaced by the default one, which avoids dividing by
        // a length near zero.
        return fSq > oDegenerateSquaredLength ? v / std::sqrt(fSq) : a_v3Else;
    };
    const oCVec3 z = Unit(a_rParticle.m_v3AxisZ, oCVec3(0.0f, 0.0f, 1.0f));
    const oCVec3 y0 = Unit(a_rParticle.m_v3AxisY, oCVec3(0.0f, 1.0f, 0.0f));
    // Axis z is kept and y is rebuilt at right angles to it. The lengths are not restored: axes 30
    // degrees apart give x and y of length 0.5, and parallel axes leave only the z part.
    const oCVec3 x = oCVec3::Cross(y0, z);
    const oCVec3 y = oCVec3::Cross(z, x);
    // With the default axes, a front of (1, 0, 0) and an angle of 90 degrees, c is 0 and s is 1,
    // so the result is (0, 1, 0).
    const float c = std::cos(a_rParticle.m_fAngle), s = std::sin(a_rParticle.m_fAngle);
    // Row vector times the rotation about z (rows (c, s, 0), (-s, c, 0), (0, 0, 1)).
    const float fX = a_v3Front.m_fX * c - a_v3Front.m_fY * s;
    const float fY = a_v3Front.m_fX * s + a_v3Front.m_fY * c;
    return x * fX + y * fY + z * a_v3Front.m_fZ;
}

bool oC3dTrailParticleRenderer::Render(oIDrawPrimitiveHandler&, oCPartHolder3dObject& a_rHolder)
{
    if (!m_pSettings)
        return false;
    const oC3dTrailParticleRendererSettings& r = Setting();
    oCMaterial* pMaterial = r.m_rMaterial.GetResource();
    if (!pMaterial)
        return false;
    oCTrailGraphic3dObject& rObject = GetTrailObject();
    rObject.SetMaterial(pMaterial);
    // A new number for each pass: an entry that does not carry it after the loop belongs to a
    // particle no longer in the tank.
    const uint32_t uRender = ++m_uRender;
    uint32_t uSeen = 0;
    oCParticleTank& rTank = a_rHolder.GetTank();
    for (uint32_t u = 0; u < rTank.GetSlotCount(); ++u)
    {
        const oSParticle& rParticle = rTank.GetParticle(u);
        // The lookup goes by id, not by slot, so a particle keeps its trail if it changes slots.
        oSTrailed* pTrailed = m_oPoints.Find(rParticle.m_uId);
        // A particle of zero width is treated like a dead one: its head is released, and it gets a
        // new one if it grows again.
        if (rParticle.m_fLife > 0.0f && rParticle.m_v2Size.m_fX > 0.0f)
        {
            if (!pTrailed)
            {
                pTrailed = &m_oPoints.Insert(rParticle.m_uId)->m_Value;
                pTrailed->m_pPoint = rObject.AddEmitPoint(r.m_fPersistence, 1.0f);
            }
            // An id met twice counts once, since uSeen is compared with the number of map entries
            // below.
            if (pTrailed->m_uSeen != uRender)
            {
                pTrailed->m_uSeen = uRender;
                ++uSeen;
            }
            oCTrailEmitPoint& rPoint = *pTrailed->m_pPoint;
            rPoint.m_fSegmentLength = r.m_fSegmentLengthMax;
            rPoint.MoveTo(rParticle.m_v3Position);
            // Size 2, size factor 0.5 and a setting of 1.5 give 1.5, the length of the side vector
            // for a front of length 1 and perpendicular axes.
            const float fHalf = rParticle.m_v2Size.m_fX * rParticle.m_v2SizeFactor.m_fX * r.m_fSizeFactor;
            rPoint.SetSide(TurnedFront(rParticle, r.m_v3TrailFront) * fHalf);
            float* pf = rPoint.GetColour();
            pf[0] = rParticle.m_oColor.m_fR;
            pf[1] = rParticle.m_oColor.m_fG;
            pf[2] = rParticle.m_oColor.m_fB;
            pf[3] = rParticle.m_oColor.m_fA;
        }
        else if (pTrailed)
        {
            // The head is released first, because removing the entry drops the pointer to it.
            rObject.ReleaseEmitPoint(pTrailed->m_pPoint);
            m_oPoints.Remove(rParticle.m_uId);
        }
    }
    // Particles removed from the tank since the last visit.
    if (uSeen != m_oPoints.GetCount())
    {
        // The ids are gathered first, since removing entries while walking the map could disturb
        // the walk.
        oCTVector<uint32_t> vGone;
        for (const auto& rEntry : m_oPoints)
            if (rEntry.m_Value.m_uSeen != uRender)
                vGone.Add(rEntry.m_Key);
        for (uint32_t uId : vGone)
        {
            rObject.ReleaseEmitPoint(FindEmitPoint(uId));
            m_oPoints.Remove(uId);
        }
    }
    return true;
}

bool oC3dTrailParticleRenderer::OnStepDone(oCPartHolder3dObject& a_rHolder)
{
    oI3dGraphNode* pNode = a_rHolder.GetNode();
    oCTrailGraphic3dObject& rObject = GetTrailObject();
    // False only when the object already hangs where it should. True also covers a refused detach
    // or attach, and without a holder node the object is just taken off its old one.
    if (pNode == rObject.GetNode())
        return false;
    if (oI3dGraphNode* pOld = rObject.GetNode())
        if (!pOld->DetachObject(&rObject))
            return true;
    if (pNode)
        if (!pNode->AttachObject(&rObject))
            return true;
    return true;
}

void oC3dTrailParticleRenderer::OnStep(oCParticleTank& a_rTank, const oSTime& a_rTime)
{
    // The object's own step is switched off, so this call is what ages the trails. Without live
    // particles everything goes at once, fading trails included, and Empty takes the object off
    // its node until OnStepDone hangs it back.
    if (a_rTank.GetLiveCount() != 0)
        GetTrailObject()._UpdateNodeCallback(a_rTime);
    else
        Empty();
}

void oC3dTrailParticleRenderer::DebugDraw(oIDebugDrawer& a_rDrawer, uint32_t, oI3dGraphNode* a_pNode)
{
    if (!m_pObject)
        return;
    const oCMatrix4 m4 = a_pNode ? a_pNode->GetWorldTransform() : oCMatrix4();
    // The ribbons' triangles, then a marker at every head.
    oDebugDrawMeshBufferTriangles(a_rDrawer, m_pObject->GetMeshBuffer(), &m4);
    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f);
    for (uint32_t u = 0; u < m_pObject->GetEmitPointCount(); ++u)
    {
        const oCVec3 v3At = m4.TransformPoint(m_pObject->GetEmitPoint(u)->GetPosition());
        // Three lines cross at the head, one per axis: at (1, 0, 0) the first runs from x = 0.95
        // to 1.05.
        for (int i = 0; i < 3; ++i)
        {
            oCVec3 v3Half;
            v3Half[i] = 0.05f; // a marker of 0.1
            a_rDrawer.DrawLine(v3At - v3Half, v3At + v3Half, cWhite, 1.0f);
        }
    }
}
