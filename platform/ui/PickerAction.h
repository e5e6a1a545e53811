#pragma once

#include <QString>

#include <functional>

class PickerSheet;

// One button of a picker sheet: its title, its look and the closure that runs, with
// the sheet, when it is tapped.
struct PickerAction
{
    enum class Style { Done, Cancel };

    QString title;
    Style style = Style::Done;
    std::function<void(PickerSheet *sheet)> handler;
};
