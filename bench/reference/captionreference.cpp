/*
 * Builds a window with one button and a hidden line editor, joins them by signals and runs the
 * event loop until standard input ends. The READY line with the native window id is printed once
 * the window has been shown, and flushed so that a reader on a pipe gets it at once.
 */
#include "captionreference.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSocketNotifier>
#include <QWindow>
#include <cstdio>
#include <unistd.h>

int runCaptionReference(const CaptionLayout &layout)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Reference"));
    window.setGeometry(layout.window);
    auto *button = new QPushButton(QStringLiteral("b"), &window);
    button->setFont(layout.font);
    button->setGeometry(layout.button);
    auto *edit = new QLineEdit(button);
    edit->setGeometry(button->rect());
    edit->hide();
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F2), &window), &QShortcut::activated, [=] {
        edit->setText(button->text());
        edit->selectAll();
        edit->show();
        edit->setFocus();
    });
    QObject::connect(edit, &QLineEdit::returnPressed, [=] {
        button->setText(edit->text());
        button->setFocus();
        edit->hide();
    });
    window.show();
    button->setFocus();
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    // What arrives is thrown away: a read of 0 (end of input) or -1 ends the program.
    QObject::connect(&input, &QSocketNotifier::activated, [] {
        char chunk[64];
        if (read(STDIN_FILENO, chunk, sizeof chunk) <= 0)
            QCoreApplication::quit();
    });
    // windowHandle() is null until a native window exists, which winId() ensures.
    window.winId();
    std::printf("READY %llu\n", static_cast<unsigned long long>(window.windowHandle()->winId()));
    std::fflush(stdout);
    return QApplication::exec();
}
