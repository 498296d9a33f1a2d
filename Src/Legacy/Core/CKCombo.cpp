/*
 * Steps timed input combos once a frame and writes their definitions to a file. For a combo in
 * progress, Update tests the deadline, then the forbidden and the required conditions, and
 * AdvanceStep moves it on. The result bytes are input as well as output: a combo's byte from the
 * previous frame tells Update that it completed, so the bytes must survive between frames. The
 * actions have to be updated first, since their results and press times are read here.
 */
#include "Legacy/Core/CKCombo.h"

#include "Legacy/Core/CKAction.h"
#include "Legacy/Core/IKFile.h"

namespace KComboFile
{
// Fields are written one by one, 6 bytes per condition; the latch is run-time state and is left
// out.
bool WriteConditions(IKFile* a_pFile, const KComboCondition* a_pConditions, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
    {
        const KComboCondition& rCondition = a_pConditions[i];
        if (a_pFile->Write(&rCondition.m_uIndex, 1) != 1 || a_pFile->Write(&rCondition.m_uThreshold, 1) != 1
            || a_pFile->Write(&rCondition.m_fDuration, 4) != 4)
            return false;
    }
    return true;
}

void Restart(CKCombo& a_rCombo)
{
    a_rCombo.m_uStep = 0;
    a_rCombo.m_fDeadline = 0.0f;
}

// The first forbidden condition met resets the combo; the rest are not
// examined.
void CheckForbidden(CKCombo& a_rCombo, const CKComboTransition& a_rStep, const std::uint8_t* a_puResults)
{
    for (int i = 0; i < a_rStep.m_uForbiddenCount; ++i)
    {
        const KComboCondition& rCondition = a_rStep.m_pForbidden[i];
        // A threshold of 0 is met by every result, as the bytes are unsigned.
        if (a_puResults[rCondition.m_uIndex] >= rCondition.m_uThreshold)
        {
            Restart(a_rCombo);
            return;
        }
    }
}

// Whether every required condition holds. A duration condition looks at
// the time since its action was pressed and latches once held long enough;
// a time of 0 (not pressed) resets a running combo.
bool CheckRequired(CKCombo& a_rCombo, CKComboTransition& a_rStep, const std::uint8_t* a_puResults,
                   const CKAction* a_pActions, bool a_bRunning)
{
    // The loop goes on after a miss, so that later duration conditions can still latch in this
    // frame.
    bool bHolds = true;
    for (int i = 0; i < a_rStep.m_uRequiredCount; ++i)
    {
        KComboCondition& rCondition = a_rStep.m_pRequired[i];
        if (rCondition.m_fDuration != 0.0f)
        {
            // Once latched, the condition holds without a look at the time, so its action may be
            // released while the others are completed.
            if (rCondition.m_uLatch)
                continue;
            // The index selects an action here, not a result byte, so it must be below the action
            // count. With a duration of 0.5, a time of 0.3 fails and 0.6 latches.
            const float fSincePress = a_pActions[rCondition.m_uIndex].m_fTimeSincePress;
            if (fSincePress == 0.0f)
            {
                if (a_bRunning)
                    Restart(a_rCombo);
                bHolds = false;
            }
            else if (fSincePress < rCondition.m_fDuration)
                bHolds = false;
            else
                rCondition.m_uLatch = 1;
        }
        else if (a_puResults[rCondition.m_uIndex] < rCondition.m_uThreshold)
            bHolds = false;
    }
    return bHolds;
}
} // namespace KComboFile

int CKComboTransition::Save(IKFile* a_pFile) const
{
    // The counts come first, then the conditions they announce: 2 required and 1 forbidden take 2
    // + 3 * 6 = 20 bytes. The first failed write stops the chain.
    return a_pFile->Write(&m_uRequiredCount, 1) == 1 && a_pFile->Write(&m_uForbiddenCount, 1) == 1
                   && KComboFile::WriteConditions(a_pFile, m_pRequired, m_uRequiredCount)
                   && KComboFile::WriteConditions(a_pFile, m_pForbidden, m_uForbiddenCount)
               ? 1
               : 0;
}

int CKCombo::Save(IKFile* a_pFile) const
{
    if (a_pFile->Write(&m_uStepCount, 1) != 1 || a_pFile->Write(&m_fWindow, 4) != 4)
        return 0;
    for (int i = 0; i < m_uStepCount; ++i)
        if (!m_pTransitions[i].Save(a_pFile))
            return 0;
    return 1;
}

