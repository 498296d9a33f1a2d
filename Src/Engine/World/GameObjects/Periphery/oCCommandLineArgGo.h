#pragma once

#include "Kernel/Text/oCTString.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

// A level object that lets scripts ask about the process's command line:
// whether a switch was given and whether it carries an expected value. The
// switch is looked up once at every GameStart (the first argument that
// begins with it, case counting, the executable path included); the four
// script methods answer from the last look-up. Before the first start the
// found value is empty, which the methods read as a switch given without a
// value.
class oCCommandLineArgGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCCommandLineArgGo);

public:
    static constexpr std::uint32_t ClassId = 140872316;
    // The found value when no argument begins with the switch.
    static constexpr const char* NotFound = "<not found>";

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCommandLineArgGo() = default;

    // The game object's part, then the switch and the expected value. The
    // found value is never stored.
    bool Serialize(oISerializer& a_rSerializer) override;
    // "switch=value" (the value only when set); without a switch the name,
    // else the class label (the class name when it has no label).
    void GetDisplayName(oCString& a_rOut) const override;
    // The base start, then the look-up of the switch.
    void GameStart() override;

    bool Sc_IsInCommandLine() const;
    bool Sc_IsNotInCommandLine() const;
    // The switch is set and the found value equals the expected one exactly.
    bool Sc_HasExpectedValue() const;
    bool Sc_HasNotExpectedValue() const;

    const oCString& GetFoundValue() const { return m_sFoundValue; }

    oCString m_sArgName;          // the switch as it begins the argument ("-dev", "-tam=")
    oCString m_sArgExpectedValue; // what the switch should carry

private:
    oCString m_sFoundValue;
};
