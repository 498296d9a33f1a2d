/*
 * Deals one kind of damage: it turns the settings into a damage record, sends it in a hit and
 * starts other components according to the feedback. Activation hits the component's own entity,
 * while oCEntityDamageRecord lets an attack use one damage record for several targets. Since hit
 * handlers can destroy the component, life guards are tested after a hit is emitted, and the
 * records are freed through the component while it lives and by plain delete afterwards.
 */
#include "Engine/Entities/oCEntityCpntBasicDamage.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicDamageSettings, oCEntityCpntBasicDamageSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntBasicDamage, oCEntityCpntBasicDamage::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntBasicDamageSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Basic Damage"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntBasicDamageSettings::oCEntityCpntBasicDamageSettings()
    : m_oActivateOnDamageCpnt(this), m_oActivateOnKillCpnt(this)
{
    TakeClassDefaults();
}

bool oCEntityCpntBasicDamageSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer))
        return false;
    // Must follow the base read, because it replaces the flag that read may have set. The version
    // tested is that of the base part, not uVersion.
    if (!bWriting && a_rSerializer.GetClassVersion(oIEntityCpntSettings::ClassId).m_uMinor < 6)
        m_bAutoDeactivate = GetDefaultAutoDeactivate();
    // Returns true without touching the stream when the data is older than the member, which then
    // keeps its value; false means a failed transfer. Writing uses the current version, so it
    // skips nothing.
    auto Float = [&](float& a_rf, std::uint32_t a_uFrom) {
        return uVersion < a_uFrom || a_rSerializer.SerializeFloat(&a_rf, nullptr);
    };
    if (!Float(m_fDamage, 0) || !Float(m_fEjectionForce, 4) || !Float(m_fEjectionFactor, 3) ||
        !Float(m_fEjectionDuration, 3) || !Float(m_fEjectionAxisBlend, 5) || !Float(m_fHitParam2, 8))
        return false;
    // Has to run before m_fHitParam3 is read. Version 8 data with m_fHitParam2 at 7 gives 7 for
    // both; in older data neither is stored, so fresh settings keep 10 for both.
    if (uVersion < 9)
        m_fHitParam3 = m_fHitParam2;
    if (!Float(m_fHitParam3, 9) || !Float(m_fHitParam1, 8))
        return false;
    if (uVersion >= 9 && !oSerializeVec3(a_rSerializer, m_v3OrientationAngles))
        return false;
    if (uVersion < 2)
        return true;
    if (!a_rSerializer.SerializeObject(&m_oActivateOnDamageCpnt, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnKillCpnt, nullptr))
        return false;
    // The extra picker is read into a local only to move the stream past it; a failed read still
    // fails the load.
    if (uVersion == 6)
    {
        oCEntityCpntPicker oDropped(this);
        return a_rSerializer.SerializeObject(&oDropped, nullptr);
    }
    return true;
}

