#pragma once

#include "View.h"

class Button;
class ImageView;
class Label;

// One row's view in a table. Its subviews go into the content view, which slides
// aside when the row is swiped to show its delete button. Beside the content the
// cell has a standard image view at the left and a standard detail label at the
// right, and a view that shows behind the content while the row is selected.
class TableViewCell : public View
{
    Q_OBJECT

public:
    enum class SelectionStyle { None, Default };
    enum class EditingStyle { None, Delete };

    explicit TableViewCell(QWidget *parent = nullptr);

    QString reuseIdentifier() const { return m_reuseIdentifier; }
    View *contentView() const { return m_contentView; }
    ImageView *imageView() const { return m_imageView; }
    Label *detailTextLabel() const { return m_detailTextLabel; }

    View *selectedBackgroundView() const { return m_selectedBackgroundView; }
    // The cell takes the view; the old one goes.
    void setSelectedBackgroundView(View *view);
    SelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(SelectionStyle style);
    bool isSelected() const { return m_selected; }
    virtual void setSelected(bool selected);
    // Called before the cell is handed out again for another row.
    virtual void prepareForReuse() {}

    // The button a swipe to the left uncovers; tapping it deletes the row.
    Button *deleteButton() const { return m_deleteButton; }
    // How far the content is slid aside (0 when the row is not swiped).
    int swipeOffset() const;

    static constexpr int DeleteButtonWidth = 74;

signals:
    void deleteButtonTapped();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class TableView;
    void slideContent(int offset, double seconds);
    void layoutCell();

    QString m_reuseIdentifier;
    View *m_selectedBackgroundView;
    // The content and, right of it, the delete button: they slide together.
    QWidget *m_slider;
    View *m_contentView;
    ImageView *m_imageView;
    Label *m_detailTextLabel;
    Button *m_deleteButton;
    SelectionStyle m_selectionStyle = SelectionStyle::Default;
    bool m_selected = false;
};
