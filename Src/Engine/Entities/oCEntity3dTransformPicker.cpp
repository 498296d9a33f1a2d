/*
 * Keeps a local transform as nine separately picked numbers and turns them into one matrix. The
 * picker class stores, loads and converts the numbers, reaching them through Part in a fixed order
 * of position, angles and scales that BuildMatrix also relies on. The listener binds one value
 * listener to each part, and when a part changes it rebuilds the matrix from all nine and then
 * tells its callback. SetFromMatrix goes the other way for position and angles, undoing
 * oEntityRotationFromAngles.
 */
#include "Engine/Entities/oCEntity3dTransformPicker.h"

#include "Kernel/Serialize/oISerializer.h"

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
    // Parts 0 to 5 are position and angles and start at 0, parts 6 to 8 are scales and start at 1,
    // so a new picker describes no change at all.
    for (std::uint32_t i = 0; i < PartCount; ++i)
        Part(i).m_oDefaultValue.SetFloat(i >= 6 ? 1.0f : 0.0f);
}

oCEntity3dTransformPicker& oCEntity3dTransformPicker::operator=(const oCEntity3dTransformPicker& a_rOther)
{
    if (this == &a_rOther)
        return *this;
    m_pOwner = a_rOther.m_pOwner;
    m_bUniformScale = a_rOther.m_bUniformScale;
    for (std::uint32_t i = 0; i < PartCount; ++i)
        Part(i).CopyFrom(a_rOther.Part(i));
    return *this;
}

bool oCEntity3dTransformPicker::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    for (std::uint32_t i = 0; i < 6; ++i)
        if (!a_rSerializer.SerializeObject(&Part(i), nullptr))
            return false;
    // Only 1.1 has these four pickers. They are read into a temporary so that the stream moves
    // past them.
    if (!bWriting && uMinor == 1)
        for (int i = 0; i < 4; ++i)
        {
            oCEntityCpntValuePicker oDropped;
            if (!a_rSerializer.SerializeObject(&oDropped, nullptr))
                return false;
        }
    // The flag comes before the scales in the stream although it was added after them. A 1.2 file
    // has scales but no flag, so the flag keeps its value, which is true in a new object.
    if ((bWriting || uMinor >= 3) && !a_rSerializer.SerializeBool(&m_bUniformScale, nullptr))
        return false;
    if (bWriting || uMinor >= 2)
        for (std::uint32_t i = 6; i < PartCount; ++i)
            if (!a_rSerializer.SerializeObject(&Part(i), nullptr))
                return false;
    return true;
}

void oCEntity3dTransformPicker::SetOwner(oIEntityCpntSettings* a_pOwner)
{
    m_pOwner = a_pOwner;
    for (std::uint32_t i = 0; i < PartCount; ++i)
        Part(i).m_pOwner = a_pOwner;
}

void oCEntity3dTransformPicker::ResolveRefs()
{
    for (std::uint32_t i = 0; i < PartCount; ++i)
        Part(i).ResolveRefs();
}

void oCEntity3dTransformPicker::ReleaseRefs()
{
    for (std::uint32_t i = 0; i < PartCount; ++i)
        Part(i).ReleaseRefs();
}

void oCEntity3dTransformPicker::SetFromMatrix(const oCMatrix4& a_m4)
{
    const oCVec3 v3Position = a_m4.GetTranslation();
    m_oPositionX.m_oDefaultValue.SetFloat(v3Position.m_fX);
    m_oPositionY.m_oDefaultValue.SetFloat(v3Position.m_fY);
    m_oPositionZ.m_oDefaultValue.SetFloat(v3Position.m_fZ);
    oCQuaternion q;
    q.SetFromMatrix(a_m4);
    const float x = q.m_fX, y = q.m_fY, z = q.m_fZ, w = q.m_fW;
    // Rounding can push the product slightly past 1, for which asin would return NaN, hence the
    // clamp.
    const float fSinY = std::clamp(-2.0f * (x * z - w * y), -1.0f, 1.0f);
    m_oAngleX.m_oDefaultValue.SetFloat(std::atan2(2.0f * (y * z + w * x), z * z - y * y - x * x + w * w));
    m_oAngleY.m_oDefaultValue.SetFloat(std::asin(fSinY));
    // The three formulas read the angles from the terms of the matrix built by
    // oEntityRotationFromAngles. For q = (0, 0, 0.7071, 0.7071) this one is atan2(1, 0), a quarter
    // turn about Z, while X and Y come out as 0.
    m_oAngleZ.m_oDefaultValue.SetFloat(std::atan2(2.0f * (w * z + x * y), x * x - y * y - z * z + w * w));
}

void oCEntity3dTransformPicker::AddPosition(float a_fX, float a_fY, float a_fZ)
{
    m_oPositionX.m_oDefaultValue.SetFloat(m_oPositionX.m_oDefaultValue.AsFloat() + a_fX);
    m_oPositionY.m_oDefaultValue.SetFloat(m_oPositionY.m_oDefaultValue.AsFloat() + a_fY);
    m_oPositionZ.m_oDefaultValue.SetFloat(m_oPositionZ.m_oDefaultValue.AsFloat() + a_fZ);
}

