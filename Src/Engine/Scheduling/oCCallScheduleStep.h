#pragma once

#include "Kernel/Threads/oSCallback.h"
#include "Engine/Scheduling/oIScheduleStep.h"

// Calls one bound callback with the frame time on every run. Usually a member
// of the object it calls (not auto-deleted); it stays in its scheduler until
// its owner removes it. The owner binds the callback and sets the priority
// before adding the step: an unbound step must not be added (asserted).
class oCCallScheduleStep : public oIScheduleStep
{
public:
    oCCallScheduleStep() = default;

    // Binds member function TMethod (taking const oSTime&) of a_pObject.
    template <auto TMethod, class C>
    void Bind(C* a_pObject)
    {
        m_oCallback = oSCallback::Bind<TMethod>(a_pObject);
    }

    void OnAdded() override;
    void Run(const oSTime& a_rTime) override;

    oSCallback m_oCallback; // {object; function(object, const oSTime*)}
};
