#pragma once

// What the profile editor tells whoever shows the profile header after a save: the
// name, the photo, the weight and the body-mass index may have changed.
class UpdateBMIAfterChanges
{
public:
    virtual ~UpdateBMIAfterChanges() = default;
    virtual void updateBMIAfterChanges() = 0;
};