void oCEntity3dTransformPicker::MultiplyScale(float a_fX, float a_fY, float a_fZ)
{
    m_oScaleX.m_oDefaultValue.SetFloat(m_oScaleX.m_oDefaultValue.AsFloat() * a_fX);
    // With uniform scale BuildMatrix uses X for all axes, so Y and Z can stay. Scales 1, 1, 1
    // times 2 become 2, 1, 1 and still scale each axis by 2.
    if (m_bUniformScale)
        return;
    m_oScaleY.m_oDefaultValue.SetFloat(m_oScaleY.m_oDefaultValue.AsFloat() * a_fY);
    m_oScaleZ.m_oDefaultValue.SetFloat(m_oScaleZ.m_oDefaultValue.AsFloat() * a_fZ);
}

oCMatrix4 oEntityRotationFromAngles(float a_fX, float a_fY, float a_fZ)
{
    const float cX = std::cos(a_fX), sX = std::sin(a_fX);
    const float cY = std::cos(a_fY), sY = std::sin(a_fY);
    const float cZ = std::cos(a_fZ), sZ = std::sin(a_fZ);
    // Rows 0 to 2 are the images of the X, Y and Z axes. With only the X angle set to a quarter
    // turn, row 1 becomes (0, 0, 1): Y turns into Z. The remaining elements stay as a new
    // oCMatrix4 has them.
    oCMatrix4 m4;
    m4.SetRow(0, oCVec3(cY * cZ, cY * sZ, -sY));
    m4.SetRow(1, oCVec3(sX * sY * cZ - cX * sZ, sX * sY * sZ + cX * cZ, sX * cY));
    m4.SetRow(2, oCVec3(cX * sY * cZ + sX * sZ, cX * sY * sZ - sX * cZ, cX * cY));
    return m4;
}

void oCEntity3dTransformPicker::BuildMatrix(const float (&a_afValues)[PartCount], bool a_bUniformScale,
                                           oCMatrix4& a_rm4Out)
{
    oCMatrix4 m4 = oEntityRotationFromAngles(a_afValues[3], a_afValues[4], a_afValues[5]);
    // Zero and negative scales also become 0.01, so no axis collapses or is mirrored. MinScale
    // stands first because std::max then returns it for a NaN too.
    const float fSX = std::max(MinScale, a_afValues[6]);
    const float afScale[3] = {fSX, a_bUniformScale ? fSX : std::max(MinScale, a_afValues[7]),
                              a_bUniformScale ? fSX : std::max(MinScale, a_afValues[8])};
    // Scaling whole rows applies the scale before the rotation for row vectors; scaling columns
    // would apply it after. The translation is set separately and stays unscaled.
    for (int iRow = 0; iRow < 3; ++iRow)
        m4.SetRow(iRow, m4.GetRow(iRow) * afScale[iRow]);
    m4.SetTranslationPart(oCVec3(a_afValues[0], a_afValues[1], a_afValues[2]));
    a_rm4Out = m4;
}

// --- Listener ------------------------------------------------------------------

void oCEntity3dTransformListener::Bind(const oCEntity* a_pEntity, const oCEntity3dTransformPicker* a_pPicker)
{
    // Set before Compute, which reads the uniform flag through it. A null picker binds nothing and
    // leaves the matrix alone.
    m_pPicker = a_pPicker;
    if (a_pPicker == nullptr)
        return;
    for (std::uint32_t i = 0; i < oCEntity3dTransformPicker::PartCount; ++i)
        m_aListeners[i].BindWithHandler(a_pEntity, this, &OnPartChanged, a_pPicker->Part(i));
    // Waits until all nine parts are bound, since it reads every one of them.
    Compute();
}

void oCEntity3dTransformListener::Unbind()
{
    for (oCEntityCpntValueListener& r : m_aListeners)
    {
        r.Unbind();
        r.m_bBound = false;
    }
    m_pPicker = nullptr;
}

void oCEntity3dTransformListener::OnPartChanged(void* a_pThis, const oCEntityValueUnion&)
{
    auto* pThis = static_cast<oCEntity3dTransformListener*>(a_pThis);
    // The matrix is rebuilt before the callback so that the callback gets the new one. Each
    // changed part leads to its own rebuild and call: three changed parts give three calls.
    pThis->Compute();
    if (pThis->m_pfnChanged != nullptr)
        pThis->m_pfnChanged(pThis->m_pCallbackObject, pThis->m_m4);
}

void oCEntity3dTransformListener::Compute()
{
    float afValues[oCEntity3dTransformPicker::PartCount];
    for (std::uint32_t i = 0; i < oCEntity3dTransformPicker::PartCount; ++i)
        afValues[i] = m_aListeners[i].GetFloat();
    // Without a picker the scale counts as uniform.
    oCEntity3dTransformPicker::BuildMatrix(afValues, m_pPicker == nullptr || m_pPicker->m_bUniformScale, m_m4);
}
