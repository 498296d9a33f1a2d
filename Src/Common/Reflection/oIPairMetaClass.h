#pragma once

#include "Common/Reflection/oCMetaClass.h"

// The meta class of a pair of two meta types (not owned): named at once
// "oCTPair<" first name ", " second name ">" and labelled "Pair of " first
// label " and " second label (each label falling back to the name); class
// id 17615399, no base, no size. No type of the engine has one yet.
class oIPairMetaClass : public oCMetaClass
{
public:
    static constexpr std::uint32_t ClassId = 17615399;

    oIPairMetaClass(oIMetaType* a_pFirst, oIMetaType* a_pSecond);

    // The meta class reset, then the work strings emptied.
    void Reset() override;

    oIMetaType* GetFirst() const { return m_pFirst; }
    oIMetaType* GetSecond() const { return m_pSecond; }

    oCTString<char> m_sGeneratedName;
    oCTString<char> m_sGeneratedLabel;

private:
    oIMetaType* m_pFirst;
    oIMetaType* m_pSecond;
};
