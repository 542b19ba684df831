#pragma once

#include "waits.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>

// Answers the dialog that opens next, once it is the active modal window:
// a timer looks for it on the event loop that the dialog's own exec() runs,
// and gives up after a busy machine's wait. Call before the command that
// opens it. The file dialogs are Qt's own widgets (Qt::AA_DontUseNativeDialogs),
// so that input reaches them as it reaches the editor.
namespace dialogs {

// What the answered dialog showed, for the test to read after it closed.
// The answer is armed while this lives: a test that opens no dialog leaves
// none armed for the next one.
struct Seen {
    bool answered = false;
    QString title;
    QString text;
    QStringList buttons;
    QPointer<QTimer> looking;
    ~Seen() { delete looking.data(); }
};

namespace detail {
template <typename Dialog>
std::shared_ptr<Seen> answer(const QString &name, std::function<void(Dialog *, Seen &)> act)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto seen = std::make_shared<Seen>();
    auto *timer = new QTimer(qApp);
    seen->looking = timer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    std::weak_ptr<Seen> told = seen;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, told, name, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
        if (dialog && !name.isEmpty() && dialog->objectName() != name)
            dialog = nullptr;
        const std::shared_ptr<Seen> into = told.lock();
        if (into && dialog && dialog->isVisible()) {
            timer->stop();
            timer->deleteLater();
            into->answered = true;
            into->title = dialog->windowTitle();
            act(dialog, *into);
        } else if (!into || clock->elapsed() > busyMachineWaitMs) {
            timer->stop();
            timer->deleteLater();
        }
    });
    timer->start();
    return seen;
}
} // namespace detail

// A message box, answered with one of its buttons: Escape for Cancel, as a
// user leaves it, a click on the button otherwise. With a name, only the
// box of that object name: the editor names its question before a close
// "closeQuestion" and its other messages "fileMessage".
inline std::shared_ptr<Seen> answerMessage(QMessageBox::StandardButton button, const QString &name = {})
{
    return detail::answer<QMessageBox>(name, [button](QMessageBox *box, Seen &seen) {
        seen.text = box->text();
        for (QAbstractButton *b : box->buttons())
            seen.buttons.append(b->text());
        if (button == QMessageBox::Cancel && box->escapeButton() == box->button(button))
            QTest::keyClick(box, Qt::Key_Escape);
        else if (QAbstractButton *chosen = box->button(button))
            QTest::mouseClick(chosen, Qt::LeftButton);
        else
            box->reject();
    });
}

// The file dialog, left with Escape; what it showed is kept: its title and
// as the text the folder it started in. (Offscreen, a dialog is never the
// window system's active window, and its Save button takes no typed name:
// the tests that save give the editor a chooser of their own instead.)
inline std::shared_ptr<Seen> leaveFileDialog()
{
    return detail::answer<QFileDialog>({}, [](QFileDialog *dialog, Seen &seen) {
        seen.text = dialog->directory().absolutePath();
        QTest::keyClick(dialog, Qt::Key_Escape);
    });
}

} // namespace dialogs