std::uint8_t CKComboManager::AdvanceStep(CKCombo& a_rCombo)
{
    if (a_rCombo.m_uStepCount == 0)
        return 0;
    if (a_rCombo.m_uStep < a_rCombo.m_uStepCount)
    {
        CKComboTransition& rStep = a_rCombo.m_pTransitions[a_rCombo.m_uStep];
        if (rStep.m_uRequiredCount)
            rStep.m_pRequired[0].m_uLatch = 0;
        if (rStep.m_uForbiddenCount)
            rStep.m_pForbidden[0].m_uLatch = 0;
        ++a_rCombo.m_uStep;
    }
    // With 3 steps the answers are 85, 170 and 255, so 255 is reached only by the last step.
    return std::uint8_t(a_rCombo.m_uStep * 255 / a_rCombo.m_uStepCount);
}

int CKComboManager::Update(std::uint8_t* a_puResults, const CKAction* a_pActions, std::uint8_t a_uActionCount,
                           float a_fNow)
{
    if (!m_uEnabled || !m_pCombos)
        return 1;
    for (int c = 0; c < m_uComboCount; ++c)
    {
        CKCombo& rCombo = m_pCombos[c];
        // With 40 actions, combo 2 uses byte 42.
        std::uint8_t& ruResult = a_puResults[a_uActionCount + c];
        // A combo without steps has nothing to complete, even when a group
        // switched it on.
        if (!rCombo.m_uEnabled || rCombo.m_uStepCount == 0)
        {
            // The step is kept, so a combo that is switched on again resumes there if its deadline
            // has not passed.
            ruResult = 0;
            continue;
        }
        // The restart limits a completion to one frame, and step 0 is tested again in this same
        // frame.
        if (ruResult == 255)
            KComboFile::Restart(rCombo);
        if (rCombo.m_uStep >= rCombo.m_uStepCount)
        {
            ruResult = 255;
            continue;
        }
        CKComboTransition& rStep = rCombo.m_pTransitions[rCombo.m_uStep];
        if (rCombo.m_uStep > 0)
        {
            // The deadline itself already counts as too late.
            if (rCombo.m_fDeadline <= a_fNow)
            {
                KComboFile::Restart(rCombo);
                continue;
            }
            // A reset by a forbidden or an unheld duration condition still
            // lets the step looked up above advance, from step 0 with the
            // deadline left at 0: the next frame times the combo out.
            KComboFile::CheckForbidden(rCombo, rStep, a_puResults);
            if (KComboFile::CheckRequired(rCombo, rStep, a_puResults, a_pActions, true))
                ruResult = AdvanceStep(rCombo);
        }
        else
        {
            KComboFile::CheckForbidden(rCombo, rStep, a_puResults);
            if (!KComboFile::CheckRequired(rCombo, rStep, a_puResults, a_pActions, false))
                ruResult = 0;
            else
            {
                ruResult = AdvanceStep(rCombo);
                // Set on the first step only, so the window covers the whole sequence: started at
                // 10.0 with a window of 1.5, a step at 11.4 still counts and one at 11.5 does not.
                rCombo.m_fDeadline = a_fNow + rCombo.m_fWindow;
            }
        }
    }
    return 1;
}

void CKComboManager::ResetAll()
{
    for (int i = 0; i < m_uComboCount; ++i)
        KComboFile::Restart(m_pCombos[i]);
}

void CKComboManager::Reset(int a_iIndex)
{
    if (a_iIndex >= 0 && a_iIndex < m_uComboCount)
        KComboFile::Restart(m_pCombos[a_iIndex]);
}

void CKComboManager::EnableAll(std::uint8_t a_uFlag)
{
    // This only stores the flag: progress stays as it is, and the manager's own m_uEnabled still
    // decides whether Update runs.
    for (int i = 0; i < m_uComboCount; ++i)
        m_pCombos[i].m_uEnabled = a_uFlag;
}

void CKComboManager::Enable(int a_iIndex, std::uint8_t a_uFlag)
{
    if (a_iIndex >= 0 && a_iIndex < m_uComboCount)
        m_pCombos[a_iIndex].m_uEnabled = a_uFlag;
}
