#pragma once

#include <QLineEdit>
#include <QPointer>

namespace platform {
class Control;
}

// The line editor in which a control's caption or text is typed, over the
// control and in its font. While it is open the keys are its own: nothing it
// is given reaches the document, and the window's commands on the same keys
// (Undo, the clipboard's, Delete) give way to its own. It asks to be
// committed by Enter, Tab or a press anywhere but on it or on a menu, and by
// the focus going anywhere but to a menu; to be given up by Escape. Whoever opens it closes it.
class TextEditor : public QLineEdit {
    Q_OBJECT

public:
    explicit TextEditor(platform::Control *control, const QString &text);
    ~TextEditor() override;

    platform::Control *control() const { return m_control; }
    // Stops asking: the editor is being closed.
    void close();

signals:
    void commitWanted();
    void cancelWanted();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void focusMoved(QWidget *now);

    QPointer<platform::Control> m_control;
    bool m_closing = false;
};
