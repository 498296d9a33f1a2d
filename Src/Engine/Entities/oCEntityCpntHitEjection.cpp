/*
 * Pushes each entity that the chosen spawners create along a located axis and away from its
 * centre. The settings store the locator, the value pickers and the spawner pickers, and make
 * themselves their owner. At run time _ResolveLinks binds these to the entity, _OnActivate
 * connects to the spawners, and a spawn then goes through OnSpawned and Eject to ComputeForce,
 * whose result is applied as an impulse. m_bListening records whether the connections stand, so
 * deactivation, unresolving and destruction can all end in LeaveSpawners without disconnecting
 * twice.
 */
#include "Engine/Entities/oCEntityCpntHitEjection.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntityCpntEntitySpawner.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHitEjectionSettings, oCEntityCpntHitEjectionSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHitEjection, oCEntityCpntHitEjection::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

namespace
{
// Runs again whenever the vector may hold new elements or the settings change hands. With a null
// owner both fields are cleared, so no picker keeps pointing at settings that have let go of it.
void OwnSpawnerPickers(oCTVector<oCEntityCpntPicker>& a_rv, oIEntityCpntSettings* a_pOwner)
{
    for (oCEntityCpntPicker& r : a_rv)
    {
        r.m_pOwner = a_pOwner;
        r.m_pCpntType = a_pOwner != nullptr ? oCEntityCpntEntitySpawnerSettings::GetStaticMetaClass() : nullptr;
    }
}
} // namespace

void oCEntityCpntHitEjectionSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Hit Ejection Computer"));
    // Serialize writes in the layout of this same constant, so a change to the stored form has to
    // raise it and add a matching version test there.
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntHitEjectionSettings::oCEntityCpntHitEjectionSettings()
    : m_oAxialForce(this), m_oRadialForce(this), m_oRadius(this)
{
    m_oLocator.SetOwner(this);
    m_oAxialForce.m_oDefaultValue.SetFloat(100.0f);
    m_oRadialForce.m_oDefaultValue.SetFloat(100.0f);
    m_oRadius.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntHitEjectionSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // A writer uses the newest layout, while a reader follows the minor version found in the
    // stream. The order of the calls below is the stored format and cannot be rearranged.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    if (uVersion == 0)
    {
        // Read into a local just to move the stream on to the locator that is kept.
        oCEntity3dLocatorSettings oDropped;
        if (!a_rSerializer.SerializeObject(&oDropped, nullptr))
            return false;
    }
    if (!a_rSerializer.SerializeObject(&m_oLocator, nullptr) || !a_rSerializer.SerializeObject(&m_oAxialForce, nullptr) ||
        (uVersion >= 1 && !a_rSerializer.SerializeObject(&m_oRadialForce, nullptr)) ||
        !a_rSerializer.SerializeObject(&m_oRadius, nullptr) || !a_rSerializer.SerializeFloat(&m_fForceFactor, nullptr))
        return false;
    // Minor 0 ends here with no spawner list, so m_voEntitySpawners and the radial force keep the
    // values they had before the read.
    if (uVersion == 0)
    {
        float fDropped = 0.0f;
        return a_rSerializer.SerializeFloat(&fDropped, nullptr);
    }
    if (!oTSerializeVector(a_rSerializer, m_voEntitySpawners, nullptr))
        return false;
    // Elements just read need their owner now if the settings are already attached; otherwise
    // SetOwner gives it to them later.
    if (!bWriting)
        OwnSpawnerPickers(m_voEntitySpawners, GetOwner() != nullptr ? this : nullptr);
    return true;
}

oIMetaClass* oCEntityCpntHitEjectionSettings::GetCpntMetaClass() const
{
    return oCEntityCpntHitEjection::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntHitEjectionSettings::CreateCpnt() const { return new oCEntityCpntHitEjection(this); }

void oCEntityCpntHitEjectionSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oLocator.SetOwner(this);
    m_oLocator.ResolveRefs();
    for (oCEntityCpntValuePicker* p : {&m_oAxialForce, &m_oRadialForce, &m_oRadius})
    {
        p->m_pOwner = this;
        p->ResolveRefs();
    }
    OwnSpawnerPickers(m_voEntitySpawners, this);
}

void oCEntityCpntHitEjectionSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // References are released before the base part clears the owner, the reverse of the order in
    // SetOwner.
    m_oLocator.ReleaseRefs();
    for (oCEntityCpntValuePicker* p : {&m_oAxialForce, &m_oRadialForce, &m_oRadius})
        p->ReleaseRefs();
    OwnSpawnerPickers(m_voEntitySpawners, nullptr);
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntHitEjection::~oCEntityCpntHitEjection() { LeaveSpawners(); }

