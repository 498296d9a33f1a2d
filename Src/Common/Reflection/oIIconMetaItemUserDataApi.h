#pragma once

#include "Kernel/Text/oCTString.h"

class oCIconMetaItemUserDataBase;
class oIMetaItem;

// How code that must not depend on the editor creates and edits icon
// records. Stateless.
class oIIconMetaItemUserDataApi
{
public:
    virtual ~oIIconMetaItemUserDataApi() = default;
    // A new icon record (empty name) appended to the item, which owns it.
    virtual oCIconMetaItemUserDataBase* CreateIcon(oIMetaItem* a_pItem) = 0;
    virtual void SetIcon(oCIconMetaItemUserDataBase* a_pRecord, const oSStringRef& a_rName) = 0;
    // The record's icon name, in the record.
    virtual const oCTString<char>* GetIconName(const oCIconMetaItemUserDataBase* a_pRecord) = 0;
};
