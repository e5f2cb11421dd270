#include "app/look.h"

#include <QApplication>
#include <QEvent>
#include <QPalette>
#include <QPointer>
#include <QTimer>
#include <QToolTip>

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
    // Room for the arrow of a button with a menu, which the style sheet's padding leaves out of
    // the text's width: without it the arrow lies over the text's last letters.
    { "QToolButton[popupMode='1'],QToolButton[popupMode='2']", "padding-right:14px" },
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
    // Keyboard focus in the program's green: the rules above replace the frames that the widget
    // style would mark it with.
    { "QPushButton:focus,QToolButton:focus", "border-color:#5a8026" },
    { "QAbstractItemView", "border:1px solid #c4c4c4" },
    { "QAbstractItemView:focus", "border-color:#5a8026" },
    // Last, so that they win over the colours above: a control that cannot be used looks so,
    // greyed text on a flat, paler face.
    { "QPushButton:disabled,QToolButton:disabled,QLabel:disabled,QCheckBox:disabled,"
      "QRadioButton:disabled,QGroupBox:disabled,QComboBox:disabled,QSpinBox:disabled,"
      "QDoubleSpinBox:disabled,QLineEdit:disabled,QDateTimeEdit:disabled,"
      "QPlainTextEdit:disabled",
        "color:#a4a4a4" },
    { "QPushButton[flat='false']:disabled", "background:#f2f2f2;border-color:#e0e0e0" },
};

// Widget classes that a platform theme (a KDE or qt6ct colour scheme) gives palettes of their own;
// each gets the program's palette, so no colour of the desktop's scheme is left on them.
const char *const themedClasses[] = {
    "QAbstractButton",
    "QToolButton",
    "QCheckBox",
    "QRadioButton",
    "QHeaderView",
    "QAbstractItemView",
    "QMessageBoxLabel",
    "QTabBar",
    "QLabel",
    "QGroupBox",
    "QMenu",
    "QMenuBar",
    "QTextEdit",
    "QTextControl",
    "QLineEdit",
    "QComboBox",
};

void applyPalettes()
{
    const QPalette palette = lightPalette();
    QApplication::setPalette(palette);
    for (const char *className : themedClasses)
        QApplication::setPalette(palette, className);
    QToolTip::setPalette(palette);
}

// A desktop that switches its colour scheme while the program runs makes Qt take the widget
// classes' palettes (and the tooltips') from the platform theme again; this puts the program's
// back, once per burst of theme changes.
class ThemeWatcher final : public QObject
{
public:
    using QObject::QObject;

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ThemeChange && !pending) {
            pending = true;
            QTimer::singleShot(0, this, [this] {
                pending = false;
                applyPalettes();
            });
        }
        return false;
    }

private:
    bool pending = false;
};

} // namespace

QPalette lightPalette()
{
    // Fusion's light colours, set for every group and role by hand: the palette a style or a
    // platform theme reports may already be dark.
    const QColor window(239, 239, 239);
    const QColor light = window.lighter(150);
    const QColor mid = window.darker(130);
    const QColor dark = window.darker(150);
    const QColor shadow = dark.darker(135);
    const QColor text(Qt::black);
    QColor placeholder = text;
    placeholder.setAlpha(128);

    QPalette palette;
    const QPalette::ColorGroup groups[]
        = { QPalette::Active, QPalette::Inactive, QPalette::Disabled };
    for (const QPalette::ColorGroup group : groups) {
        const bool disabled = group == QPalette::Disabled;
        const QColor groupText = disabled ? QColor(190, 190, 190) : text;
        const struct
        {
            QPalette::ColorRole role;
            QColor colour;
        } roles[] = {
            { QPalette::WindowText, groupText },
            { QPalette::Button, window },
            { QPalette::Light, light },
            { QPalette::Midlight, mid.lighter(110) },
            { QPalette::Dark, disabled ? QColor(209, 209, 209).darker(110) : dark },
            { QPalette::Mid, mid },
            { QPalette::Text, groupText },
            { QPalette::BrightText, Qt::white },
            { QPalette::ButtonText, groupText },
            { QPalette::Base, disabled ? window : QColor(Qt::white) },
            { QPalette::Window, window },
            { QPalette::Shadow, disabled ? shadow.lighter(150) : shadow },
            { QPalette::Highlight, disabled ? QColor(145, 145, 145) : QColor(48, 140, 198) },
            { QPalette::HighlightedText, Qt::white },
            { QPalette::Link, QColor(0, 0, 255) },
            { QPalette::LinkVisited, QColor(255, 0, 255) },
            { QPalette::AlternateBase, window.lighter(104) },
            { QPalette::ToolTipBase, QColor(255, 255, 220) },
            { QPalette::ToolTipText, text },
            { QPalette::PlaceholderText, placeholder },
        };
        for (const auto &entry : roles)
            palette.setBrush(group, entry.role, QBrush(entry.colour, Qt::SolidPattern));
    }
    for (const Brush &brush : brushes) {
        palette.setBrush(
            brush.group, brush.role, QBrush(QColor(QLatin1String(brush.colour)), Qt::SolidPattern));
    }
    return palette;
}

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
    applyPalettes();
    static QPointer<ThemeWatcher> watcher;
    if (!watcher) {
        watcher = new ThemeWatcher(qApp);
        qApp->installEventFilter(watcher);
    }
    qApp->setStyleSheet(styleSheet());
}

} // namespace Look
