/*
 * Declares the popup content controller: loadView creates its two labels, and viewDidLoad fills
 * them with the stored title and description strings.
 */
#pragma once

#include "ViewController.h"

class Label;

// Content of a popup: a title over a description that wraps.
class MJDetailViewController : public ViewController
{
    Q_OBJECT

public:
    explicit MJDetailViewController(QObject *parent = nullptr);

    Label *titleLabel() const { return m_titleLabel; }
    // Stores the pointer only; the label is not added to the view.
    void setTitleLabel(Label *label) { m_titleLabel = label; }
    Label *descriptionLabel() const { return m_descriptionLabel; }
    void setDescriptionLabel(Label *label) { m_descriptionLabel = label; }
    QString titleString() const { return m_titleString; }
    // Only stored: viewDidLoad copies it into the label, so it must be set before the view loads.
    void setTitleString(const QString &text) { m_titleString = text; }
    QString descriptionString() const { return m_descriptionString; }
    void setDescriptionString(const QString &text) { m_descriptionString = text; }

protected:
    void loadView() override;
    void viewDidLoad() override;

private:
    Label *m_titleLabel = nullptr;
    Label *m_descriptionLabel = nullptr;
    QString m_titleString;
    QString m_descriptionString;
};
