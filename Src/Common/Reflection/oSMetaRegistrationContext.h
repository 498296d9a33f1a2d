#pragma once

#include "Kernel/Text/oCTString.h"

// The category and subcategory that every member declared during member
// registration copies. Registration sets them before a run of related
// members; the registration hook resets them before each class.
struct oSMetaRegistrationContext
{
    oCTString<char> m_sCategory;
    oCTString<char> m_sSubCategory;

    void Reset()
    {
        m_sCategory.Reset();
        m_sSubCategory.Reset();
    }
};

// The process-wide context, built on first use.
oSMetaRegistrationContext& oGetMetaRegistrationContext();
