/*
 * Moves an entity out of what its collision volume overlaps. After an update, OnPostUpdate has
 * Extract try the volume's physics object at successive offsets; at each one the contacts are
 * gathered again, ComputePush merges them into one push, and ContactWeight decides which of them
 * count. Only the final sum moves the entity. The settings supply the iteration count, the share
 * of each push applied and whether height is ignored.
 */
#include "Engine/Entities/Action/oCEntityCpntCollisionVolumeExtraction.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/World/Scene/oIGameSceneContext.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolumeExtractionSettings,
                            oCEntityCpntCollisionVolumeExtractionSettings::ClassId, oIEntityCpntSettings,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntCollisionVolumeExtraction, oCEntityCpntCollisionVolumeExtraction::ClassId,
                            oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntCollisionVolumeExtractionSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetPhysicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Collision Volume Extraction"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntCollisionVolumeExtractionSettings::oCEntityCpntCollisionVolumeExtractionSettings()
{
    TakeClassDefaults();
    SetPickerOwners();
}

void oCEntityCpntCollisionVolumeExtractionSettings::SetPickerOwners()
{
    m_oVolumePicker.m_pOwner = this;
    m_oVolumePicker.m_pCpntType = oCEntityCpntCollisionVolumeSettings::GetStaticMetaClass();
    m_oVolumePicker.m_bMandatory = true;
}

bool oCEntityCpntCollisionVolumeExtractionSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&m_oVolumePicker, nullptr) ||
        !a_rSerializer.SerializeInt32(&m_iIterationCount, nullptr) ||
        !a_rSerializer.SerializeFloat(&m_fCorrectionRatio, nullptr))
        return false;
    // Files before version 5 lack this flag, so the member keeps the value it had before the read.
    if (uVersion >= 5 && !a_rSerializer.SerializeBool(&m_bHorizontalOnly, nullptr))
        return false;
    if (!bWriting)
    {
        // Values found only in older files must still be consumed, in this order, to keep the
        // stream aligned. Version 3 has a float and two bools here, version 4 a float and one
        // bool, version 0 nothing.
        float fDropped = 0.0f;
        bool bDropped = false;
        if (uVersion >= 1 && uVersion <= 5 && !a_rSerializer.SerializeFloat(&fDropped, nullptr))
            return false;
        if (uVersion >= 2 && uVersion <= 5 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
        if (uVersion == 3 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
        // Each iteration gathers the contacts again: a stored count must not
        // stall the frame.
        m_iIterationCount = std::clamp(m_iIterationCount, std::int32_t(0), MaxIterations);
    }
    return true;
}

bool oCEntityCpntCollisionVolumeExtractionSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oIEntityCpntSettings::FixupClassName(a_rContext) ||
           oSClassAlias{"oCEntityCpntCollisionExtractionSettings",
                        "oCEntityCpntCollisionVolumeExtractionSettings"}.Match(a_rContext);
}

