#pragma once

#include <QWidget>

// A rule kind's editor page. Its widgets carry no object names; the kind reads them directly.
class RulePage : public QWidget
{
    Q_OBJECT

public:
    explicit RulePage(QWidget *parent);

    // Sets every text of the page through the translator in context "Rules".
    virtual void retranslate() = 0;
    // The file the list's current row holds (empty path: none) and its row, for pages that show
    // an example of their rule. Ignored by default.
    virtual void setSample(const QString &path, int row);

protected:
    void changeEvent(QEvent *event) override;
};
