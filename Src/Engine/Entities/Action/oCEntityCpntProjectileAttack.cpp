/*
 * Launches projectiles: each activation spawns an entity from a template, turns it to the launch
 * direction and pushes it off with an impulse. The settings load the template path, locator,
 * direction, speed and damage choice, converting older stored forms, and link them when an owner
 * is set. At run time _ResolveLinks binds these to the launcher's entity, GetLaunch works out
 * point and direction, and Fire does the spawning. Fire then hands the new entity's projectile
 * component a damage record and, if the settings ask for it, the launcher as the entity to spare.
 */
#include "Engine/Entities/Action/oCEntityCpntProjectileAttack.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oEMetaItemFlag.h"
#include "Engine/Entities/Action/oCEntityCpntProjectile.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntBasicDamage.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnData.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntProjectileAttackSettings, oCEntityCpntProjectileAttackSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntProjectileAttack, oCEntityCpntProjectileAttack::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntProjectileAttackSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Projectile Attack - Obsolete"));
    a_pClass->SetVersion(1, VersionMinor);
    a_pClass->SetFlag(oEMetaItemFlag::Hidden, true);
}

oCEntityCpntProjectileAttackSettings::oCEntityCpntProjectileAttackSettings()
{
    m_pProjectileTemplate.SetRelayTarget(static_cast<oIGoPtrOwner*>(this));
    m_oDirection.m_oDefaultValue.SetVec3(oCVec3(0.0f, 0.0f, 0.0f));
    // Used when no speed is linked, and replaced by the old stored speed when a file before 1.3 is
    // read.
    m_oSpeed.m_oDefaultValue.SetFloat(10.0f);
    SetPickerOwners();
}

oCEntityCpntProjectileAttackSettings::~oCEntityCpntProjectileAttackSettings() = default;

// Run by the constructor, after reading and in SetOwner, so the locator and pickers point at this
// object before their references are resolved.
void oCEntityCpntProjectileAttackSettings::SetPickerOwners()
{
    m_oLocator.SetOwner(this);
    m_oDamageSettingsCpnt.m_pOwner = this;
    m_oDamageSettingsCpnt.m_pCpntType = oCEntityCpntBasicDamageSettings::GetStaticMetaClass();
    m_oDirection.m_pOwner = this;
    m_oSpeed.m_pOwner = this;
}

bool oCEntityCpntProjectileAttackSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !m_pProjectileTemplate.Serialize(a_rSerializer))
        return false;
    if (uVersion >= 4)
    {
        if (!a_rSerializer.SerializeObject(&m_oLocator, nullptr))
            return false;
    }
    else
    {
        // Older files hold another locator class here. It is read into a temporary, which moves
        // the stream past it, and then converted.
        oCEntity3dNodeCpntLocatorSettings oOld;
        if (!a_rSerializer.SerializeObject(&oOld, nullptr))
            return false;
        m_oLocator.CopyFrom(oOld);
    }
    // This float is part of every version and must be read even when it is not used. A 1.2 file
    // holding 25 ends with a default speed of 25; from 1.3 on, the speed picker read below decides
    // instead.
    float fLegacySpeed = m_oSpeed.m_oDefaultValue.AsFloat();
    if (!a_rSerializer.SerializeFloat(&fLegacySpeed, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oDamageSettingsCpnt, nullptr))
        return false;
    if (uVersion >= 1 && !a_rSerializer.SerializeObject(&m_oDirection, nullptr))
        return false;
    // Files before 1.2 keep the constructor's value, true, so their projectiles may hit the
    // launcher.
    if (uVersion >= 2 && !a_rSerializer.SerializeBool(&m_bCanHitOwner, nullptr))
        return false;
    if (uVersion >= 3)
    {
        if (!a_rSerializer.SerializeObject(&m_oSpeed, nullptr))
            return false;
    }
    else
        m_oSpeed.m_oDefaultValue.SetFloat(fLegacySpeed);
    if (!bWriting)
        SetPickerOwners();
    return true;
}

oIMetaClass* oCEntityCpntProjectileAttackSettings::GetCpntMetaClass() const
{
    return oCEntityCpntProjectileAttack::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntProjectileAttackSettings::CreateCpnt() const { return new oCEntityCpntProjectileAttack(this); }

// The owner is set first, on the base and then on the pickers, and the references are resolved
// after that. A template already linked is not resolved again.
void oCEntityCpntProjectileAttackSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
    m_oLocator.ResolveRefs();
    m_oDirection.ResolveRefs();
    m_oSpeed.ResolveRefs();
    if (m_pProjectileTemplate.IsSet() && !m_pProjectileTemplate.IsLinked())
        m_pProjectileTemplate.Resolve();
}

void oCEntityCpntProjectileAttackSettings::ResolveOwnerLinks(oCEntitySettings*)
{
    // Level paths are left alone here; SetOwner does not make this distinction.
    if (m_pProjectileTemplate.GetPointer().IsLevelPath())
        return;
    // Resolve runs only if the refresh reports nothing, a path is set and no link exists yet, so
    // repeated calls do not link twice.
    if (!m_pProjectileTemplate.Refresh() && m_pProjectileTemplate.IsSet() && !m_pProjectileTemplate.IsLinked())
        m_pProjectileTemplate.Resolve();
}

