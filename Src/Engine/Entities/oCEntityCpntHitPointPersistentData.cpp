/*
 * Reads, writes and copies the saved hit-point ratio and first-use flag, bringing older stored
 * layouts to the ratio form as they load. The base record goes first, both in the stream and in a
 * copy. The script reset holds no hit-point logic: it forwards to a callback that neither
 * Serialize nor CopyFrom touches.
 */
#include "Engine/Entities/oCEntityCpntHitPointPersistentData.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHitPointPersistentData, oCEntityCpntHitPointPersistentData::ClassId,
                            oCEntityCpntPersistentData, oEMetaRoute::Virtual)

void oCEntityCpntHitPointPersistentData::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCEntityCpntHitPointPersistentData;
    a_pClass->SetLabel(oSStringRef("HitPoint Persistent Data"));
    a_pClass->SetVersion(1, VersionMinor);
    oCreateMetaMethod<C, void>(0, "Sc_ResetHitPoint", &C::Sc_ResetHitPoint);
}

float oCEntityCpntHitPointPersistentData::ClampRatio(float a_fRatio)
{
    // NaN fails both comparisons below and would come out unchanged, so it needs its own test.
    if (std::isnan(a_fRatio))
        return 1.0f;
    return a_fRatio < 0.0f ? 0.0f : (a_fRatio > 1.0f ? 1.0f : a_fRatio);
}

bool oCEntityCpntHitPointPersistentData::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oCEntityCpntPersistentData::Serialize(a_rSerializer))
        return false;
    if (uVersion >= 2)
    {
        if (!a_rSerializer.SerializeFloat(&m_fRatio, nullptr))
            return false;
    }
    else
    {
        // A 1.0 file stores no maximum, so 100 stands in: 50 hit points give 0.5. In a 1.1 file,
        // 30 of 120 gives 0.25.
        float fHitPoint = 0.0f;
        float fMax = 100.0f;
        if (!a_rSerializer.SerializeFloat(&fHitPoint, nullptr) ||
            (uVersion == 1 && !a_rSerializer.SerializeFloat(&fMax, nullptr)))
            return false;
        if (fMax > 1e-7f)
            m_fRatio = fHitPoint / fMax;
    }
    if (!bWriting)
        m_fRatio = ClampRatio(m_fRatio);
    return uVersion < 3 || a_rSerializer.SerializeBool(&m_bFirstUse, nullptr);
}

void oCEntityCpntHitPointPersistentData::CopyFrom(const oCEntityCpntPersistentData& a_rOther)
{
    oCEntityCpntPersistentData::CopyFrom(a_rOther);
    // A record of another class passes on its base fields only; the ratio and flag here stay.
    if (const auto* p = dynamic_cast<const oCEntityCpntHitPointPersistentData*>(&a_rOther))
    {
        m_bFirstUse = p->m_bFirstUse;
        m_fRatio = p->m_fRatio;
    }
}

void oCEntityCpntHitPointPersistentData::Sc_ResetHitPoint()
{
    if (m_pfnReset != nullptr)
        m_pfnReset(m_pResetObject);
}
