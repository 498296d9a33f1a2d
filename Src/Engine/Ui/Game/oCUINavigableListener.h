#pragma once

class oCUINavigable;

// Something that acts when the navigation element it listens to is
// validated (the validate press while the element holds the focus).
class oCUINavigableListener
{
public:
    virtual ~oCUINavigableListener() = default;
    virtual void OnNavigableValidate(oCUINavigable& a_rElement) = 0;
};
