#pragma once

#include "bounds.h"
#include "readout.h"
#include "testsupport.h"

#include "document/frmDesign.h"
#include "platform/controls/picturebox.h"
#include "sizer/CControlSizer.h"
#include "sizer/handles.h"

#include <QPointer>
#include <QStringList>

// What must hold after every event of a drag on a document, whatever drives
// it (the offscreen window's events, the X server's): the outline is on the
// screen exactly while the drag runs and is then the inverted box of the
// sizer's rect, pixel for pixel; the form's pen is as the drag found it; and
// while the drag runs, the handles are hidden, the control keeps its bounds
// until the release, and the top bar reads the bounds the outline proposes.
// The control and its bounds are taken at the first check, after the press
// that chose them.
class DragWatch {
public:
    DragWatch(const frmDesign *doc, const mfrmMain *main)
        : m_doc(doc)
        , m_main(main)
        , m_drawWidth(doc->DrawWidth())
        , m_drawMode(doc->DrawMode())
    {
    }

    // Checks after the event that `after` names; faults() gathers what failed.
    void check(const QString &after)
    {
        const CControlSizer *sizer = m_doc->Sizer();
        if (!m_started) {
            m_started = true;
            m_control = sizer->AttachedControl();
            m_bounds = m_control ? boundsOf(m_control) : Bounds{};
        }
        auto fault = [&](const QString &what) { m_faults.append(after + QStringLiteral(": ") + what); };
        if (const QString outline = outlineFault(m_doc); !outline.isEmpty())
            fault(outline);
        if (m_doc->DrawWidth() != m_drawWidth || m_doc->DrawMode() != m_drawMode)
            fault(QStringLiteral("pen left at width %1, mode %2").arg(m_doc->DrawWidth()).arg(m_doc->DrawMode()));
        if (!sizer->Dragging())
            return;
        for (int id = 0; id < handles::Count; ++id) {
            if (sizer->handle(handles::Id(id))->isVisible())
                fault(QLatin1String(handles::table[size_t(id)].name) + QStringLiteral(" shown during the drag"));
        }
        if (m_control && !(boundsOf(m_control) == m_bounds))
            fault(QStringLiteral("the control moved before the release"));
        if (const QString shown = readoutText(m_main); shown != readoutOf(sizer->OutlineRect()))
            fault(QStringLiteral("the top bar reads \"%1\"").arg(shown));
    }

    const QStringList &faults() const { return m_faults; }

private:
    const frmDesign *m_doc;
    const mfrmMain *m_main;
    int m_drawWidth;
    int m_drawMode;
    bool m_started = false;
    QPointer<const platform::Control> m_control;
    Bounds m_bounds{};
    QStringList m_faults;
};
