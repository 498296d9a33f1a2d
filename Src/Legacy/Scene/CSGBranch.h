#pragma once

#include "Legacy/Core/IKBaseClass.h"

#include <vector>

// A branch of the legacy scene graph (11, 9) in its least form: the root
// branch to which levels attach their sectors' scene roots. It keeps the
// attached nodes (no drawing).
class CSGBranch : public IKBaseClass
{
public:
    void Clear() override { m_vChildren.clear(); }
    int GetClassCategory() const override { return 11; }
    int GetClassId() const override { return 9; }

    void Attach(IKBaseClass* a_pNode);
    void Detach(IKBaseClass* a_pNode);
    bool IsAttached(const IKBaseClass* a_pNode) const;
    const std::vector<IKBaseClass*>& GetChildren() const { return m_vChildren; }

private:
    std::vector<IKBaseClass*> m_vChildren;
};