// Undoes SetOwner in reverse: the links go first, while the owner is still set, and the base comes
// last.
void oCEntityCpntProjectileAttackSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    if (m_pProjectileTemplate.IsLinked())
        m_pProjectileTemplate.Unresolve();
    m_oLocator.ReleaseRefs();
    m_oDirection.ReleaseRefs();
    m_oSpeed.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntProjectileAttack::_ResolveLinks()
{
    const oCEntityCpntProjectileAttackSettings& r = Settings();
    // As in the projectile, the cast relies on the meta class passed to Resolve, and the pointer
    // is borrowed until _UnresolveLinks.
    m_pDamage = static_cast<oCEntityCpntBasicDamage*>(
        r.m_oDamageSettingsCpnt.Resolve(m_pEntity, oCEntityCpntBasicDamage::GetStaticMetaClass()));
    m_oLocator.Bind(m_pEntity, &r.m_oLocator);
    m_oDirection.Bind(m_pEntity, r.m_oDirection);
    m_oSpeed.Bind(m_pEntity, r.m_oSpeed);
}

void oCEntityCpntProjectileAttack::_UnresolveLinks()
{
    m_oDirection.Unbind();
    m_oSpeed.Unbind();
    m_oLocator.Reset();
    m_pDamage = nullptr;
}

oCEntitySettings* oCEntityCpntProjectileAttack::GetProjectileTemplate() const
{
    return Settings().m_pProjectileTemplate.GetSettings();
}

// Shared by Fire and DebugDraw, so the line drawn matches the launch. The direction returned is
// never near zero, but it is not scaled to length 1 either.
void oCEntityCpntProjectileAttack::GetLaunch(oCVec3& a_rv3Position, oCVec3& a_rv3Direction) const
{
    oCMatrix4 m4;
    m_oLocator.ApplyTransform(m4, true);
    a_rv3Position = m4.GetTranslation();
    const oCVec3 v3Axis = m4.GetRow(2);
    // The direction's stored default is not used: without a linked output, the third axis of the
    // located transform is taken.
    a_rv3Direction = m_oDirection.IsBound() && m_oDirection.GetSourceOutput() != nullptr
                         ? m_oDirection.GetValue().AsVec3()
                         : v3Axis;
    // A zero direction has no orientation: the located axis is used, then
    // the forward axis (the speed still scales the direction used).
    if (!(a_rv3Direction.SquaredLength() > 3e-6f))
        a_rv3Direction = v3Axis.SquaredLength() > 3e-6f ? v3Axis : oCVec3(0.0f, 0.0f, 1.0f);
}

void oCEntityCpntProjectileAttack::DebugDraw(oIDebugDrawer& a_rDrawer, bool, bool)
{
    if (!Settings().m_bDebugDraw)
        return;
    oCVec3 v3Position, v3Direction;
    GetLaunch(v3Position, v3Direction);
    a_rDrawer.DrawLine(v3Position, v3Position + v3Direction * GetSpeed(), oCColor(1.0f, 0.0f, 0.0f, 1.0f), 0.3f);
}

oCEntity* oCEntityCpntProjectileAttack::Fire()
{
    oCEntitySettings* pTemplate = GetProjectileTemplate();
    // Without a template, an entity or a scene nothing is spawned, and _OnActivate ignores the
    // null result.
    if (pTemplate == nullptr || m_pEntity == nullptr || m_pEntity->m_pSceneContext == nullptr)
        return nullptr;
    const float fSpeed = GetSpeed();
    oCVec3 v3Position, v3Direction;
    GetLaunch(v3Position, v3Direction);
    oCEntitySpawnData oData;
    oData.m_v3Position = v3Position;
    // GetLaunch rules out a zero length, so this division has a valid divisor. Only the facing is
    // normalized; the impulse below uses the direction as it is.
    oCVec3 v3Facing = v3Direction * (1.0f / v3Direction.Length());
    oData.m_qOrientation.SetFromDirectionAndUp(v3Facing, oCVec3(0.0f, 1.0f, 0.0f));
    oCEntity* pProjectile = m_pEntity->m_pSceneContext->CreateEntity(pTemplate);
    if (pProjectile == nullptr)
        return nullptr;
    // Attaching comes before the impulse because the projectile component listens for impulses
    // only once it is active; an earlier impulse would not reach its velocity.
    m_pEntity->m_pSceneContext->GetDefaultSpawner().AttachSpawned(pProjectile, &oData);
    // The length of the direction counts: (0, 0, 2) at speed 10 gives an impulse of (0, 0, 20).
    pProjectile->ApplyImpulse(v3Direction * fSpeed, v3Position);
    // A template without a projectile component is still spawned and pushed; only the sparing and
    // the damage are left out.
    if (oCEntityCpntProjectile* pCpnt = oCEntityCpntProjectile::FindProjectileCpnt(pProjectile))
    {
        if (!Settings().m_bCanHitOwner)
            pCpnt->SetIgnoredEntity(m_pEntity);
        // The projectile owns this new record and deletes it. It is dealt in addition to the
        // damage of the projectile's own damage component.
        if (m_pDamage != nullptr)
            pCpnt->SetDamage(m_pDamage->CreateDamage());
    }
    return pProjectile;
}
