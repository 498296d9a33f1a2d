#pragma once

#include "Common/Kernel/Containers/oCTVector.h"
#include "Common/Kernel/Text/oCTString.h"

#include <initializer_list>

// The program switches the resource layer reads ("-ord=", "-override@",
// "-usecache", "-usenocache", "-UseCookEntries", "-UseNoCookEntries",
// "-DoNotLoadNotCooked"). The application's command line answers them; the
// resource layer sees only this view, so tests hand it a list of their own.
class oIResourceSwitches
{
public:
    virtual ~oIResourceSwitches() = default;
    // True for the first argument that begins with the switch when the switch
    // ends with '=', or that ends right after it or goes on with '='.
    virtual bool HasArg(const char* a_pSwitch) const = 0;
    // The rest of the first argument that begins with the switch
    // (case-sensitive); null when none does.
    virtual const char* GetValue(const char* a_pSwitch) const = 0;
    // Appends the rest of every argument that begins with the switch, in order.
    virtual void GetValues(const char* a_pSwitch, oCTVector<oCString>& a_rvOut) const = 0;
};

// Switches held as a plain list of arguments.
class oCResourceSwitchList : public oIResourceSwitches
{
public:
    oCResourceSwitchList() = default;
    oCResourceSwitchList(std::initializer_list<const char*> a_lArgs)
    {
        for (const char* pArg : a_lArgs)
            m_vArgs.Add(oCString(pArg));
    }

    bool HasArg(const char* a_pSwitch) const override;
    const char* GetValue(const char* a_pSwitch) const override;
    void GetValues(const char* a_pSwitch, oCTVector<oCString>& a_rvOut) const override;

    oCTVector<oCString> m_vArgs;
};

// The switches in effect: those installed by the application, else an empty
// list. Main thread only.
const oIResourceSwitches& oGetResourceSwitches();
// Installs the application's switches (null restores the empty list); the
// object must outlive its installation. Returns the previous one.
const oIResourceSwitches* oSetResourceSwitches(const oIResourceSwitches* a_pSwitches);
