#include "Engine/Render/Module/oCGpuTimer.h"

#include "Engine/Render/Module/oIRenderModule.h"

oCGpuTimer::~oCGpuTimer()
{
    if (m_pParent != nullptr)
        m_pParent->RemoveChild(this);
    while (!m_oChildren.IsEmpty())
        RemoveChild(m_oChildren.GetFirst());
}

oCGpuTimer& oCGpuTimer::GetRoot()
{
    static oCGpuTimer s_oRoot(oCString("Root"));
    return s_oRoot;
}

void oCGpuTimer::AddChild(oCGpuTimer* a_pChild)
{
    a_pChild->m_pParent = this;
    oPushListNodeBack(m_oChildren, a_pChild);
}

void oCGpuTimer::RemoveChild(oCGpuTimer* a_pChild)
{
    oRemoveHierarchyChild(this, a_pChild);
}

void oCGpuTimer::GetFullName(oCString& a_rsOut) const
{
    if (m_pParent != nullptr)
    {
        m_pParent->GetFullName(a_rsOut);
        a_rsOut.AppendCStr(" > ");
    }
    a_rsOut.Append(m_sName);
}

float oCGpuTimer::GetTime()
{
    Resolve();
    if (m_dElapsed != 0.0)
        return float(m_dElapsed);
    float fSum = 0.0f;
    for (oCGpuTimer* pChild : m_oChildren)
        fSum += pChild->GetTime();
    return fSum;
}

float oCGpuTimer::GetElapsedMs()
{
    Resolve();
    return float(m_dElapsed);
}

void oCGpuTimer::Start()
{
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->BeginGpuTimer(this);
}

void oCGpuTimer::Stop()
{
    if (oIRenderModule* pModule = oIRenderModule::GetInstance())
        pModule->EndGpuTimer(this);
}

void oCGpuTimer::Resolve()
{
    if (!m_bResolved)
        if (oIRenderModule* pModule = oIRenderModule::GetInstance())
            pModule->ResolveGpuTimer(this);
}

void oCGpuTimer::ResetTree()
{
    if (m_uStartQuery != 0 || m_uEndQuery != 0)
        if (oIRenderModule* pModule = oIRenderModule::GetInstance())
            pModule->ReleaseGpuTimer(this);
    m_uStartTimestamp = 0;
    m_uEndTimestamp = 0;
    m_uStartQuery = 0;
    m_uEndQuery = 0;
    m_dElapsed = 0.0;
    for (oCGpuTimer* pChild : m_oChildren)
        pChild->ResetTree();
}

void oCGpuTimer::AppendPath(oCString& a_rsOut) const
{
    GetFullName(a_rsOut);
}

double oCGpuTimer::GetAverageMicroseconds() const
{
    // The last times read, without waiting for pending queries.
    double dSum = m_dElapsed;
    if (dSum == 0.0)
        for (oCGpuTimer* pChild : m_oChildren)
            dSum += pChild->GetAverageMicroseconds() / 1000.0;
    return dSum * 1000.0;
}
