/*
 * Moves an entity by the root motion of an animation. The settings store which graphic object to
 * listen to, an optional direction and a ratio, and create the component. The component turns
 * these picks into links when they are resolved, registers a callback on the graphic object at
 * activation, and for each motion received translates the entity, then rotates it. The callback is
 * registered with the component's raw address, so it has to be removed before the component goes.
 */
#include "Engine/Entities/Action/oCEntityCpntRootMotion.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/Action/oCEntityCpntCharacterLocomotion.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntRootMotionSettings, oCEntityCpntRootMotionSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntRootMotion, oCEntityCpntRootMotion::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntRootMotionSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Root Motion"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntRootMotionSettings::oCEntityCpntRootMotionSettings()
    : m_oAnimatedCpntPicker(this, oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass(), true),
      m_oDirectionPicker(this), m_oRatioPicker(this)
{
    m_oDirectionPicker.m_oDefaultValue.SetVec3(oCVec3());
    m_oRatioPicker.m_oDefaultValue.SetFloat(1.0f);
}

bool oCEntityCpntRootMotionSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the current version, reading the version found in the stream. Fields newer than
    // the stream are skipped and keep their constructed values: data of minor version 0 has
    // neither flag nor ratio, so the flag stays false and the ratio 1.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    return oIEntityCpntSettings::Serialize(s) && s.SerializeObject(&m_oAnimatedCpntPicker, nullptr) &&
           (uVersion < 2 || s.SerializeBool(&m_bUseDirectionPicker, nullptr)) &&
           s.SerializeObject(&m_oDirectionPicker, nullptr) &&
           (uVersion < 1 || s.SerializeObject(&m_oRatioPicker, nullptr));
}

oIMetaClass* oCEntityCpntRootMotionSettings::GetCpntMetaClass() const
{
    return oCEntityCpntRootMotion::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntRootMotionSettings::CreateCpnt() const { return new oCEntityCpntRootMotion(this); }

void oCEntityCpntRootMotionSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oDirectionPicker.ResolveRefs();
    m_oRatioPicker.ResolveRefs();
}

void oCEntityCpntRootMotionSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The references go before the base clears the owner, the reverse of the order in SetOwner.
    m_oDirectionPicker.ReleaseRefs();
    m_oRatioPicker.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

void oCEntityCpntRootMotion::_ResolveLinks()
{
    const oCEntityCpntRootMotionSettings& r = Settings();
    m_pGraphicObject = oResolveEntityCpntPicker<oCEntityCpnt3dGraphicObject>(r.m_oAnimatedCpntPicker, m_pEntity);
    m_oDirection.Bind(m_pEntity, r.m_oDirectionPicker);
    m_oRatio.Bind(m_pEntity, r.m_oRatioPicker);
}

void oCEntityCpntRootMotion::_UnresolveLinks()
{
    StopListening();
    m_pGraphicObject = nullptr;
    m_oDirection.Unbind();
    m_oRatio.Unbind();
}

void oCEntityCpntRootMotion::_OnActivate()
{
    // Without a graphic object there is nothing to listen to.
    if (m_pGraphicObject == nullptr || m_pListened != nullptr)
        return;
    // The object registered on is kept apart from m_pGraphicObject, so that removal reaches that
    // same object and a repeated activation does not register twice.
    m_pListened = m_pGraphicObject;
    m_pListened->AddRootMotionListener(this, &OnRootMotion);
}

void oCEntityCpntRootMotion::_OnDeactivate() { StopListening(); }

void oCEntityCpntRootMotion::StopListening()
{
    if (m_pListened != nullptr)
        m_pListened->RemoveRootMotionListener(this, &OnRootMotion);
    m_pListened = nullptr;
}

void oCEntityCpntRootMotion::OnRootMotion(void* a_pThis, const oCMatrix4& a_rm4Motion)
{
    static_cast<oCEntityCpntRootMotion*>(a_pThis)->ApplyRootMotion(a_rm4Motion);
}

void oCEntityCpntRootMotion::ApplyRootMotion(const oCMatrix4& a_rm4Motion)
{
    if (m_pEntity == nullptr)
        return;
    oCVec3 v3Frame;
    if (Settings().m_bUseDirectionPicker)
    {
        v3Frame = m_oDirection.GetValue().AsVec3();
        // A direction no longer than about 0.0017 is left as it is, which avoids a division by
        // zero; a zero direction then gives a zero translation.
        if (v3Frame.SquaredLength() > 0.000003f)
            v3Frame = v3Frame * (1.0f / v3Frame.Length());
    }
    else
        v3Frame = oEntityForwardAxis(m_pEntity->GetOrientation());
    const float fScale = m_pGraphicObject != nullptr ? m_pGraphicObject->GetUniformScale() : 1.0f;
    const float fRatio = m_oRatio.GetFloat();
    const oCVec3 v3Motion = a_rm4Motion.GetTranslation();
    const float fForward = v3Motion.m_fZ * fScale;
    const float fSide = v3Motion.m_fX * fScale;
    // Forward motion follows the frame, sideways motion the horizontal axis (Z, 0, -X) at a right
    // angle to it; the motion's own height is not used. With a forward of 2 and a side of 1, the
    // frame (0, 0, 1) gives (1, 0, 2) and the frame (1, 0, 0) gives (2, 0, -1).
    const oCVec3 v3Delta(fForward * v3Frame.m_fX + fSide * v3Frame.m_fZ, fForward * v3Frame.m_fY,
                         fForward * v3Frame.m_fZ - fSide * v3Frame.m_fX);
    // The move's listeners may destroy the entity, this component with it:
    // the turn is not made then.
    const oCLifeGuard oAlive(GetLife());
    // A false return from Translate also skips the turn, so a motion that could not be made does
    // not rotate the entity either.
    if (!m_pEntity->Translate(v3Delta * fRatio, "CpntRootMotion::_OnRootMotionSignal") || !oAlive.IsAlive())
        return;
    oCQuaternion q;
    q.SetFromMatrix(a_rm4Motion);
    (void)m_pEntity->Rotate(q); // the last step: nothing follows
}
