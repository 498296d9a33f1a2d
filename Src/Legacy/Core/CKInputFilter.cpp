/*
 * Sets up and runs the filters that turn an action's raw byte into its output byte; only the
 * binary filter's pulse mode carries state from one Apply to the next.
 */
#include "Legacy/Core/CKInputFilter.h"

int CKFilterBinary::Init(int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs, int a_iFlag)
{
    (void)a_iCount;
    m_uThreshold = a_pThresholds ? a_pThresholds[0] : 0;
    m_uLow = a_pOutputs ? a_pOutputs[0] : 0;
    m_uHigh = a_pOutputs ? a_pOutputs[1] : 0;
    m_uPulse = std::uint8_t(a_iFlag);
    m_uLatch = 0;
    return 1;
}

std::uint8_t CKFilterBinary::Apply(std::uint8_t a_uValue)
{
    if (!m_uPulse)
        return a_uValue > m_uThreshold ? m_uHigh : m_uLow;
    // With threshold 100, low 0 and high 255, the values 150, 150, 90, 90 give 0, 0, 255, 0: the
    // first 90 spends the latch.
    if (a_uValue > m_uThreshold)
    {
        m_uLatch = 1;
        return m_uLow;
    }
    if (m_uLatch)
    {
        m_uLatch = 0;
        return m_uHigh;
    }
    return m_uLow;
}

int CKFilterThreshold::Init(int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs, int a_iFlag)
{
    (void)a_iFlag;
    if (a_iCount > MaxStates)
        return ErrTooManyStates;
    m_uCount = std::uint8_t(a_iCount < 0 ? 0 : a_iCount);
    for (int i = 0; i < MaxStates - 1; ++i)
        m_aThresholds[i] = a_pThresholds && i < m_uCount - 1 ? a_pThresholds[i] : 0;
    for (int i = 0; i < MaxStates; ++i)
        m_aOutputs[i] = a_pOutputs && i < m_uCount ? a_pOutputs[i] : 0;
    return 1;
}

std::uint8_t CKFilterThreshold::Apply(std::uint8_t a_uValue)
{
    int i = 0;
    // Count 3 with thresholds 50 and 100: value 50 gives output 0, 51 output 1, 200 output 2. A
    // count of 0 yields the zeroed first output.
    while (i < m_uCount - 1 && a_uValue > m_aThresholds[i])
        ++i;
    return m_aOutputs[i];
}

int CKFilterAnalog::Init(int a_iCount, const std::uint8_t* a_pThresholds, const std::uint8_t* a_pOutputs, int a_iFlag)
{
    (void)a_iCount;
    (void)a_pOutputs;
    (void)a_iFlag;
    m_uThreshold = a_pThresholds ? a_pThresholds[0] : 0;
    return 1;
}
