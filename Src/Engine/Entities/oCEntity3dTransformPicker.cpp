#include "Engine/Entities/oCEntity3dTransformPicker.h"

#include "Common/Kernel/Serialize/oISerializer.h"

#include <algorithm>
#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntity3dTransformPicker, oCEntity3dTransformPicker::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

void oCEntity3dTransformPicker::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Entity 3d Transform"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntity3dTransformPicker::oCEntity3dTransformPicker()
{
    SetDefaults();
}

oCEntity3dTransformPicker::oCEntity3dTransformPicker(const oCEntity3dTransformPicker& a_rOther)
    : oISerializable(), m_pOwner(a_rOther.m_pOwner), m_oPositionX(a_rOther.m_oPositionX),
      m_oPositionY(a_rOther.m_oPositionY), m_oPositionZ(a_rOther.m_oPositionZ), m_oAngleX(a_rOther.m_oAngleX),
      m_oAngleY(a_rOther.m_oAngleY), m_oAngleZ(a_rOther.m_oAngleZ), m_bUniformScale(a_rOther.m_bUniformScale),
      m_oScaleX(a_rOther.m_oScaleX), m_oScaleY(a_rOther.m_oScaleY), m_oScaleZ(a_rOther.m_oScaleZ)
{
}

oCEntity3dTransformPicker& oCEntity3dTransformPicker::operator=(const oCEntity3dTransformPicker& a_rOther)
{
    m_pOwner = a_rOther.m_pOwner;
    m_bUniformScale = a_rOther.m_bUniformScale;
    for (std::uint32_t i = 0; i < ValueCount; ++i)
        m_apValues[i]->CopyFrom(*a_rOther.m_apValues[i]);
    return *this;
}

void oCEntity3dTransformPicker::SetDefaults()
{
    for (std::uint32_t i = 0; i < ValueCount; ++i)
        m_apValues[i]->m_oDefaultValue.SetFloat(i < 6 ? 0.0f : 1.0f);
}

bool oCEntity3dTransformPicker::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    for (std::uint32_t i = 0; i < 6; ++i)
        if (!a_rSerializer.SerializeObject(m_apValues[i], nullptr))
            return false;
    if (uVersion >= 3 && !a_rSerializer.SerializeBool(&m_bUniformScale, nullptr))
        return false;
    if (uVersion >= 2)
    {
        for (std::uint32_t i = 6; i < ValueCount; ++i)
            if (!a_rSerializer.SerializeObject(m_apValues[i], nullptr))
                return false;
    }
    else if (uVersion == 1 && !a_rSerializer.IsWriting())
    {
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            oCEntityCpntValuePicker oDropped;
            if (!a_rSerializer.SerializeObject(&oDropped, nullptr))
                return false;
        }
    }
    return true;
}

void oCEntity3dTransformPicker::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    m_pOwner = a_pOwner;
    for (std::uint32_t i = 0; i < ValueCount; ++i)
        m_apValues[i]->m_pOwner = a_pOwner;
}

void oCEntity3dTransformPicker::ResolveRefs()
{
    for (std::uint32_t i = 0; i < ValueCount; ++i)
        m_apValues[i]->ResolveRefs();
}

void oCEntity3dTransformPicker::ReleaseRefs()
{
    for (std::uint32_t i = 0; i < ValueCount; ++i)
        m_apValues[i]->ReleaseRefs();
}

void oCEntity3dTransformPicker::BuildMatrix(const float (&a_afValues)[ValueCount], bool a_bUniformScale,
                                           oCMatrix4& a_rm4Out)
{
    const float cX = std::cos(a_afValues[3]), sX = std::sin(a_afValues[3]);
    const float cY = std::cos(a_afValues[4]), sY = std::sin(a_afValues[4]);
    const float cZ = std::cos(a_afValues[5]), sZ = std::sin(a_afValues[5]);
    const float fScaleX = std::max(MinScale, a_afValues[6]);
    const float fScaleY = a_bUniformScale ? fScaleX : std::max(MinScale, a_afValues[7]);
    const float fScaleZ = a_bUniformScale ? fScaleX : std::max(MinScale, a_afValues[8]);
    a_rm4Out.SetIdentity();
    a_rm4Out.SetRow(0, oCVec3(cY * cZ, cY * sZ, -sY) * fScaleX);
    a_rm4Out.SetRow(1, oCVec3(sX * sY * cZ - cX * sZ, sX * sY * sZ + cX * cZ, sX * cY) * fScaleY);
    a_rm4Out.SetRow(2, oCVec3(cX * sY * cZ + sX * sZ, cX * sY * sZ - sX * cZ, cX * cY) * fScaleZ);
    a_rm4Out.SetRow(3, oCVec3(a_afValues[0], a_afValues[1], a_afValues[2]));
}

void oCEntity3dTransformListener::Bind(const oCEntity* a_pEntity, const oCEntity3dTransformPicker& a_rPicker)
{
    m_pPicker = &a_rPicker;
    for (std::uint32_t i = 0; i < oCEntity3dTransformPicker::ValueCount; ++i)
        m_aListeners[i].BindWithHandler(a_pEntity, this, &OnPartChanged, a_rPicker.Value(i));
    Recompute();
}

void oCEntity3dTransformListener::Unbind()
{
    for (oCEntityCpntValueListener& rListener : m_aListeners)
        rListener.Unbind();
    m_pPicker = nullptr;
}

void oCEntity3dTransformListener::Recompute()
{
    float afValues[oCEntity3dTransformPicker::ValueCount];
    for (std::uint32_t i = 0; i < oCEntity3dTransformPicker::ValueCount; ++i)
        afValues[i] = m_aListeners[i].GetFloat();
    oCEntity3dTransformPicker::BuildMatrix(afValues, m_pPicker ? m_pPicker->m_bUniformScale : true, m_m4Matrix);
}

void oCEntity3dTransformListener::OnPartChanged(void* a_pThis, const oCEntityValueUnion&)
{
    oCEntity3dTransformListener& r = *static_cast<oCEntity3dTransformListener*>(a_pThis);
    r.Recompute();
    if (r.m_pfnHandler)
        r.m_pfnHandler(r.m_pHandlerObject, r.m_m4Matrix);
}