oIMetaClass* oCEntityCpntBasicDamageSettings::GetCpntMetaClass() const
{
    return oCEntityCpntBasicDamage::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntBasicDamageSettings::CreateCpnt() const { return new oCEntityCpntBasicDamage(this); }

// --- runtime -----------------------------------------------------------------

oCBasicDamage* oCEntityCpntBasicDamage::CreateDamage() const
{
    const oCEntityCpntBasicDamageSettings& r = Settings();
    auto* p = new oCBasicDamage();
    p->m_fDamage = r.m_fDamage;
    // The record holds the product: the default factor 0 gives no force, and factor 0.5 with force
    // 100 gives 50.
    p->m_fEjectionForce = r.m_fEjectionFactor * r.m_fEjectionForce;
    p->m_fEjectionDuration = r.m_fEjectionDuration;
    p->m_fEjectionAxisBlend = r.m_fEjectionAxisBlend;
    p->m_fHitParam1 = r.m_fHitParam1;
    p->m_fHitParam2 = r.m_fHitParam2;
    p->m_fHitParam3 = r.m_fHitParam3;
    p->m_qOrientation.SetFromEuler(r.m_v3OrientationAngles);
    return p;
}

oCBasicDamageFeedback* oCEntityCpntBasicDamage::CreateFeedback() const { return new oCBasicDamageFeedback(); }

// Frees what CreateDamage made. Once the component has died its records go to plain delete
// instead, so an override of CreateDamage has to return a record that delete can free.
void oCEntityCpntBasicDamage::DestroyDamage(oCBasicDamage* a_pDamage) const { delete a_pDamage; }

void oCEntityCpntBasicDamage::DestroyFeedback(oCBasicDamageFeedback* a_pFeedback) const { delete a_pFeedback; }

void oCEntityCpntBasicDamage::OnHitFeedback(oCEntity*, const oSEntityHit& a_rHit)
{
    if (a_rHit.m_pFeedback == nullptr)
        return;
    // The damage component started first may destroy this one.
    const oCLifeGuard oAlive(GetLife());
    // The two tests are independent: feedback marked as killed with no damage dealt still starts
    // the kill component.
    if (a_rHit.m_pFeedback->m_fDamageDealt > 0.0f)
        oRequestEntityCpntActivate(m_pOnDamageCpnt);
    if (oAlive.IsAlive() && a_rHit.m_pFeedback->m_bKilled)
        oRequestEntityCpntActivate(m_pOnKillCpnt);
}

void oCEntityCpntBasicDamage::_ResolveLinks()
{
    m_pOnDamageCpnt = Settings().m_oActivateOnDamageCpnt.Resolve(m_pEntity);
    m_pOnKillCpnt = Settings().m_oActivateOnKillCpnt.Resolve(m_pEntity);
}

void oCEntityCpntBasicDamage::_UnresolveLinks() { m_pOnDamageCpnt = m_pOnKillCpnt = nullptr; }

void oCEntityCpntBasicDamage::_OnActivate()
{
    if (m_pEntity == nullptr)
        return;
    oCBasicDamage* pDamage = CreateDamage();
    oCBasicDamageFeedback* pFeedback = CreateFeedback();
    oSEntityHit oHit;
    oHit.m_pDamage = pDamage;
    oHit.m_pFeedback = pFeedback;
    oHit.m_pAttacker = this;
    oHit.m_v3Position = m_pEntity->GetPosition();
    oHit.m_v3Normal = oCVec3(0.0f, 1.0f, 0.0f);
    // The entity's hit handlers may destroy this component (a death that
    // despawns the entity at once): the records are freed as the base class
    // frees them, since the component's own hooks are gone with it.
    const oCLifeGuard oAlive(GetLife());
    m_pEntity->EmitHit(oHit);
    // OnHitFeedback starts other components, which can also destroy this one, hence the second
    // test of the guard below.
    if (oAlive.IsAlive())
        OnHitFeedback(m_pEntity, oHit);
    if (!oAlive.IsAlive())
    {
        delete pFeedback;
        delete pDamage;
        return;
    }
    DestroyFeedback(pFeedback);
    DestroyDamage(pDamage);
}

oCEntityDamageRecord::oCEntityDamageRecord(oCEntityCpntBasicDamage* a_pCpnt) : m_pCpnt(a_pCpnt)
{
    // Without a component the guard stays empty and the damage null, so Cpnt() returns null and
    // the destructor's delete does nothing.
    if (a_pCpnt == nullptr)
        return;
    m_oAlive.emplace(a_pCpnt->GetLife());
    m_pDamage = a_pCpnt->CreateDamage();
}

oCEntityDamageRecord::~oCEntityDamageRecord()
{
    if (oCEntityCpntBasicDamage* pCpnt = Cpnt())
        pCpnt->DestroyDamage(m_pDamage);
    else
        delete m_pDamage;
}

oCBasicDamageFeedback* oCEntityDamageRecord::CreateFeedback() const
{
    oCEntityCpntBasicDamage* pCpnt = Cpnt();
    return pCpnt != nullptr ? pCpnt->CreateFeedback() : nullptr;
}

void oCEntityDamageRecord::DestroyFeedback(oCBasicDamageFeedback* a_pFeedback) const
{
    if (oCEntityCpntBasicDamage* pCpnt = Cpnt())
        pCpnt->DestroyFeedback(a_pFeedback);
    else
        delete a_pFeedback;
}

// The target must not be null and must be alive on entry, since its guard is taken before the hit
// is sent.
void oCEntityDamageRecord::DeliverHit(oCEntity* a_pTarget, oIEntityCpnt* a_pAttacker, const oCVec3& a_v3Position,
                                      const oCVec3& a_v3Normal, const oCMatrix4& a_rm4Attacker) const
{
    oCBasicDamageFeedback* pFeedback = CreateFeedback();
    oSEntityHit oHit;
    oHit.m_pDamage = Get();
    oHit.m_pFeedback = pFeedback;
    oHit.m_pAttacker = a_pAttacker;
    oHit.m_v3Position = a_v3Position;
    oHit.m_v3Normal = a_v3Normal;
    oHit.m_m4AttackerTransform = a_rm4Attacker;
    // The target's hit handlers may destroy it (a death that despawns it at
    // once): the feedback of a target that went is given with no target.
    const oCLifeGuard oTargetAlive(a_pTarget->GetLife());
    a_pTarget->EmitHit(oHit);
    // Cpnt() is asked again after the hit, and once more inside DestroyFeedback, because both the
    // handlers and OnHitFeedback can end the component. If the handlers ended it, the feedback is
    // freed without being passed on.
    if (oCEntityCpntBasicDamage* pCpnt = Cpnt())
        pCpnt->OnHitFeedback(oTargetAlive.IsAlive() ? a_pTarget : nullptr, oHit);
    DestroyFeedback(pFeedback);
}
