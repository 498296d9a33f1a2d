#include "Engine/Entities/oCEntityCpntAttackPosComputer.h"

#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oEntityNavigation.h"
#include "Engine/World/Navigation/oCDetourSceneContext.h"
#include "Engine/World/Scene/oIGameScene.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAttackPosComputerSettings, oCEntityCpntAttackPosComputerSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntAttackPosComputer, oCEntityCpntAttackPosComputer::ClassId, oIEntityCpnt,
                            oEMetaRoute::Virtual)

void oCEntityCpntAttackPosComputerSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetMoveMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Attack Pos Computer"));
    a_pClass->SetVersion(1, 4);
}

oCEntityCpntAttackPosComputerSettings::oCEntityCpntAttackPosComputerSettings()
    : m_oTargetPosition(this), m_oTargetRadius(this), m_oStayWhenInRange(this)
{
    m_oTargetPosition.m_oDefaultValue.SetVec3(oCVec3());
    m_oTargetRadius.m_oDefaultValue.SetFloat(0.0f);
    m_oStayWhenInRange.m_oDefaultValue.SetBool(false);
}

oIMetaClass* oCEntityCpntAttackPosComputerSettings::GetCpntMetaClass() const
{
    return oCEntityCpntAttackPosComputer::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntAttackPosComputerSettings::CreateCpnt() const
{
    return new oCEntityCpntAttackPosComputer(this);
}

void oCEntityCpntAttackPosComputerSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    for (oCEntityCpntValuePicker* p : {&m_oTargetPosition, &m_oTargetRadius, &m_oStayWhenInRange})
        p->ResolveRefs();
}

void oCEntityCpntAttackPosComputerSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    for (oCEntityCpntValuePicker* p : {&m_oTargetPosition, &m_oTargetRadius, &m_oStayWhenInRange})
        p->ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntOutput* oCEntityCpntAttackPosComputer::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case AttackPositionOutputId:
        return &m_oAttackPositionOutput;
    case InRangeOutputId:
        return &m_oInRangeOutput;
    case ReachableOutputId:
        return &m_oReachableOutput;
    default:
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntAttackPosComputer::_ResolveLinks()
{
    const oCEntityCpntAttackPosComputerSettings& r = Settings();
    m_oTargetPosition.Bind(m_pEntity, r.m_oTargetPosition);
    m_oTargetRadius.Bind(m_pEntity, r.m_oTargetRadius);
    m_oStayWhenInRange.Bind(m_pEntity, r.m_oStayWhenInRange);
}

void oCEntityCpntAttackPosComputer::_UnresolveLinks()
{
    m_oTargetPosition.Unbind();
    m_oTargetRadius.Unbind();
    m_oStayWhenInRange.Unbind();
}

void oCEntityCpntAttackPosComputer::_OnActivate()
{
    Compute();
    _RegisterStepUpdate(StepPriority);
}

oCDetourSceneContext* oCEntityCpntAttackPosComputer::FindNavigationContext() const
{
    return oFindEntityNavigationContext(m_pEntity);
}

void oCEntityCpntAttackPosComputer::Compute()
{
    const oCEntityCpntAttackPosComputerSettings& r = Settings();
    const oCVec3 v3Position = m_pEntity != nullptr ? m_pEntity->GetPosition() : oCVec3();
    const oCVec3& v3Target = m_oTargetPosition.GetValue().AsVec3();
    const float fRadius = m_oTargetRadius.GetFloat();
    const oCVec3 v3Offset(v3Target.m_fX - v3Position.m_fX, 0.0f, v3Target.m_fZ - v3Position.m_fZ);
    const float fSquared = v3Offset.SquaredLength();
    float fLength = 0.0f;
    oCVec3 v3Direction;
    if (fSquared > oDegenerateSquaredLength)
    {
        fLength = v3Offset.Length();
        v3Direction = v3Offset / fLength;
    }
    const float fLeft = std::max(0.0f, fLength - fRadius);
    m_bInRange = r.m_fMinDistance <= fLeft && fLeft <= r.m_fMaxDistance;
    if (m_bInRange && m_oStayWhenInRange.GetBool())
        m_v3AttackPosition = v3Position;
    else
    {
        const float fBack = r.m_fPreferredDistance + fRadius;
        m_v3AttackPosition = oCVec3(v3Target.m_fX - v3Direction.m_fX * fBack, v3Target.m_fY,
                                    v3Target.m_fZ - v3Direction.m_fZ * fBack);
    }
    m_bReachable = true;
    if (r.m_bCheckNavigation)
    {
        m_eQueryResult = oEDetourRequestState::NotAvailable;
        // A scene without navigation has nothing to refuse a path.
        if (oCDetourSceneContext* pNavigation = FindNavigationContext())
        {
            m_eQueryResult = pNavigation->QueryPath(v3Position, m_v3AttackPosition);
            m_bReachable = m_eQueryResult == oEDetourRequestState::PathFound ||
                           m_eQueryResult == oEDetourRequestState::PathFoundNearEndNode;
        }
    }
    m_oAttackPositionOutput.PublishVec3(m_v3AttackPosition);
    m_oInRangeOutput.PublishBool(m_bInRange);
    m_oReachableOutput.PublishBool(m_bReachable);
}