bool oCEntityCpntHitEjection::ComputeForce(const oCVec3& a_v3Position, const oCMatrix4& a_rm4Located, float a_fAxial,
                                           float a_fRadial, float a_fRadius, float a_fFactor, oCVec3& a_rv3Force)
{
    // Written as a negated test so that a NaN radius is refused too. The output force is then left
    // untouched.
    if (!(a_fRadius > 1e-7f))
        return false;
    const oCVec3 v3Centre = a_rm4Located.GetTranslation();
    const oCVec3 v3Axis = a_rm4Located.GetRow(2);
    const oCVec3 v3Offset = a_v3Position - v3Centre;
    float fDistance = 0.0f;
    oCVec3 v3Direction = v3Axis;
    float fAngle = 0.0f;
    // Closer than about 0.0017 to the centre the offset gives no reliable direction. The axis
    // stands in with distance 0, so both pushes act along it at full strength.
    if (v3Offset.SquaredLength() > 3e-6f)
    {
        fDistance = v3Offset.Length();
        v3Direction = v3Offset * (1.0f / fDistance);
        // Rounding can carry the dot product slightly past 1, where acos would return NaN.
        fAngle = std::acos(std::clamp(oCVec3::Dot(v3Axis, v3Direction), -1.0f, 1.0f));
    }
    // sin(angle) times distance is how far the entity lies from the axis line, so this push fades
    // sideways and not along the axis. With radius 2, both forces 100 and factor 1, an entity 1
    // unit to the side gets 50 axial and 50 radial; one 1 unit ahead on the axis gets 100 axial
    // and 50 radial.
    const float fAxial = (1.0f - std::min(1.0f, std::sin(fAngle) * fDistance / a_fRadius)) * a_fAxial * a_fFactor;
    const float fRadial = (1.0f - std::min(1.0f, fDistance / a_fRadius)) * a_fRadial * a_fFactor;
    a_rv3Force = v3Axis * fAxial + v3Direction * fRadial;
    return true;
}

void oCEntityCpntHitEjection::Eject(oCEntity& a_rEntity)
{
    oCMatrix4 m4Located;
    m_oLocator.ApplyTransform(m4Located, true);
    oCVec3 v3Force;
    if (!ComputeForce(a_rEntity.GetPosition(), m4Located, m_oAxialForce.GetFloat(), m_oRadialForce.GetFloat(),
                      m_oRadius.GetFloat(), Settings().m_fForceFactor, v3Force))
        return;
    a_rEntity.ApplyImpulse(v3Force, m4Located.GetTranslation());
}

void oCEntityCpntHitEjection::OnSpawned(void* a_pThis, oCEntity& a_rEntity)
{
    static_cast<oCEntityCpntHitEjection*>(a_pThis)->Eject(a_rEntity);
}

void oCEntityCpntHitEjection::_ResolveLinks()
{
    const oCEntityCpntHitEjectionSettings& r = Settings();
    m_oLocator.Bind(m_pEntity, &r.m_oLocator);
    m_oAxialForce.Bind(m_pEntity, r.m_oAxialForce);
    m_oRadialForce.Bind(m_pEntity, r.m_oRadialForce);
    m_oRadius.Bind(m_pEntity, r.m_oRadius);
    m_vpSpawners.Clear();
    // A picker that finds nothing, or finds a component of another type, still adds a null entry,
    // so the list stays parallel to the pickers and its users have to test for null.
    for (const oCEntityCpntPicker& rPicker : r.m_voEntitySpawners)
        m_vpSpawners.Add(dynamic_cast<oCEntityCpntEntitySpawner*>(rPicker.Resolve(m_pEntity)));
}

void oCEntityCpntHitEjection::_UnresolveLinks()
{
    // Has to come before the list is cleared, because disconnecting walks that list.
    LeaveSpawners();
    m_vpSpawners.Clear();
    m_oLocator.Reset();
    m_oAxialForce.Unbind();
    m_oRadialForce.Unbind();
    m_oRadius.Unbind();
}

void oCEntityCpntHitEjection::_OnActivate()
{
    // A second activation without a deactivation between would otherwise connect the same handler
    // again.
    if (m_bListening)
        return;
    m_bListening = true;
    for (oCEntityCpntEntitySpawner* p : m_vpSpawners)
        if (p != nullptr)
            p->m_oSpawnedRelays.Connect(this, &OnSpawned);
}

void oCEntityCpntHitEjection::_OnDeactivate() { LeaveSpawners(); }

void oCEntityCpntHitEjection::LeaveSpawners()
{
    if (!m_bListening)
        return;
    m_bListening = false;
    // The relays hold a raw pointer to this component, so each connection made in _OnActivate is
    // removed here with the same pair of arguments.
    for (oCEntityCpntEntitySpawner* p : m_vpSpawners)
        if (p != nullptr)
            p->m_oSpawnedRelays.Disconnect(this, &OnSpawned);
}

void oCEntityCpntHitEjection::DebugDraw(oIDebugDrawer& a_rDrawer, bool a_bOptionA, bool a_bOptionB)
{
    if (m_pEntity == nullptr || !(a_bOptionA || a_bOptionB || Settings().m_bDebugDraw))
        return;
    static const oCColor s_cWhite{1.0f, 1.0f, 1.0f, 1.0f};
    oCMatrix4 m4Located;
    m_oLocator.ApplyTransform(m4Located, true);
    const oCVec3 v3Centre = m4Located.GetTranslation();
    for (int iAxis = 0; iAxis < 3; ++iAxis)
    {
        const oCVec3 v3Axis = m4Located.GetRow(iAxis);
        const float fLength = v3Axis.Length();
        if (!(fLength > 1e-6f))
            continue;
        // Dividing by the length draws each axis 0.5 long whatever its scale: an axis of length 2
        // is multiplied by 0.25. Axes of nearly zero length were skipped above to avoid that
        // division.
        a_rDrawer.DrawHeadedArrow(v3Centre, v3Centre + v3Axis * (0.5f / fLength), 0.2f, s_cWhite, 1.0f);
    }
    a_rDrawer.DrawSphere(v3Centre, 0.1f, s_cWhite);
    const float fRadius = m_oRadius.GetFloat();
    if (fRadius > 0.0f)
        a_rDrawer.DrawSphere(v3Centre, fRadius, s_cWhite);
}
