// SPDX-License-Identifier: GPL-3.0-or-later
#include "windows/FormStyle.h"

#include "widgets/Fonts.h"
#include "windows/Icons.h"

#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QScreen>
#include <QToolButton>

namespace hirasa::style {

QColor skyBlue() {
    return QColor(166, 202, 240);
}

namespace {

// Swallows the Esc key presses that no control of the dialog took.
class EscapeKeeper : public QObject {
public:
    using QObject::QObject;

protected:
    // Key presses reach the dialog only when no child control accepted them, so an open editor
    // still gets its own Esc. Returning true here keeps QDialog from rejecting. Any other event
    // goes on unchanged.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::KeyPress && watched == parent() &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
            return true;
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepOpenOnEscape(QDialog& dialog) {
    // The filter is a child of the dialog, so Qt deletes it together with the dialog.
    dialog.installEventFilter(new EscapeKeeper(&dialog));
}

// The window hints leave out the minimise and maximise buttons, and setFixedSize prevents
// resizing. A rectangle of the client size is centred in the primary screen's available area; this
// step is skipped when there is no primary screen.
void setUpDialog(QDialog& dialog, const QString& caption, QSize clientSize) {
    dialog.setWindowTitle(caption);
    dialog.setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    dialog.setFixedSize(clientSize);
    dialog.setFont(fonts::tahoma(19));
    QPalette palette = dialog.palette();
    palette.setColor(QPalette::Window, skyBlue());
    dialog.setPalette(palette);
    dialog.setAutoFillBackground(true);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        QRect frame(QPoint(), clientSize);
        frame.moveCenter(screen->availableGeometry().center());
        dialog.move(frame.topLeft());
    }
}

// This overload turns the name into an icon through icon() and then hands over to the QIcon
// overload.
QToolButton* speedButton(QWidget* parent, const QString& objectName, const QString& caption,
                         const QString& iconName, QSize size) {
    return speedButton(parent, objectName, caption, icon(iconName), size);
}

// An empty caption gives an icon-only button; otherwise the text sits beside a 32x32 icon.
// TabFocus lets Tab reach the button while a click leaves the focus where it was.
QToolButton* speedButton(QWidget* parent, const QString& objectName, const QString& caption,
                         const QIcon& picture, QSize size) {
    auto* button = new QToolButton(parent);
    button->setObjectName(objectName);
    button->setText(caption);
    button->setIcon(picture);
    button->setIconSize(QSize(32, 32));
    button->setToolButtonStyle(caption.isEmpty() ? Qt::ToolButtonIconOnly
                                                 : Qt::ToolButtonTextBesideIcon);
    button->setFixedSize(size);
    button->setCursor(Qt::PointingHandCursor);
    button->setFocusPolicy(Qt::TabFocus);
    return button;
}

// The tool tip reads "name (shortcut)", with the shortcut in the platform's native text. An empty
// what falls back to the trimmed caption.
void giveShortcut(QAbstractButton& button, const QKeySequence& key, const QString& what) {
    button.setShortcut(key);
    const QString name = what.isEmpty() ? button.text().trimmed() : what;
    button.setToolTip(QStringLiteral("%1 (%2)").arg(name, key.toString(QKeySequence::NativeText)));
}

// Each widget is chained to the one after it. A list of fewer than two widgets sets nothing.
void setReadingOrder(const QList<QWidget*>& widgets) {
    for (qsizetype i = 1; i < widgets.size(); ++i)
        QWidget::setTabOrder(widgets[i - 1], widgets[i]);
}

} // namespace hirasa::style
