#pragma once

// What the weight screen tells whoever shows the weight after it saved a new one.
class updateBMIAfterChangesinBodyResults
{
public:
    virtual ~updateBMIAfterChangesinBodyResults() = default;
    virtual void updateBMIAfterChangesInBodyResults() = 0;
};
