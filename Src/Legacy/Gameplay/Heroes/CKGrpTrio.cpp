#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Gameplay/Enemies/IKHkEnemy.h"

#include <cstdio>

namespace
{
const CKTClassRegistration<CKGrpTrio> s_oTrioRegistration(4, 12);
} // namespace

static_assert(CKGrpTrio::ClassWord == 772u && CKGrpTrio::TrioClassWord == 3332u);

int CKGrpTrio::OnMessage(int a_iMessage, void* a_pParameter)
{
    if (KIsCallRecording())
    {
        char acText[40];
        std::snprintf(acText, sizeof(acText), "Trio.OnMessage(0x%04X)", unsigned(a_iMessage) & 0xFFFFu);
        KRecordCall(acText);
    }
    // The ground under the active hero (0x0B00) or the companion (0x0B01)
    // into the word given.
    if ((a_iMessage == 0x0B00 || a_iMessage == 0x0B01) && a_pParameter)
    {
        *static_cast<IKBaseClass**>(a_pParameter) = a_iMessage == 0x0B00 ? m_pLeaderGround : m_pCompanionGround;
        return 0;
    }
    return m_iMessageAnswer;
}

int CKGrpTrio::DeclareSave(int a_iKind)
{
    if (a_iKind >= KSaveLevel && a_iKind <= KSaveGlobalLoc)
        if (CKYellowPages* pPages = oGetLegacyYellowPages())
            if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
                pSaving->RegisterObject(this, nullptr);
    return IKGrpLeader::DeclareSave(a_iKind);
}

int CKGrpTrio::Save(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKGrpLeader::Save(a_pFile, a_iKind) : 1;
}

int CKGrpTrio::Load(IKFile* a_pFile, int a_iKind)
{
    return a_iKind == KSaveLevel ? IKGrpLeader::Load(a_pFile, a_iKind) : 1;
}

int CKGrpTrio::GetHeroIndex(const IKHook* a_pHook) const
{
    for (int i = 0; i < HeroCount; ++i)
        if (a_pHook && m_apHeroes[i] == a_pHook)
            return i;
    return HeroCount;
}

int CKGrpTrio::RelationOf(const IKBaseClass* a_pObject) const
{
    if (!a_pObject)
        return 0;
    for (const IKHook* pHero : m_apHeroes)
        if (pHero && pHero == a_pObject)
            return 1;
    const int iCount = m_u8NearCount < NearEnemies ? m_u8NearCount : NearEnemies;
    for (int i = 0; i < iCount; ++i)
        if (m_apNearEnemies[i] && m_apNearEnemies[i] == a_pObject)
            return 3;
    return dynamic_cast<const IKHkEnemy*>(a_pObject) ? 3 : 0;
}

void CKGrpTrio::WhirlFx(EWhirlFx a_eFx, int a_iHero, float, const KV3d&, const KV3d&)
{
    if (!KIsCallRecording())
        return;
    char acText[48];
    std::snprintf(acText, sizeof(acText), "Trio.WhirlFx(%d,%d)", int(a_eFx), a_iHero);
    KRecordCall(acText);
}

bool CKGrpTrio::IsWhirlFxRunning(EWhirlFx) const
{
    return false;
}

void CKGrpTrio::ScatterEnemies(IKBaseClass*, const KV3d&)
{
    if (KIsCallRecording())
        KRecordCall("Trio.Scatter");
}
