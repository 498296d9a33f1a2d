#pragma once

#include "Kernel/Containers/oCTGlobalListNode.h"
#include "Common/Reflection/oCIconMetaItemUserDataBase.h"

class oCRefCountObject;

// The icon record the editor works with: every live one is on one
// process-wide list (newest first), and it holds a reference to the icon the
// editor loaded for its name, if any. How the editor loads and caches icons
// is the editor's business; this record only keeps and drops the reference.
class oCIconMetaItemUserData : public oCIconMetaItemUserDataBase, public oCTGlobalListNode<oCIconMetaItemUserData>
{
public:
    oCIconMetaItemUserData() = default;
    oCIconMetaItemUserData(const oCIconMetaItemUserData&) = delete;
    oCIconMetaItemUserData& operator=(const oCIconMetaItemUserData&) = delete;
    // Drops the loaded icon's reference.
    ~oCIconMetaItemUserData() override;

    // Takes the new name, then drops the loaded icon so that the next use
    // loads the new one.
    void SetIcon(const oSStringRef& a_rName) override;

    oCRefCountObject* GetLoadedIcon() const { return m_pLoadedIcon; }
    // Keeps a_pIcon, which carries one reference for this record (the
    // previous one is dropped).
    void SetLoadedIcon(oCRefCountObject* a_pIcon);

private:
    oCRefCountObject* m_pLoadedIcon = nullptr;
};
