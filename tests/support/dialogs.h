#pragma once

#include "waits.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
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
std::shared_ptr<Seen> answer(std::function<void(Dialog *, Seen &)> act)
{
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    auto seen = std::make_shared<Seen>();
    auto *timer = new QTimer(qApp);
    seen->looking = timer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    std::weak_ptr<Seen> told = seen;
    QObject::connect(timer, &QTimer::timeout, timer, [timer, clock, told, act] {
        auto *dialog = qobject_cast<Dialog *>(QApplication::activeModalWidget());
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
// user leaves it, a click on the button otherwise.
inline std::shared_ptr<Seen> answerMessage(QMessageBox::StandardButton button)
{
    return detail::answer<QMessageBox>([button](QMessageBox *box, Seen &seen) {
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

// The file dialog: the name typed into its file name field and Return, or
// with no name Escape.
inline std::shared_ptr<Seen> answerFileDialog(const QString &fileName)
{
    return detail::answer<QFileDialog>([fileName](QFileDialog *dialog, Seen &seen) {
        seen.text = dialog->directory().absolutePath();
        auto *field = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (fileName.isEmpty() || !field) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        field->setFocus();
        QTest::keyClicks(field, fileName);
        QTest::keyClick(field, Qt::Key_Return);
    });
}

} // namespace dialogs
