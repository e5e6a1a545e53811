#pragma once

#include "View.h"

#include <functional>

// The view of a container controller: it lays out its children again whenever it
// changes size.
class ContainerView : public View
{
    Q_OBJECT

public:
    explicit ContainerView(std::function<void()> layout, QWidget *parent = nullptr);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::function<void()> m_layout;
};
