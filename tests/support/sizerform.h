#pragma once

#include "errorsink.h"

#include "platform/controls/commandbutton.h"
#include "platform/controls/picturebox.h"
#include "platform/windows/form.h"
#include "sizer/CControlSizer.h"

#include <QApplication>
#include <QStringList>
#include <QTest>

// A bare form with a sizer attached, wired as a document wires it and no
// more: a press on a control selects it, a press on the form's surface hides
// the handles. Shown and active, on a grid of 8 pixels, with a picture box
// "Pict" where a new document has it and a button beside it.
class SizerForm : public platform::Form {
public:
    SizerForm()
    {
        resize(640, 480);
        pict = designControl<platform::PictureBox>(QStringLiteral("Pict"), 0);
        pict->Move(1920, 840, 1215, 495);
        button = designControl<platform::CommandButton>(QStringLiteral("Button"), 0);
        button->Move(4800, 2400, 1215, 495);
        sizer.setGridSize(8);
        sizer.AttachForm(this);
        for (platform::Control *control : {static_cast<platform::Control *>(pict), static_cast<platform::Control *>(button)})
            connect(control, &platform::Control::MouseDown, this, [this, control] { sizer.AttachControl(control); });
        connect(this, &platform::Form::MouseDown, this, [this] { sizer.HideHandles(); });
        show();
        QApplication::setActiveWindow(this);
        active = QTest::qWaitForWindowActive(this);
    }

    QStringList unhandledErrors() const { return m_errors.reports(); }

    platform::PictureBox *pict = nullptr;
    platform::CommandButton *button = nullptr;
    CControlSizer sizer;
    // Whether the window was active in time: the tests' presses rely on it.
    bool active = false;

private:
    UnhandledErrors m_errors;
};
