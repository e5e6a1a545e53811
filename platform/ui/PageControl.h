#pragma once

#include <QColor>
#include <QWidget>

// A row of dots, one per page, the current one lit.
class PageControl : public QWidget
{
    Q_OBJECT

public:
    explicit PageControl(QWidget *parent = nullptr);

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    // Held inside the pages.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    void setPageIndicatorTintColor(const QColor &color);
    void setCurrentPageIndicatorTintColor(const QColor &color);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_dotColor = QColor(255, 255, 255, 90);
    QColor m_currentColor = Qt::white;
    int m_pages = 0;
    int m_current = 0;
};
