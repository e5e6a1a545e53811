#pragma once

#include <QString>

class PickerView;

// Titles a picker wheel's rows and hears when the user brings a row to rest under the
// selection band.
class PickerViewDelegate
{
public:
    virtual ~PickerViewDelegate() = default;
    virtual QString titleForRow(PickerView *pickerView, int row, int component) = 0;
    virtual void didSelectRow(PickerView *pickerView, int row, int component)
    {
        Q_UNUSED(pickerView)
        Q_UNUSED(row)
        Q_UNUSED(component)
    }
};
