#pragma once

#include <QString>

#include <functional>

class BarButtonItem;
class Button;

// A bar item of plain text in the bar's tint, as the editor's screens use them.
namespace PlainBarButton {
BarButtonItem *make(const QString &title, std::function<void()> action);
Button *buttonOf(BarButtonItem *item);
} // namespace PlainBarButton
