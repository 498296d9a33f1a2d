#include "Engine/Cinematics/oICineBloc.h"

#include "Common/Kernel/Serialize/oISerializer.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"

oMETA_CLASS_DEFINE_ABSTRACT(oICineBloc, oICineBloc::ClassId, oISerializable, oEMetaRoute::Virtual)

void oICineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Cinematic bloc"));
    a_pClass->SetVersion(1, VersionMinor);
}

bool oICineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!s.SerializeFloat(&m_fStartTime, nullptr))
        return false;
    if ((bWriting || uVersion >= 1) && !s.SerializeBool(&m_bEnabled, nullptr))
        return false;
    const bool bName = bWriting || uVersion >= 4 || ((uVersion == 2 || uVersion == 3) && !s.IsCooked());
    if (bName && !s.SerializeString(&m_sBlocName, nullptr))
        return false;
    return !(bWriting || uVersion >= 3) || s.SerializeUInt32(&m_uTrack, nullptr);
}

const oCGameLevel* oICineBloc::GetCinematicLevel() const
{
    return m_pCinematic ? m_pCinematic->GetContext().m_pLevel : m_pLevel;
}

const oCGameScene* oICineBloc::GetCinematicScene() const
{
    return m_pCinematic ? m_pCinematic->GetContext().m_pScene : m_pScene;
}

const oCTVector<oCGameObject*>& oICineBloc::GetScopeRoot(const oSStringRef& a_rScope)
{
    return oGetGoScopeRoot(GetCinematicLevel(), GetCinematicScene(), a_rScope);
}

oCGameObject* oICineBloc::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return oFindGoInScope(GetCinematicLevel(), GetCinematicScene(), a_rName, a_rScope);
}

void oICineBloc::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    oListGoScopeContexts(GetCinematicScene(), a_rLister);
}
