#include "Legacy/Cinematics/IKCinematicElement.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/IKTime.h"

namespace
{
// How deep elements may start one another inside one call: a chain of
// elements that end as they start (played-once blocs, random doors) is as
// long as the scene's link table, which a file may make huge.
constexpr int MaxLinkDepth = 256;
} // namespace

float KCinematicFrameStep(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetDelta() : 0.0f;
}

float KCinematicClockTime(IKTime* a_pTime)
{
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    return pTime ? pTime->GetTotal() : 0.0f;
}

void IKCinematicElement::Clear()
{
    if (m_pScene)
    {
        m_pScene->RemoveCinematicBloc(this);
        // A scene must not resume at an element that is gone.
        if (m_pScene->m_pResumeElement == this)
            m_pScene->m_pResumeElement = nullptr;
    }
    m_pNextElement = nullptr;
}

int IKCinematicElement::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    if (a_iMessage == MessageStart)
    {
        Preload();
        Start();
        return 0;
    }
    if (a_iMessage == MessageStop)
    {
        Stop();
        return 0;
    }
    return 1;
}

void IKCinematicElement::GetOutputRun(std::uint32_t& a_ruFirst, std::uint32_t& a_ruCount) const
{
    a_ruFirst = m_u16FirstOutput;
    if (m_u16FirstOutput == NoLink)
        a_ruCount = 0;
    else if (m_u16FirstStop == NoLink)
        a_ruCount = m_u16LinkCount;
    else
        // A stop run before the output run leaves no output run.
        a_ruCount = m_u16FirstStop > m_u16FirstOutput ? std::uint32_t(m_u16FirstStop - m_u16FirstOutput) : 0u;
}

void IKCinematicElement::GetStopRun(std::uint32_t& a_ruFirst, std::uint32_t& a_ruCount) const
{
    a_ruFirst = m_u16FirstStop;
    if (m_u16FirstStop == NoLink)
        a_ruCount = 0;
    else if (m_u16FirstOutput == NoLink)
        a_ruCount = m_u16LinkCount;
    else
    {
        std::uint32_t uFirst = 0, uOutputs = 0;
        GetOutputRun(uFirst, uOutputs);
        a_ruCount = m_u16LinkCount > uOutputs ? m_u16LinkCount - uOutputs : 0u;
    }
}

std::uint32_t IKCinematicElement::GetRunsEnd() const
{
    std::uint32_t uEnd = 0, uFirst = 0, uCount = 0;
    GetOutputRun(uFirst, uCount);
    if (uCount)
        uEnd = uFirst + uCount;
    GetStopRun(uFirst, uCount);
    if (uCount && uFirst + uCount > uEnd)
        uEnd = uFirst + uCount;
    return uEnd;
}

bool IKCinematicElement::JoinRunningList()
{
    if ((m_u32Flags & (FlagDone | FlagPlaysOnce)) == (FlagDone | FlagPlaysOnce))
        return false;
    if (m_pScene)
        m_pScene->PushRunning(this);
    m_u32Flags = (m_u32Flags & ~(FlagRunning | FlagDone)) | FlagRunning;
    return true;
}

bool IKCinematicElement::FinishElement()
{
    // An element met again while it finishes (a loop of links through
    // elements that end as they start) is left alone: the chain stops there.
    // One that already fired in this pass does not fire again: stop runs
    // that overlap (bloc i stopping i+2 and i+3, each of those stopping the
    // next two) would otherwise make the work exponential in the chain.
    if (HasFlag(FlagTriggersLinks) && m_pScene && !m_bFinishing)
    {
        CKCinematicScene* pScene = m_pScene;
        const CKCinematicScene::CLinkPassScope oPass(*pScene);
        if (m_uFiredPass != pScene->GetLinkPass() && pScene->GetLinkDepth() <= MaxLinkDepth)
        {
            m_uFiredPass = pScene->GetLinkPass();
            m_bFinishing = true;
            const oCLifeGuard oScene(pScene->GetLife());
            const oCLifeGuard oSelf(m_oLife);
            const auto Fire = [&](bool a_bStart)
            {
                std::uint32_t uFirst = 0, uCount = 0;
                if (a_bStart)
                    GetOutputRun(uFirst, uCount);
                else
                    GetStopRun(uFirst, uCount);
                for (std::uint32_t i = 0; i < uCount; ++i)
                    if (IKCinematicElement* pElement = pScene->GetLink(uFirst + i);
                        pElement && !pElement->m_bFinishing)
                    {
                        if (a_bStart)
                            pElement->Start();
                        else
                            pElement->Stop();
                        if (!oScene.IsAlive() || !oSelf.IsAlive())
                            return false;
                    }
                return true;
            };
            const bool bBothStay = Fire(true) && Fire(false);
            // A link destroyed this element (another may lie in its storage
            // now): nothing of it is touched.
            if (!oSelf.IsAlive())
                return false;
            m_bFinishing = false;
            if (!bBothStay)
            {
                m_pNextElement = nullptr;
                m_pScene = nullptr;
                m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
                return true;
            }
        }
    }
    if (m_pScene)
        m_pScene->RemoveCinematicBloc(this);
    m_u32Flags = (m_u32Flags & ~FlagRunning) | FlagDone;
    return true;
}
