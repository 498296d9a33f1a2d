#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"

#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"

// The game manager's records, settings, display mode and credits.

void CKTorvikGameManager::Clear() {}

int CKTorvikGameManager::DeclareSave(int a_iKind)
{
    return IKGameManager::DeclareSave(a_iKind);
}

int CKTorvikGameManager::Save(IKFile* a_pFile, int a_iKind)
{
    return IKGameManager::Save(a_pFile, a_iKind);
}

int CKTorvikGameManager::Load(IKFile* a_pFile, int a_iKind)
{
    return IKGameManager::Load(a_pFile, a_iKind);
}

int CKTorvikGameManager::Prepare(int a_iKind)
{
    return IKGameManager::Prepare(a_iKind);
}

void CKTorvikGameManager::InitRecords() {}

void CKTorvikGameManager::ApplySettings() {}

void CKTorvikGameManager::ResetSettings() {}

bool CKTorvikGameManager::SetDisplayMode(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint32_t a_uDepth, bool a_bForce)
{
    (void)a_uWidth;
    (void)a_uHeight;
    (void)a_uDepth;
    (void)a_bForce;
    return false;
}

void CKTorvikGameManager::StartCredits() {}

void CKTorvikGameManager::UpdateCredits(IKTime* a_pTime)
{
    (void)a_pTime;
}

void CKTorvikGameManager::OpenEverything() {}

void CKTorvikGameManager::SetInterfaceCamera(bool a_bOn)
{
    (void)a_bOn;
}

void CKTorvikGameManager::SetVibration(bool a_bOn)
{
    SetGameFlag(FlagVibration, a_bOn);
}

int CKTorvikGameManager::GetChapterProgress(int a_iChapter) const
{
    (void)a_iChapter;
    return 0;
}

void CKTorvikGameManager::SetChapterProgress(int a_iChapter, int a_iValue)
{
    (void)a_iChapter;
    (void)a_iValue;
}

void CKTorvikGameManager::SetChapterLaurel(int a_iChapter)
{
    (void)a_iChapter;
}

void CKTorvikGameManager::SetUnlock(int a_iItem)
{
    (void)a_iItem;
}

bool CKTorvikGameManager::GetUnlockBit14() const
{
    return false;
}

void CKTorvikGameManager::SetUnlockBit14(bool a_bOn)
{
    (void)a_bOn;
}

int CKTorvikGameManager::GetChapterCounter() const
{
    return 0;
}

void CKTorvikGameManager::SetChapterCounter(int a_iValue)
{
    (void)a_iValue;
}

void CKTorvikGameManager::SetHeroStartAngle(int a_iHero, float a_fAngle)
{
    (void)a_iHero;
    (void)a_fAngle;
}

KV3d CKTorvikGameManager::GetHeroStartPoint(int a_iHero) const
{
    (void)a_iHero;
    return KV3d();
}

void CKTorvikGameManager::SetHeroStartPoint(int a_iHero, const KV3d& a_rPoint)
{
    (void)a_iHero;
    (void)a_rPoint;
}

KV3d CKTorvikGameManager::GetCameraStartPoint() const
{
    return KV3d();
}

void CKTorvikGameManager::SetCameraStartPoint(const KV3d& a_rPoint)
{
    (void)a_rPoint;
}
