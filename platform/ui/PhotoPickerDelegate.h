#pragma once

#include <QImage>

class PhotoPicker;

// Hears which picture the user picked, or that the user cancelled. The delegate
// closes the picker (PhotoPicker::dismiss); without a delegate it closes itself.
class PhotoPickerDelegate
{
public:
    virtual ~PhotoPickerDelegate() = default;
    virtual void imagePickerDidFinishPicking(PhotoPicker *picker, const QImage &originalImage) = 0;
    virtual void imagePickerDidCancel(PhotoPicker *picker) = 0;
};
