#include "app/look.h"

#include <QApplication>
#include <QPalette>

namespace Look {

namespace {

struct Brush
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
    const char *colour;
};

const Brush brushes[] = {
    { QPalette::Active, QPalette::Link, "#5a8026" },
    { QPalette::Active, QPalette::Window, "#fbfbfb" },
    { QPalette::Inactive, QPalette::Window, "#eee" },
    { QPalette::Active, QPalette::AlternateBase, "#f4f4f4" },
    { QPalette::Inactive, QPalette::AlternateBase, "#f4f4f4" },
    { QPalette::Active, QPalette::HighlightedText, "#fff" },
    { QPalette::Inactive, QPalette::HighlightedText, "#f4f4f4" },
    { QPalette::Disabled, QPalette::HighlightedText, "#f0f0f0" },
    { QPalette::Active, QPalette::Highlight, "#8a9aa7" },
    { QPalette::Inactive, QPalette::Highlight, "#94a5b3" },
    { QPalette::Disabled, QPalette::Highlight, "#9fb1bf" },
    { QPalette::Active, QPalette::Button, "#fafafa" },
    { QPalette::Inactive, QPalette::Button, "#f2f2f2" },
    { QPalette::Disabled, QPalette::Button, "#d8d8d8" },
};

// Selector and declarations of each rule, in order; the blanks are part of the selectors.
const char *const rules[][2] = {
    { "QGroupBox,QPushButton,QToolButton", "font:bold 8pt;color:#444" },
    { "QLabel,QCheckBox", "font-size:8pt;color:#222" },
    { "QPushButton", "border-radius:4px" },
    { "QPushButton[flat='false']",
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #fafafa,stop:1 #dadada);"
        "border:2px solid #c4c4c4;padding:2px 6px" },
    { "QPushButton[flat='false']:hover",
        "color:#282828;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #fafafa,stop:1 "
        "#c6c6c6);border-color:#aaa" },
    { "QPushButton:checked, QPushButton[flat='false']:hover:checked,"
      "QPushButton[flat='false']:pressed ",
        "color:#222;background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #ddd, stop:0.5 #eee, "
        "stop:1 #aaa);border-color:#848484" },
    { "QPushButton[flat='false']:!hover:checked ",
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #ddd, stop:0.5 #f4f4f4, stop:1 "
        "#c6c6c6);color:#222;border-color:#888" },
    { "QPushButton[flat='false']:pressed ",
        "background:qlineargradient(x1:0,y1:0,x2:0,y2:1,stop:0 #eee,stop:1 #ccc)" },
    { "QToolButton", "border:2px solid #eee;border-radius:5px" },
    { "QToolButton:hover", "border:2px solid #c4c4c4" },
    { "QToolButton:checked", "border:2px solid #aaa;background-color:#eee" },
    { "QToolBar > QToolButton", "border:2px solid transparent" },
    { "QMenu,QAbstractItemView,QDateTimeEdit,QComboBox,QSpinBox,QDoubleSpinBox,QLineEdit,"
      "QPlainTextEdit",
        "font-weight:bold;color:#333" },
    { "QAbstractItemView", "font-size:8pt" },
    { "QGroupBox", "border:2px solid #ddd;border-radius:4px;margin-top:8px;padding-top:8px;" },
    { "QGroupBox::title", "subcontrol-origin:margin;padding:2px 4px;left:8px;" },
    { "QListWidget", "background:white" },
    { "QListWidget:focus,QTextEdit:focus,QLineEdit:focus,QPlainTextEdit:focus",
        "border-color:#999" },
    { "QSizeGrip", "background-image:url(:/img/size_grip.png);height:16;width:16;" },
};

} // namespace

QString styleSheet()
{
    QString sheet;
    for (const auto &rule : rules) {
        sheet += QLatin1String(rule[0]) + QLatin1Char('{') + QLatin1String(rule[1])
            + QLatin1Char('}');
    }
    return sheet;
}

void applyLook()
{
    QPalette palette = QApplication::palette();
    for (const Brush &brush : brushes) {
        palette.setBrush(
            brush.group, brush.role, QBrush(QColor(QLatin1String(brush.colour)), Qt::SolidPattern));
    }
    QApplication::setPalette(palette);
    qApp->setStyleSheet(styleSheet());
}

} // namespace Look
