/*
 * Runs the stored function on its argument; null yields 0.
 */
#include "Engine/Resources/oCProcThread.h"

void oCProcThread::Run()
{
    m_iResult = m_pfnProc ? m_pfnProc(m_iArgument) : 0;
}
