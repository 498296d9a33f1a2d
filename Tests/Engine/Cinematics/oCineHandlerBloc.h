#pragma once

// A timeline bloc whose calls run a test's handler, for tests of the walks
// that call blocs: the handler may remove blocs, add some, destroy the
// cinematic or its owner, as a bloc invoking a game method may.
#include "Kernel/Memory/oMemoryManager.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace oCineHandlerTest
{
// Blocs are destroyed by their cinematic through the aligned heap.
template<class T, class... A>
T* NewTimelineBloc(A&&... a_Args)
{
    return new (oAlignedMalloc(sizeof(T), alignof(T) < 16 ? 16 : alignof(T))) T(std::forward<A>(a_Args)...);
}

class oCHandlerBloc : public oIDurationCineBloc
{
public:
    using Handler = std::function<void(oCHandlerBloc&, const char*)>;
    oCHandlerBloc(std::vector<std::string>& a_rvLog, const char* a_pszName, float a_fStart, float a_fDuration)
        : oIDurationCineBloc(a_fDuration), m_rvLog(a_rvLog)
    {
        m_sBlocName = a_pszName;
        m_fStartTime = a_fStart;
    }
    void Start(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Start(a_rTime);
        Call("start");
    }
    void Update(const oSCineBlocTime&) override { Call("update"); }
    void Stop(const oSCineBlocTime& a_rTime) override
    {
        oICineBloc::Stop(a_rTime);
        Call("stop");
    }
    void Register() override
    {
        oICineBloc::Register();
        Call("register");
    }
    void Unregister() override
    {
        oICineBloc::Unregister();
        Call("unregister");
    }

    ~oCHandlerBloc() override
    {
        // Not logged: the hook may reach the cinematic, as a bloc's release
        // of what it holds may.
        if (m_fnOnDestroy)
        {
            const std::function<void(oCHandlerBloc&)> fn = std::move(m_fnOnDestroy);
            fn(*this);
        }
    }

    Handler m_fnHandler;
    // Run by the destructor.
    std::function<void(oCHandlerBloc&)> m_fnOnDestroy;

private:
    void Call(const char* a_pszWhat)
    {
        m_rvLog.push_back(std::string(m_sBlocName.GetText()) + " " + a_pszWhat);
        if (m_fnHandler)
        {
            // The handler may free this bloc: take it first.
            Handler fn = m_fnHandler;
            fn(*this, a_pszWhat);
        }
    }
    std::vector<std::string>& m_rvLog;
};
} // namespace oCineHandlerTest
