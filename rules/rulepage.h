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

protected:
    void changeEvent(QEvent *event) override;
};