oIMetaClass* oCEntityCpntCollisionVolumeExtractionSettings::GetCpntMetaClass() const
{
    return oCEntityCpntCollisionVolumeExtraction::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntCollisionVolumeExtractionSettings::CreateCpnt() const
{
    return new oCEntityCpntCollisionVolumeExtraction(this);
}

void oCEntityCpntCollisionVolumeExtractionSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    SetPickerOwners();
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntCollisionVolumeExtraction::_ResolveLinks()
{
    m_pVolume = static_cast<oCEntityCpntCollisionVolume*>(
        Settings().m_oVolumePicker.Resolve(m_pEntity, oCEntityCpntCollisionVolume::GetStaticMetaClass()));
}

void oCEntityCpntCollisionVolumeExtraction::_UnresolveLinks() { m_pVolume = nullptr; }

void oCEntityCpntCollisionVolumeExtraction::_OnActivate() { _RegisterPostUpdate(PostUpdateOrder); }

void oCEntityCpntCollisionVolumeExtraction::_OnDeactivate() { _UnregisterPostUpdate(); }

// Returns 1 when the contact may push this volume, 0 when it is ignored. A volume without priority
// ignores one that has it; between two with priority the lower number gives way, and equal numbers
// push both. With 5 here and 3 there the result is 0, while the same test made from the other side
// gives 1.
float oCEntityCpntCollisionVolumeExtraction::ContactWeight(const oSCollisionVolumeContact& a_rContact) const
{
    if (a_rContact.m_pOtherUserObject == nullptr || a_rContact.m_pOtherUserType == nullptr ||
        !oIsKindOfMetaClass(a_rContact.m_pOtherUserType, oCEntityCpntCollisionVolume::GetStaticMetaClass()))
        return 1.0f;
    const auto* pOther = static_cast<const oCEntityCpntCollisionVolume*>(a_rContact.m_pOtherUserObject);
    if (pOther->GetEntity() == m_pEntity)
        return 0.0f;
    const bool bMine = m_pVolume->UsesPushPriority();
    const bool bTheirs = pOther->UsesPushPriority();
    if ((!bMine && bTheirs) || (bMine && bTheirs && pOther->GetPushPriority() < m_pVolume->GetPushPriority()))
        return 0.0f;
    return 1.0f;
}

// Takes contacts deepest first and adds only what the push so far has not resolved. Normals point
// towards the other object, so an overlap gives a negative product and a push backwards. With
// normal (1,0,0) and penetrations of -0.2 and -0.1 along x, the first pushes by -0.2; the second
// then measures +0.1 and adds nothing.
oCVec3 oCEntityCpntCollisionVolumeExtraction::ComputePush(std::uint16_t a_u16Mask) const
{
    oCTVector<const oSCollisionVolumeContact*> vpContacts;
    m_pVolume->GetContacts(&a_u16Mask, 1, vpContacts);
    oCVec3 v3Push(0.0f, 0.0f, 0.0f);
    while (!vpContacts.IsEmpty())
    {
        std::uint32_t uBest = 0;
        // Starting below zero lets a contact of weight 0 be picked too; it adds nothing but is
        // still removed, and one removal per pass ends the loop.
        float fBest = -1.0f;
        for (std::uint32_t i = 0; i < vpContacts.Count(); ++i)
        {
            const float f = ContactWeight(*vpContacts[i]) * vpContacts[i]->m_v3Penetration.SquaredLength();
            if (f > fBest)
            {
                fBest = f;
                uBest = i;
            }
        }
        const oSCollisionVolumeContact& r = *vpContacts[uBest];
        const float fWeight = ContactWeight(r);
        float fW = oCVec3::Dot(r.m_v3Normal, r.m_v3Penetration - v3Push) * fWeight;
        if (fW < 0.0f)
        {
            // An earlier push may lead deeper into this object, so the correction is capped at the
            // contact's own depth. After a push of -0.2 along x, an opposing contact 0.1 deep
            // measures -0.3, is held to -0.1 and leaves a push of -0.1.
            fW = std::max(fW, -r.m_v3Penetration.Length() * fWeight);
            v3Push = v3Push + r.m_v3Normal * fW;
        }
        vpContacts.RemoveAt(uBest);
    }
    return v3Push;
}

oCVec3 oCEntityCpntCollisionVolumeExtraction::Extract(std::uint16_t a_u16Mask, std::int32_t a_iIterations,
                                                      float a_fFactor)
{
    oIRigidObject* pObject = m_pVolume != nullptr ? m_pVolume->GetObject() : nullptr;
    if (a_iIterations <= 0 || pObject == nullptr)
        return oCVec3(0.0f, 0.0f, 0.0f);
    oCMatrix4 m4;
    pObject->GetTransform(m4);
    const oCVec3 v3Origin = m4.GetTranslation();
    oCVec3 v3Total(0.0f, 0.0f, 0.0f);
    for (std::int32_t i = 0; i < a_iIterations; ++i)
    {
        // Each trial starts from the original position plus the sum so far. With a factor of 0.5
        // and one overlap 0.2 deep, two rounds add 0.1 and 0.05.
        pObject->SetPosition(v3Origin + v3Total);
        m_pVolume->RefreshContacts();
        v3Total = v3Total + ComputePush(a_u16Mask) * a_fFactor;
        // This tests the whole list, not just contacts matching the mask, so ones that cannot push
        // still keep the iterations going.
        if (m_pVolume->GetContactList().IsEmpty())
            break;
    }
    // The entity has not moved yet, so its object goes back; the volume's contact list still
    // describes the last position tried.
    pObject->SetPosition(v3Origin);
    return v3Total;
}

void oCEntityCpntCollisionVolumeExtraction::OnPostUpdate(const oSTime&)
{
    if (m_pVolume == nullptr || !m_pVolume->IsActive() || m_pVolume->GetObject() == nullptr)
        return;
    const oCEntityCpntCollisionVolumeExtractionSettings& r = Settings();
    oCVec3 v3Push =
        Extract(m_pVolume->GetObject()->GetCollisionFilter().m_u16Mask, r.m_iIterationCount, r.m_fCorrectionRatio);
    // Height is removed only from the final sum; the trials moved vertically too, so an overlap
    // resolved mostly upwards can remain.
    if (r.m_bHorizontalOnly)
        v3Push.m_fY = 0.0f;
    // The last step: nothing follows.
    (void)m_pEntity->Translate(v3Push, "CpntCollisionVolumeExtraction::PostUpdate");
}
